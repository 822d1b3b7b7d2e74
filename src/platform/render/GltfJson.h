// The JSON text of a glTF file as a read-only tree. Only what model files need: no writing,
// no editing. Strings point into the text (or into the tree, once their escapes are undone),
// so the text must outlive the tree.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace bonk {

// Bytes that are not a well-formed glTF file; the message says what and where.
class GltfFormatError : public std::runtime_error {
 public:
  explicit GltfFormatError(const std::string& message) : std::runtime_error(message) {}
};

class GltfJson {
 public:
  enum class Kind : std::uint8_t { Null, False, True, Number, String, Array, Object };

  // Values are stored in text order: a value's first child follows it, and each child's `end`
  // is where its next sibling starts.
  struct Value {
    Kind kind = Kind::Null;
    // One past the last value inside this one.
    std::uint32_t end = 0;
    // The member's name, when the value sits in an object.
    std::string_view key;
    // A string's characters, escapes undone, or a number as written.
    std::string_view text;

    // A number's value; its text was checked as JSON when parsed, and only numbers that are
    // used are converted (most of a model file's are bounds nobody reads). Throws
    // GltfFormatError when it is out of range.
    double Number() const;
  };

  // Throws GltfFormatError naming the byte where the text goes wrong.
  static GltfJson Parse(std::string_view text);

  // Copies would point into the original's strings.
  GltfJson(const GltfJson&) = delete;
  GltfJson& operator=(const GltfJson&) = delete;
  GltfJson(GltfJson&&) = default;
  GltfJson& operator=(GltfJson&&) = default;

  const Value& At(std::uint32_t index) const { return values_[index]; }
  static constexpr std::uint32_t kRoot = 0;
  // The value of an object's member, or nothing.
  std::optional<std::uint32_t> Member(std::uint32_t object, std::string_view key) const;
  // Indices of an array's elements or an object's members, in order.
  std::vector<std::uint32_t> Children(std::uint32_t parent) const;
  // Calls visit(index) for each of them, without making a list.
  template <class Visit>
  void ForEachChild(std::uint32_t parent, Visit&& visit) const {
    const Value& value = values_[parent];
    if (value.kind != Kind::Array && value.kind != Kind::Object) {
      return;
    }
    for (std::uint32_t child = parent + 1; child < value.end; child = values_[child].end) {
      visit(child);
    }
  }

 private:
  class Parser;

  GltfJson() = default;

  std::vector<Value> values_;
  // Strings that had escapes; a deque so the views into them stay put.
  std::deque<std::string> unescaped_;
};

}  // namespace bonk
