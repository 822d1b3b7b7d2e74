// Any text through ParseEnum for the game's and the engine's enumerations; the first byte
// picks the enumeration. The text is refused with std::invalid_argument, or it gives a member
// that the text names (letter case and surrounding spaces aside) or numbers.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "flow/UnlockId.h"
#include "platform/input/Joystick.h"
#include "platform/input/Key.h"
#include "platform/physics/ForceMode.h"
#include "util/Utility.h"

namespace bonk::fuzz {
namespace {

std::string Lower(std::string_view text) {
  std::string lower;
  for (const char c : text) {
    // The cast matters for bytes above 127: tolower is undefined for negative values other than
    // EOF.
    lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return lower;
}

// Narrows the view without copying, so the result lives only as long as the caller's text. Text
// made only of spaces becomes empty.
std::string_view WithoutSpaces(std::string_view text) {
  const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && isSpace(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && isSpace(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

// A decimal number with at most one sign, as written by hand: "2", "+2", "002", "-0".
bool IsNumberOf(std::string_view text, std::size_t index) {
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) {
    text.remove_prefix(1);
  }
  // One sign is already gone, so "+-2" fails here on its second sign, and a lone "-" fails as
  // empty.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return false;
  }
  const std::size_t first = text.find_first_not_of('0');
  // Leading zeros are dropped and the digits compared as text, so a very long number cannot
  // overflow: "002" becomes "2", while "000" has no other digit and becomes "0". A minus sign is
  // accepted only for index 0.
  const std::string_view digits = first == std::string_view::npos ? "0" : text.substr(first);
  return digits == std::to_string(index) && (!negative || index == 0);
}

template <ReflectedEnum E>
void ParseAs(std::string_view text) {
  const std::span<const std::string_view> names = EnumNames(E{});
  E value{};
  try {
    value = Utility::ParseEnum<E>(text);
  } catch (const std::invalid_argument& error) {
    Expect(*error.what() != '\0', "a refused name says why");
    return;
  }
  const auto index = static_cast<std::size_t>(value);
  // This must precede the lookups in names below. A negative value turns into a huge index and
  // fails here too.
  Expect(index < names.size(), "ParseEnum gives a member of the enumeration");
  const std::string_view trimmed = WithoutSpaces(text);
  const bool named = Lower(trimmed) == Lower(names[index]);
  Expect(named || IsNumberOf(trimmed, index), "the member is the one the text names",
         std::string(text) + " -> " + std::string(names[index]));
  // Feeds the listed name back in, which also catches two members that share a name.
  Expect(Utility::ParseEnum<E>(names[index]) == value, "a member's own name gives it back",
         names[index]);
}

void ParseAny(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return;
  }
  // The selector byte is not part of the text, so a single byte of input tests the empty string.
  const std::string_view text = AsText(data + 1, size - 1);
  // The remainder spreads the byte evenly over four enumerations; 7, for example, leaves 3 and
  // picks Key.
  switch (data[0] % 4) {
    case 0:
      ParseAs<UnlockId>(text);
      break;
    case 1:
      ParseAs<ForceMode>(text);
      break;
    case 2:
      ParseAs<TouchPhase>(text);
      break;
    default:
      ParseAs<Key>(text);
      break;
  }
}

}  // namespace
}  // namespace bonk::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  bonk::fuzz::ParseAny(data, size);
  return 0;
}
