// The JSON text of model files: what it reads, and where a broken text goes wrong.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/render/GltfJson.h"

namespace bonk::test {
namespace {

using Kind = GltfJson::Kind;

// A missing key is recorded as a failure without stopping the test. The lookup then falls back to
// the object itself, so At gets an index that exists and the caller's own check fails too. The
// result is a reference, so json must outlive it.
const GltfJson::Value& MemberOf(const GltfJson& json, std::uint32_t object, std::string_view key) {
  const std::optional<std::uint32_t> found = json.Member(object, key);
  EXPECT_TRUE(found.has_value()) << key;
  return json.At(found.value_or(object));
}

TEST(GltfJsonTest, ReadsNestedValuesInTextOrder) {
  const std::string text =
      " {\"count\": 2148, \"max\": [0.5, -2.25e1, 0], \"type\": \"VEC3\",\n"
      "  \"on\": true, \"off\": false, \"none\": null, \"empty\": {}, \"list\": [],\n"
      "  \"extras\": {\"loop\": true}} ";
  const GltfJson json = GltfJson::Parse(text);
  const GltfJson::Value& root = json.At(GltfJson::kRoot);
  ASSERT_EQ(root.kind, Kind::Object);
  // Only direct members count: count, max, type, on, off, none, empty, list and extras make 9,
  // while "loop" belongs to extras.
  EXPECT_EQ(json.Children(GltfJson::kRoot).size(), 9u);

  EXPECT_EQ(MemberOf(json, GltfJson::kRoot, "count").Number(), 2148.0);
  const std::uint32_t max = *json.Member(GltfJson::kRoot, "max");
  const std::vector<std::uint32_t> numbers = json.Children(max);
  ASSERT_EQ(numbers.size(), 3u);
  EXPECT_EQ(json.At(numbers[0]).Number(), 0.5);
  // -2.25e1 is -2.25 times 10, and a double holds -22.5 exactly, so the comparison needs no
  // tolerance.
  EXPECT_EQ(json.At(numbers[1]).Number(), -22.5);
  EXPECT_EQ(json.At(numbers[2]).Number(), 0.0);
  EXPECT_EQ(MemberOf(json, GltfJson::kRoot, "type").text, "VEC3");
  EXPECT_EQ(MemberOf(json, GltfJson::kRoot, "on").kind, Kind::True);
  EXPECT_EQ(MemberOf(json, GltfJson::kRoot, "off").kind, Kind::False);
  EXPECT_EQ(MemberOf(json, GltfJson::kRoot, "none").kind, Kind::Null);
  EXPECT_TRUE(json.Children(*json.Member(GltfJson::kRoot, "empty")).empty());
  EXPECT_TRUE(json.Children(*json.Member(GltfJson::kRoot, "list")).empty());
  const std::uint32_t extras = *json.Member(GltfJson::kRoot, "extras");
  EXPECT_EQ(MemberOf(json, extras, "loop").kind, Kind::True);
  // A lookup stays at one level: "loop" exists inside extras, yet the root must not report it.
  EXPECT_FALSE(json.Member(GltfJson::kRoot, "loop").has_value());
}

TEST(GltfJsonTest, NumbersKeepTheirExactValue) {
  // 9007199254740993 is 2^53 + 1, which no double can hold. It lies halfway between ...992 and
  // ...994, and rounding a tie to the even neighbour gives ...992.
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"0", 0.0},
      {"7", 7.0},
      {"123456789012345", 123456789012345.0},
      {"9007199254740993", 9007199254740992.0},
      {"-5", -5.0},
      {"-0", -0.0},
      {"1.5", 1.5},
      {"0.4000000059604645", 0.4000000059604645},
      {"1e3", 1000.0},
      {"25E-1", 2.5},
  };
  for (const auto& c : cases) {
    // The number is wrapped in an array, which takes the root's place. Its single element is then
    // value 1, so At(1) reaches it without asking for the children.
    const std::string text = std::string("[") + c.text + "]";
    const GltfJson json = GltfJson::Parse(text);
    EXPECT_EQ(json.At(1).Number(), c.value) << c.text;
  }
  // The text follows the JSON grammar, so Parse must accept it. The value is beyond the largest
  // double, about 1.8e308, and that is noticed only when Number converts it.
  const GltfJson huge = GltfJson::Parse("[1e999]");
  EXPECT_THROW(huge.At(1).Number(), GltfFormatError);
}

TEST(GltfJsonTest, StringsHaveTheirEscapesUndone) {
  const GltfJson json = GltfJson::Parse(
      "{\"a\\\"b\": \"line\\nbreak \\u00e9 \\ud83d\\ude00 \\/ \\\\\", \"plain\": \"caf\xC3\xA9\"}");
  EXPECT_EQ(MemberOf(json, GltfJson::kRoot, "a\"b").text,
            "line\nbreak \xC3\xA9 \xF0\x9F\x98\x80 / \\");
  EXPECT_EQ(MemberOf(json, GltfJson::kRoot, "plain").text, "caf\xC3\xA9");
}

TEST(GltfJsonTest, BrokenTextNamesTheByteAndTheProblem) {
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"", "bad JSON at byte 0: the text ends where a value belongs"},
      {"{\"a\": 1} x", "bad JSON at byte 9: text after the end of the JSON"},
      {"{\"a\" 1}", "bad JSON at byte 5: expected ':'"},
      {"{\"a\": 1", "bad JSON at byte 7: the text ends where ',' belongs"},
      {"{\"a\": 1 \"b\": 2}", "bad JSON at byte 8: expected ','"},
      {"{1: 2}", "bad JSON at byte 1: expected a member name"},
      {"[1, 2", "bad JSON at byte 5: the text ends where ',' belongs"},
      {"[tru]", "bad JSON at byte 1: unknown word"},
      {"[nul", "bad JSON at byte 1: unknown word"},
      {"[+1]", "bad JSON at byte 1: unexpected character"},
      {"[-]", "bad JSON at byte 2: unexpected character"},
      {"[1.]", "bad JSON at byte 3: a number needs digits after its point"},
      {"[1e+]", "bad JSON at byte 4: a number needs digits in its exponent"},
      {"[\"abc", "bad JSON at byte 5: the text ends inside a string"},
      {"[\"a\tb\"]", "bad JSON at byte 3: control character inside a string"},
      {"[\"a\xC3(\"]", "bad JSON at byte 3: a string is not valid UTF-8"},
      {"[\"a\xE2\x82\"]", "bad JSON at byte 3: a string is not valid UTF-8"},
      {"[\"\\x\"]", "bad JSON at byte 3: unknown escape in a string"},
      {"[\"\\", "bad JSON at byte 3: unknown escape in a string"},
      {"[\"\\u12G4\"]", "bad JSON at byte 6: bad \\u escape"},
      {"[\"\\u12", "bad JSON at byte 6: bad \\u escape"},
      {"[\"\\udc00\"]", "bad JSON at byte 8: a lone low surrogate"},
      {"[\"\\ud83d\"]", "bad JSON at byte 8: a high surrogate without its low half"},
      {"[\"\\ud83d\\u0041\"]", "bad JSON at byte 14: a high surrogate without its low half"},
      {std::string(70, '[') + std::string(70, ']'), "bad JSON at byte 65: nested too deeply"},
  };
  for (const auto& c : cases) {
    try {
      GltfJson::Parse(c.text);
      // Reached only when Parse accepts the text. Without it such a case would pass unnoticed; the
      // loop still goes on to the remaining cases.
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const GltfFormatError& error) {
      EXPECT_EQ(std::string(error.what()), c.message) << c.text;
    }
  }
}

TEST(GltfJsonTest, AByteOrderMarkBeforeTheTextIsSkipped) {
  // The mark is three bytes. A hex escape runs on while hex digits follow, and the brace after
  // \xBF ends it.
  const GltfJson json = GltfJson::Parse("\xEF\xBB\xBF{\"asset\": {}}");
  EXPECT_TRUE(json.Member(GltfJson::kRoot, "asset").has_value());
}

}  // namespace
}  // namespace bonk::test
