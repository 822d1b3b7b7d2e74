/*
 * Parses JSON text into one flat list of values, in the order in which they start, and looks up
 * members in it. A value is followed directly by its contents, and its end is the index just past
 * them, so a whole subtree is skipped in one jump: for {"a":[1,2],"b":3} the ends are 5, 4, 3, 4
 * and 5. Numbers stay text until Number converts them. Strings without escapes are views of the
 * input, so the input must outlive the result. Malformed text throws GltfFormatError.
 */
#include "platform/render/GltfJson.h"

#include <fmt/format.h>

#include <array>
#include <bit>
#include <charconv>
#include <cstring>

namespace bonk {

// A recursive descent parser around one cursor, at_, which never passes the end of the text when a
// check looks at it. Methods that take a key add their value under that name, which is empty for
// the root and for array elements.
class GltfJson::Parser {
 public:
  Parser(std::string_view text, GltfJson& json) : text_(text), json_(json) {}

  void Document() {
    // Some tools start their text with a byte order mark.
    if (text_.starts_with("\xEF\xBB\xBF")) {
      at_ = 3;
    }
    ParseValue({}, 0);
    SkipSpace();
    // Only white space may follow the root value, so {} {} is an error.
    if (at_ != text_.size()) {
      Fail("text after the end of the JSON");
    }
  }

 private:
  // Deeper than any model file goes; keeps hostile files from exhausting the stack.
  static constexpr int kMaxDepth = 64;

  // Characters that stand for themselves inside a string: printable ASCII but the quote and
  // the backslash.
  static constexpr std::array<bool, 256> kPlain = [] {
    std::array<bool, 256> plain{};
    for (std::size_t c = 0x20; c < 0x80; ++c) {
      plain[c] = c != '"' && c != '\\';
    }
    return plain;
  }();

  [[noreturn]] void Fail(std::string_view problem) const {
    throw GltfFormatError(fmt::format("bad JSON at byte {}: {}", at_, problem));
  }

  bool AtEnd() const { return at_ >= text_.size(); }
  // The '\0' at the end matches nothing the grammar looks for, so callers need no end check of
  // their own. A real zero byte looks the same, which is why Expect asks AtEnd before wording its
  // message.
  char Peek() const { return AtEnd() ? '\0' : text_[at_]; }

  static constexpr std::array<bool, 256> kSpace = [] {
    std::array<bool, 256> space{};
    for (const unsigned char c : {' ', '\n', '\r', '\t'}) {
      space[c] = true;
    }
    return space;
  }();

  void SkipSpace() {
    while (at_ < text_.size() && kSpace[static_cast<unsigned char>(text_[at_])]) {
      ++at_;
    }
  }

  void Expect(char wanted) {
    SkipSpace();
    if (Peek() != wanted) {
      Fail(AtEnd() ? fmt::format("the text ends where '{}' belongs", wanted)
                   : fmt::format("expected '{}'", wanted));
    }
    ++at_;
  }

  // Adds an object or array ahead of its contents, with end at 0 until Close sets it. The result
  // is an index and not a reference, because adding children can move the values.
  std::uint32_t Add(Kind kind, std::string_view key) {
    json_.values_.push_back(Value{kind, 0, key, {}});
    return static_cast<std::uint32_t>(json_.values_.size() - 1);
  }

  // A value with nothing inside it, complete at once.
  void AddScalar(Kind kind, std::string_view key, std::string_view text) {
    // Taken before the push: the new value will sit at index size, so size + 1 is just past it.
    const auto end = static_cast<std::uint32_t>(json_.values_.size() + 1);
    json_.values_.push_back(Value{kind, end, key, text});
  }

  // Has to run right after the last child is added, since end is simply the size of the list at
  // that moment.
  void Close(std::uint32_t index) {
    json_.values_[index].end = static_cast<std::uint32_t>(json_.values_.size());
  }

  void ParseValue(std::string_view key, int depth) {
    // The root has depth 0, so a value at depth 64 still passes and one at 65 is refused.
    if (depth > kMaxDepth) {
      Fail("nested too deeply");
    }
    SkipSpace();
    if (AtEnd()) {
      Fail("the text ends where a value belongs");
    }
    switch (text_[at_]) {
      case '{':
        ParseObject(key, depth);
        return;
      case '[':
        ParseArray(key, depth);
        return;
      case '"': {
        AddScalar(Kind::String, key, ParseString());
        return;
      }
      case 't':
        ParseWord("true", Kind::True, key);
        return;
      case 'f':
        ParseWord("false", Kind::False, key);
        return;
      case 'n':
        ParseWord("null", Kind::Null, key);
        return;
      default:
        // Whatever starts no other kind of value lands here too, such as the closing bracket in
        // [1,], and is refused as an unexpected character.
        ParseNumber(key);
        return;
    }
  }

  void ParseObject(std::string_view key, int depth) {
    const std::uint32_t index = Add(Kind::Object, key);
    ++at_;
    SkipSpace();
    if (Peek() == '}') {
      ++at_;
      Close(index);
      return;
    }
    while (true) {
      SkipSpace();
      // Also reached after a comma, so {"a":1,} is refused.
      if (Peek() != '"') {
        Fail("expected a member name");
      }
      const std::string_view name = ParseString();
      Expect(':');
      ParseValue(name, depth + 1);
      SkipSpace();
      if (Peek() == '}') {
        ++at_;
        Close(index);
        return;
      }
      Expect(',');
    }
  }

  void ParseArray(std::string_view key, int depth) {
    const std::uint32_t index = Add(Kind::Array, key);
    ++at_;
    SkipSpace();
    if (Peek() == ']') {
      ++at_;
      Close(index);
      return;
    }
    while (true) {
      ParseValue({}, depth + 1);
      SkipSpace();
      if (Peek() == ']') {
        ++at_;
        Close(index);
        return;
      }
      Expect(',');
    }
  }

  void ParseWord(std::string_view word, Kind kind, std::string_view key) {
    // substr stops at the end of the text, so a word cut short, such as tru, just compares
    // unequal.
    if (text_.substr(at_, word.size()) != word) {
      Fail("unknown word");
    }
    at_ += word.size();
    AddScalar(kind, key, {});
  }

  std::size_t SkipDigits() {
    const std::size_t start = at_;
    while (!AtEnd() && text_[at_] >= '0' && text_[at_] <= '9') {
      ++at_;
    }
    return at_ - start;
  }

  // JSON's own number grammar first, since from_chars takes forms JSON does not.
  void ParseNumber(std::string_view key) {
    const std::size_t start = at_;
    if (Peek() == '-') {
      ++at_;
    }
    // A leading 0 stands alone: in 012 the number ends after the 0, and the caller then refuses
    // the 1.
    if (Peek() == '0') {
      ++at_;
    } else if (SkipDigits() == 0) {
      Fail("unexpected character");
    }
    if (Peek() == '.') {
      ++at_;
      if (SkipDigits() == 0) {
        Fail("a number needs digits after its point");
      }
    }
    if (Peek() == 'e' || Peek() == 'E') {
      ++at_;
      if (Peek() == '+' || Peek() == '-') {
        ++at_;
      }
      if (SkipDigits() == 0) {
        Fail("a number needs digits in its exponent");
      }
    }
    AddScalar(Kind::Number, key, text_.substr(start, at_ - start));
  }

  // Length of the UTF-8 sequence starting at `at`, or 0 when it is not valid.
  std::size_t Utf8Length(std::size_t at) const {
    // Bytes past the end read as 0, which no range below allows, so a sequence cut off by the end
    // counts as invalid.
    const auto byte = [&](std::size_t i) {
      return at + i < text_.size() ? static_cast<unsigned char>(text_[at + i]) : 0u;
    };
    const unsigned lead = byte(0);
    std::size_t length = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    // C0 and C1 could only start overlong forms of ASCII and are left out. The narrower ranges for
    // the second byte refuse overlong forms after E0 and F0, surrogates after ED, and values above
    // 10FFFF after F4.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      low = lead == 0xE0 ? 0xA0 : 0x80;
      high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      low = lead == 0xF0 ? 0x90 : 0x80;
      high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
      return 0;
    }
    if (byte(1) < low || byte(1) > high) {
      return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
      if (byte(i) < 0x80 || byte(i) > 0xBF) {
        return 0;
      }
    }
    return length;
  }

  // A flag in the top bit of each byte of the word that is a quote, a backslash, a control
  // character or not ASCII. The lowest flag is exact; borrows may add flags above it.
  static std::uint64_t SpecialBytes(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHigh = 0x8080808080808080;
    // Flags the bytes that are zero; the XOR below turns the wanted character into zero and others
    // into something else.
    const auto zeroBytes = [](std::uint64_t value) { return (value - kOnes) & ~value & kHigh; };
    const std::uint64_t quotes = zeroBytes(word ^ (kOnes * '"'));
    const std::uint64_t backslashes = zeroBytes(word ^ (kOnes * '\\'));
    // Subtracting 0x20 wraps for smaller bytes: 0x0A becomes 0xEA, with its top bit set. Bytes
    // that had the top bit to begin with are masked out here and flagged by the last term of the
    // result.
    const std::uint64_t controls = (word - kOnes * 0x20) & ~word & kHigh;
    return quotes | backslashes | controls | (word & kHigh);
  }

  // Moves at_ over plain string characters eight at a time, stopping on the first byte that
  // needs a look of its own or where fewer than eight are left.
  void SkipPlainWords() {
    // With the low byte first, the lowest flag belongs to the earliest character, and only that
    // flag is exact. On other machines nothing is skipped here and the byte loop in ParseString
    // does all the work.
    if constexpr (std::endian::native == std::endian::little) {
      while (text_.size() - at_ >= 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text_.data() + at_, sizeof word);
        if (const std::uint64_t special = SpecialBytes(word); special != 0) {
          // The flag of the character at offset 2 is bit 23, and 23 / 8 is 2.
          at_ += static_cast<std::size_t>(std::countr_zero(special)) / 8;
          return;
        }
        at_ += 8;
      }
    }
  }

  // at_ is on the opening quote; leaves it past the closing one.
  std::string_view ParseString() {
    // Without escapes the result is a view of the text and nothing is copied. The first escape
    // starts a string owned by json_, and the result is then a view of that. copied marks how far
    // the text has been taken over, so plain runs between escapes are appended in one piece.
    ++at_;
    const std::size_t start = at_;
    std::string* unescaped = nullptr;
    std::size_t copied = start;
    while (true) {
      SkipPlainWords();
      // Most characters of any name need no check but this one.
      while (at_ < text_.size() && kPlain[static_cast<unsigned char>(text_[at_])]) {
        ++at_;
      }
      if (AtEnd()) {
        Fail("the text ends inside a string");
      }
      const auto c = static_cast<unsigned char>(text_[at_]);
      // This can only be the closing quote, as AppendEscape moves past an escaped one.
      if (c == '"') {
        break;
      }
      if (c < 0x20) {
        Fail("control character inside a string");
      }
      if (c >= 0x80) {
        const std::size_t length = Utf8Length(at_);
        if (length == 0) {
          Fail("a string is not valid UTF-8");
        }
        at_ += length;
        continue;
      }
      if (c != '\\') {
        ++at_;
        continue;
      }
      if (unescaped == nullptr) {
        unescaped = &json_.unescaped_.emplace_back();
      }
      unescaped->append(text_.substr(copied, at_ - copied));
      ++at_;
      AppendEscape(*unescaped);
      copied = at_;
    }
    const std::size_t stop = at_;
    ++at_;
    if (unescaped == nullptr) {
      return text_.substr(start, stop - start);
    }
    unescaped->append(text_.substr(copied, stop - copied));
    return *unescaped;
  }

  unsigned ParseHex4() {
    unsigned value = 0;
    // The cursor moves along with the digits, so an error gives the place of the character that is
    // wrong.
    for (int i = 0; i < 4; ++i, ++at_) {
      const char c = Peek();
      value <<= 4;
      if (c >= '0' && c <= '9') {
        value |= static_cast<unsigned>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        value |= static_cast<unsigned>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        value |= static_cast<unsigned>(c - 'A' + 10);
      } else {
        Fail("bad \\u escape");
      }
    }
    return value;
  }

  // at_ is just past the backslash.
  void AppendEscape(std::string& out) {
    const char c = Peek();
    ++at_;
    switch (c) {
      case '"':
      case '\\':
      case '/':
        out.push_back(c);
        return;
      case 'b':
        out.push_back('\b');
        return;
      case 'f':
        out.push_back('\f');
        return;
      case 'n':
        out.push_back('\n');
        return;
      case 'r':
        out.push_back('\r');
        return;
      case 't':
        out.push_back('\t');
        return;
      case 'u':
        AppendCodePoint(out, ParseCodePoint());
        return;
      default:
        // Steps back so that the message points at the unknown character, or at the end of the
        // text when the backslash was its last character.
        --at_;
        Fail("unknown escape in a string");
    }
  }

  // Characters above FFFF are written as two escapes that carry 10 bits each. In hex, D83D and
  // DE00 give 10000 + (3D << 10) + 200 = 1F600. A half without its partner is an error, so no
  // surrogate reaches the output.
  unsigned ParseCodePoint() {
    const unsigned first = ParseHex4();
    if (first >= 0xDC00 && first <= 0xDFFF) {
      Fail("a lone low surrogate");
    }
    if (first < 0xD800 || first > 0xDBFF) {
      return first;
    }
    if (text_.substr(at_, 2) != "\\u") {
      Fail("a high surrogate without its low half");
    }
    at_ += 2;
    const unsigned second = ParseHex4();
    if (second < 0xDC00 || second > 0xDFFF) {
      Fail("a high surrogate without its low half");
    }
    return 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
  }

  // Writes UTF-8: the first byte holds the top bits and the length, and the others hold 6 bits
  // each. 20AC becomes E2 82 AC.
  static void AppendCodePoint(std::string& out, unsigned code) {
    const auto put = [&](unsigned byte) { out.push_back(static_cast<char>(byte)); };
    if (code < 0x80) {
      put(code);
    } else if (code < 0x800) {
      put(0xC0 | (code >> 6));
      put(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      put(0xE0 | (code >> 12));
      put(0x80 | ((code >> 6) & 0x3F));
      put(0x80 | (code & 0x3F));
    } else {
      put(0xF0 | (code >> 18));
      put(0x80 | ((code >> 12) & 0x3F));
      put(0x80 | ((code >> 6) & 0x3F));
      put(0x80 | (code & 0x3F));
    }
  }

  std::string_view text_;
  GltfJson& json_;
  std::size_t at_ = 0;
};

double GltfJson::Value::Number() const {
  // Most numbers read are indices and counts: plain digits, exact as a double when this short.
  if (!text.empty() && text.size() <= 15) {
    std::uint64_t whole = 0;
    bool digits = true;
    for (const char c : text) {
      // A sign, point or exponent leaves the short path, and from_chars reads the text from its
      // start.
      if (c < '0' || c > '9') {
        digits = false;
        break;
      }
      whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (digits) {
      return static_cast<double>(whole);
    }
  }
  double number = 0.0;
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(text.data(), last, number);
  // Both checks count: from_chars reports 1e999 as an error, while the second one catches text it
  // did not use up.
  if (error != std::errc() || end != last) {
    throw GltfFormatError(fmt::format("number {} is out of range", text));
  }
  return number;
}

GltfJson GltfJson::Parse(std::string_view text) {
  GltfJson json;
  // Roughly one value per dozen bytes in model files; saves most regrowth.
  json.values_.reserve(text.size() / 12 + 1);
  Parser(text, json).Document();
  return json;
}

std::optional<std::uint32_t> GltfJson::Member(std::uint32_t object, std::string_view key) const {
  const Value& parent = values_[object];
  // Asking a value that is not an object is allowed and finds nothing, which ReadAnimation uses
  // for free-form extras.
  if (parent.kind != Kind::Object) {
    return std::nullopt;
  }
  // Jumps from child to child by end, so names inside nested objects are not matched. When a name
  // is repeated, the first one wins.
  for (std::uint32_t child = object + 1; child < parent.end; child = values_[child].end) {
    if (values_[child].key == key) {
      return child;
    }
  }
  return std::nullopt;
}

std::vector<std::uint32_t> GltfJson::Children(std::uint32_t parent) const {
  std::vector<std::uint32_t> children;
  ForEachChild(parent, [&](std::uint32_t child) { children.push_back(child); });
  return children;
}

}  // namespace bonk
