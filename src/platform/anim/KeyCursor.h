// Finds the key pair around a time for a player that moves on a little every frame: it starts
// from the pair it found last, so most frames need no search.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace bonk {

class KeyCursor {
 public:
  // The first key after time, for a time strictly between the first and last keys.
  std::size_t Next(const std::vector<float>& times, float time) {
    const auto inSpan = [&](std::size_t next) {
      return next > 0 && next < times.size() && times[next - 1] <= time && time < times[next];
    };
    // Frames mostly stay between the same keys or move on to the next pair.
    if (!inSpan(next_)) {
      if (inSpan(next_ + 1)) {
        ++next_;
      } else {
        next_ = static_cast<std::size_t>(std::upper_bound(times.begin(), times.end(), time) -
                                         times.begin());
      }
    }
    return next_;
  }

 private:
  std::size_t next_ = 0;
};

}  // namespace bonk
