/*
 * Takes the text of a reference apart without looking at a world, so a parsed path may still lead
 * to no object. Parse cuts off the component type, picks the base from how the rest begins, and
 * gives the remaining names to SplitNames. Text that fits no form ends in a ValueError that quotes
 * the whole reference, not just the part that failed.
 */
#include "platform/scene/ReferencePath.h"

#include "platform/scene/JsonValues.h"

namespace bonk {
namespace {

constexpr std::string_view kTemplatePrefix = "template:";

ValueError BadReference(std::string_view text, std::string_view why) {
  return ValueError("\"" + std::string(text) + "\" is not a reference (" + std::string(why) +
                    "); write \"/Path/To/Object\", \"./Child\", \"template:name\" or null");
}

// Splits "A/B/C" into names; an empty name ("A//B", a trailing '/') is an error.
std::vector<std::string> SplitNames(std::string_view path, std::string_view text) {
  std::vector<std::string> names;
  // Not an error here: Parse sees the empty result and throws with a message that fits the form.
  if (path.empty()) {
    return names;
  }
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = path.find('/', start);
    // For the last name slash is npos, and substr limits the oversized count to the end of the
    // path.
    const std::string_view name = path.substr(start, slash - start);
    if (name.empty()) {
      throw BadReference(text, "an empty object name");
    }
    names.emplace_back(name);
    if (slash == std::string_view::npos) {
      return names;
    }
    start = slash + 1;
  }
}

}  // namespace

bool IsValidObjectName(std::string_view name) {
  return !name.empty() && name.find_first_of("/#") == std::string_view::npos;
}

ReferencePath ReferencePath::Parse(std::string_view text) {
  ReferencePath reference;
  std::string_view path = text;
  // Cut off before the path is split, so the type does not end up in the last name:
  // "/Player#PlayerController" leaves "/Player".
  if (const std::size_t hash = text.find('#'); hash != std::string_view::npos) {
    reference.componentType = std::string(text.substr(hash + 1));
    path = text.substr(0, hash);
    if (reference.componentType.empty()) {
      throw BadReference(text, "no type name after '#'");
    }
  }
  if (path.starts_with(kTemplatePrefix)) {
    path.remove_prefix(kTemplatePrefix.size());
    const std::size_t slash = path.find('/');
    reference.base = Base::Template;
    // "enemy/Body" gives the template enemy and the name Body; without a slash the whole rest is
    // the template's name.
    reference.templateName = std::string(path.substr(0, slash));
    if (reference.templateName.empty()) {
      throw BadReference(text, "no template name");
    }
    if (slash != std::string_view::npos) {
      reference.names = SplitNames(path.substr(slash + 1), text);
      if (reference.names.empty()) {
        throw BadReference(text, "nothing after '/'");
      }
    }
    return reference;
  }
  // A lone "." means the base object itself, so names stays empty.
  if (path == ".") {
    reference.base = Base::Relative;
    return reference;
  }
  if (path.starts_with("./")) {
    reference.base = Base::Relative;
    reference.names = SplitNames(path.substr(2), text);
    if (reference.names.empty()) {
      throw BadReference(text, "nothing after \"./\"");
    }
    return reference;
  }
  if (path.starts_with('/')) {
    reference.names = SplitNames(path.substr(1), text);
    if (reference.names.empty()) {
      throw BadReference(text, "no object name after '/'");
    }
    return reference;
  }
  throw BadReference(text, "it starts with neither '/', \"./\" nor \"template:\"");
}

}  // namespace bonk
