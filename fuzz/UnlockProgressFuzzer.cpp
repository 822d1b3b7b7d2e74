// Any text as the stored unlock-progress record ("c,REG_4,0.25"). It is refused with
// std::invalid_argument, which the game answers by setting it aside, or it reads as a record
// that formats back to text reading the same.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "FuzzCheck.h"
#include "flow/UnlockId.h"
#include "flow/UnlockProgressRecord.h"

namespace bonk::fuzz {
namespace {

bool Same(const UnlockProgressRecord& a, const UnlockProgressRecord& b) {
  return a.weapon == b.weapon && a.id == b.id && a.progress == b.progress;
}

void ReadRecord(std::string_view text) {
  UnlockProgressRecord record;
  try {
    record = UnlockProgressRecord::Parse(text);
  } catch (const std::invalid_argument& error) {
    Expect(*error.what() != '\0', "a refused record says why");
    return;
  }
  Expect(IsDefined(record.id), "a record names a member of UnlockId");
  Expect(std::isfinite(record.progress) && record.progress >= 0.0f,
         "a record's progress is a number of zero or more");
  const std::string formatted = record.Format();
  UnlockProgressRecord again;
  try {
    again = UnlockProgressRecord::Parse(formatted);
  } catch (const std::invalid_argument& error) {
    Fail("a formatted record cannot be read back", formatted + " (" + error.what() + ")");
  }
  Expect(Same(again, record), "a formatted record reads back the same", formatted);
  Expect(again.Format() == formatted, "formatting is stable", formatted);
}

}  // namespace
}  // namespace bonk::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  bonk::fuzz::ReadRecord(bonk::fuzz::AsText(data, size));
  return 0;
}
