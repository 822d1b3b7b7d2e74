// One number for the state of a world: names, activity and poses of every object. The same
// seed and inputs must give the same hash, which makes behaviour changes and replays checkable.
#pragma once

#include <cstdint>

namespace bonk {

class World;

std::uint64_t HashWorldState(const World& world);

}  // namespace bonk
