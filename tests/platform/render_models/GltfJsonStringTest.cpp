// Strings in model files are scanned several bytes at a time: whatever byte needs a look of
// its own (quote, backslash, control character, non-ASCII) must be seen at every place in
// a run of plain characters, and near the end of the text.
#include <gtest/gtest.h>

#include <string>

#include "platform/render/GltfJson.h"

namespace bonk::test {
namespace {

// The string value the text holds, or the parser's message.
std::string Read(const std::string& text) {
  try {
    const GltfJson json = GltfJson::Parse(text);
    return std::string(json.At(GltfJson::kRoot).text);
  } catch (const GltfFormatError& error) {
    return error.what();
  }
}

std::string Plain(std::size_t length) {
  std::string plain;
  for (std::size_t i = 0; i < length; ++i) {
    plain += static_cast<char>('a' + i % 26);
  }
  return plain;
}

TEST(GltfJsonStringTest, PlainStringsOfEveryLengthReadWhole) {
  for (std::size_t length = 0; length <= 40; ++length) {
    EXPECT_EQ(Read("\"" + Plain(length) + "\""), Plain(length)) << length;
    // As an object's member name too, where the text goes on after the string.
    const std::string object = "{\"" + Plain(length) + "\": 1}";
    const GltfJson json = GltfJson::Parse(object);
    EXPECT_TRUE(json.Member(GltfJson::kRoot, Plain(length)).has_value()) << length;
  }
}

// Each kind of special byte after 0 to 19 plain characters, with plain ones after it.
TEST(GltfJsonStringTest, ASpecialByteIsSeenWhereverItSits) {
  for (std::size_t at = 0; at < 20; ++at) {
    const std::string before = Plain(at);
    const std::string after = Plain(11);
    const std::string start = "\"" + before;
    const std::string byte = std::to_string(at + 1);
    EXPECT_EQ(Read(start + "\\n" + after + "\""), before + "\n" + after) << at;
    EXPECT_EQ(Read(start + "\\\"" + after + "\""), before + "\"" + after) << at;
    EXPECT_EQ(Read(start + "\xC3\xA9" + after + "\""), before + "\xC3\xA9" + after) << at;
    EXPECT_EQ(Read(start + "\"" + after),
              "bad JSON at byte " + std::to_string(at + 2) + ": text after the end of the JSON")
        << at;
    EXPECT_EQ(Read(start + "\x01" + after + "\""),
              "bad JSON at byte " + byte + ": control character inside a string")
        << at;
    EXPECT_EQ(Read(start + "\x1F" + after + "\""),
              "bad JSON at byte " + byte + ": control character inside a string")
        << at;
    EXPECT_EQ(Read(start + "\xFF" + after + "\""),
              "bad JSON at byte " + byte + ": a string is not valid UTF-8")
        << at;
    EXPECT_EQ(Read(start + "\x80" + after + "\""),
              "bad JSON at byte " + byte + ": a string is not valid UTF-8")
        << at;
  }
}

// Bytes just past the plain range on either side are plain too.
TEST(GltfJsonStringTest, BytesBesideTheSpecialOnesArePlain) {
  const std::string edges = " !#$[]~\x7F";
  for (std::size_t at = 0; at < 12; ++at) {
    EXPECT_EQ(Read("\"" + Plain(at) + edges + Plain(5) + "\""), Plain(at) + edges + Plain(5)) << at;
  }
}

TEST(GltfJsonStringTest, AStringCutOffAnywhereSaysTheTextEnds) {
  for (std::size_t length = 0; length <= 20; ++length) {
    EXPECT_EQ(Read("\"" + Plain(length)),
              "bad JSON at byte " + std::to_string(length + 1) + ": the text ends inside a string")
        << length;
  }
}

}  // namespace
}  // namespace bonk::test
