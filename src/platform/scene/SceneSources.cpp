/*
 * Reads scene files and their includes and turns each into a parsed document. Root and Include
 * register a SceneSource, whose link to the including file serves both messages and the cycle
 * check, and Parse fills in its document. Files are told apart by canonical path: within one load
 * a document is looked up in documents_ first, then in the shared cache by its text, and only then
 * parsed. Problems come out as SceneError.
 */
#include "platform/scene/SceneSources.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/scene/SceneError.h"

namespace bonk {
namespace {

namespace fs = std::filesystem;

// Thrown out of the key event, through the parser, and turned into a SceneError by Parse.
struct DuplicateKey {
  std::string key;
};

// Builds the document as the parser reads it, refusing a key given twice in one object (it
// would silently lose one value). The keys are checked in the object being built, so nothing
// is kept beside it.
class DocumentBuilder {
 public:
  explicit DocumentBuilder(Json& root) : root_(root) {}

  bool null() { return Add(nullptr); }
  bool boolean(bool value) { return Add(value); }
  bool number_integer(Json::number_integer_t value) { return Add(value); }
  bool number_unsigned(Json::number_unsigned_t value) { return Add(value); }
  bool number_float(Json::number_float_t value, const std::string&) { return Add(value); }
  bool string(std::string& value) { return Add(value); }
  bool binary(Json::binary_t& value) { return Add(Json::binary(value)); }
  bool start_object(std::size_t) {
    // Place returns the address of the new container inside the document, so later events fill it
    // where it stands.
    open_.push_back(Place(Json::value_t::object));
    return true;
  }
  bool key(std::string& key) {
    // One walk of the members both finds a repeat and adds the new one.
    const auto [member, added] =
        open_.back()->get_ref<Json::object_t&>().emplace(key, Json(nullptr));
    if (!added) {
      throw DuplicateKey{key};
    }
    // Remembers the null placeholder; the value event that follows overwrites it.
    member_ = &member->second;
    return true;
  }
  bool end_object() {
    open_.pop_back();
    return true;
  }
  bool start_array(std::size_t) {
    open_.push_back(Place(Json::value_t::array));
    return true;
  }
  bool end_array() {
    open_.pop_back();
    return true;
  }
  template <class Exception>
  bool parse_error(std::size_t, const std::string&, const Exception& error) {
    // Thrown with its own type kept by the template, since Parse catches syntax errors and
    // out-of-range numbers separately.
    throw error;
  }

 private:
  template <class Value>
  bool Add(Value&& value) {
    Place(std::forward<Value>(value));
    return true;
  }
  // Where the next value goes: the root, the end of the open array or the member just named.
  template <class Value>
  Json* Place(Value&& value) {
    if (open_.empty()) {
      root_ = Json(std::forward<Value>(value));
      return &root_;
    }
    Json& container = *open_.back();
    if (container.is_array()) {
      return &container.emplace_back(std::forward<Value>(value));
    }
    *member_ = Json(std::forward<Value>(value));
    return member_;
  }

  Json& root_;
  // The containers around the current position, innermost last. The pointers stay good because
  // only the innermost one grows: an outer array gets no new element, and so cannot move its
  // elements, until the inner container is closed.
  std::vector<Json*> open_;
  Json* member_ = nullptr;
};

// Empty on success; otherwise why the file cannot be read.
std::string ReadWholeFile(const fs::path& path, std::string& text) {
  // A device such as /dev/zero would be read until memory runs out.
  std::error_code statusError;
  const fs::file_status status = fs::status(path, statusError);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    return "it is not a regular file";
  }
  // Cleared so that an error left by an earlier call is not reported as the reason here.
  errno = 0;
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    return errno != 0 ? std::strerror(errno) : "cannot open it";
  }
  // The file was opened at its end, so this position is its size.
  const std::streamoff size = in.tellg();
  if (size < 0 || !in.seekg(0)) {
    return "a read error";
  }
  text.resize(static_cast<std::size_t>(size));
  in.read(text.data(), size);
  if (in.bad()) {
    return "a read error";
  }
  // If the file shrank meanwhile, only what was read is kept.
  text.resize(static_cast<std::size_t>(in.gcount()));
  return {};
}

// Resolves links and dots so that two spellings of one file compare equal; the part of the path
// that does not exist is only normalised. If the file system reports an error, the path is just
// tidied as text.
fs::path CanonicalOf(const fs::path& path) {
  std::error_code error;
  const fs::path canonical = fs::weakly_canonical(path, error);
  return error ? path.lexically_normal() : canonical;
}

// The reason in the parser's message, without its own position prefix.
std::string ParseProblem(const Json::parse_error& error) {
  const std::string what = error.what();
  const std::size_t column = what.find("column ");
  const std::size_t colon = column == std::string::npos ? column : what.find(": ", column);
  return colon == std::string::npos ? what : what.substr(colon + 2);
}

std::string LineAndColumn(std::string_view text, std::size_t byte) {
  const std::size_t end = std::min(byte == 0 ? 0 : byte - 1, text.size());
  int line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(end - lineStart + 1);
}

}  // namespace

std::string SceneSource::Describe() const {
  if (!includedFrom) {
    return display;
  }
  std::string chain;
  // Goes from the nearest including file outwards: for c included by b, itself included by a, the
  // result is "c (included from b <- a)".
  for (const SceneSource* from = includedFrom; from; from = from->includedFrom) {
    if (!chain.empty()) {
      chain += " <- ";
    }
    chain += from->display;
  }
  return display + " (included from " + chain + ")";
}

SceneSources::SceneSources(SceneFileCache& cache) : cache_(cache) {}

const fs::path& SceneSources::IdentityOf(const fs::path& path) {
  // Each spelling is made canonical once per SceneSources, which saves asking the file system
  // again.
  if (const auto found = identities_.find(path.native()); found != identities_.end()) {
    return found->second;
  }
  return identities_.emplace(path.native(), CanonicalOf(path)).first->second;
}

const Json& SceneSources::Parse(std::string_view text, const SceneSource& source,
                                const fs::path& identity) {
  const std::string& key = identity.native();
  if (const auto found = documents_.find(key); found != documents_.end()) {
    return *found->second;
  }
  if (std::shared_ptr<const Json> kept = cache_.Find(key, text)) {
    return *documents_.emplace(key, std::move(kept)).first->second;
  }
  try {
    auto parsed = std::make_shared<Json>();
    DocumentBuilder builder(*parsed);
    // The last two arguments make anything after the document an error and let comments in the
    // file be skipped.
    Json::sax_parse(text, &builder, Json::input_format_t::json, true, true);
    std::shared_ptr<const Json> document = std::move(parsed);
    // Reached only when the whole text parsed, so a half-built document never gets into either
    // map.
    cache_.Keep(key, text, document);
    return *documents_.emplace(key, std::move(document)).first->second;
  } catch (const Json::parse_error& error) {
    throw SceneError(source.Describe(), "",
                     "bad JSON at " + LineAndColumn(text, error.byte) + ": " + ParseProblem(error));
  } catch (const Json::out_of_range& error) {
    // The parser reports a number too large for a double this way, not as a parse error.
    throw SceneError(source.Describe(), "", std::string("bad JSON: ") + error.what());
  } catch (const DuplicateKey& duplicate) {
    throw SceneError(source.Describe(), "",
                     "bad JSON: the key \"" + duplicate.key + "\" appears twice in one object");
  }
}

const SceneSource& SceneSources::Root(const fs::path& file) {
  const std::string display = file.generic_string();
  std::string text;
  if (const std::string problem = ReadWholeFile(file, text); !problem.empty()) {
    throw SceneError(display, "", "cannot read the file: " + problem);
  }
  return RootText(text, file);
}

const SceneSource& SceneSources::RootText(std::string_view text, const fs::path& name) {
  const std::string display = name.generic_string();
  const fs::path& identity = IdentityOf(name);
  // Registered before parsing because Parse needs the source to describe errors; document stays
  // null until Parse returns.
  SceneSource& source =
      sources_.emplace_back(SceneSource{display, name, identity, nullptr, nullptr});
  source.document = &Parse(text, source, identity);
  return source;
}

const SceneSource& SceneSources::Include(const SceneSource& from, const Json& value,
                                         const std::string& where) {
  if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
    throw SceneError(from.Describe(), where,
                     "\"include\" expects a file name, got " + bonk::Describe(value));
  }
  const std::string& include = value.get_ref<const std::string&>();
  const SceneFileCache::IncludeTarget target = cache_.Target(from.path, from.display, include);
  if (target.absolute) {
    throw SceneError(from.Describe(), where,
                     "include \"" + fs::path(include).generic_string() +
                         "\": write the path relative to the including file");
  }
  const fs::path& path = target.path;
  const std::string& display = target.display;
  const fs::path& identity = IdentityOf(path);
  // The walk starts at the including file itself, so a file that includes itself is caught too. It
  // must come before the documents_ look-up, where a file of the cycle would be found and handed
  // out like any repeated include.
  for (const SceneSource* link = &from; link; link = link->includedFrom) {
    if (link->identity.native() != identity.native()) {
      continue;
    }
    std::string chain = display;
    // If a includes b and b includes a, chain grows from "a" to "b -> a" to "a -> b -> a".
    for (const SceneSource* back = &from; back; back = back->includedFrom) {
      chain = back->display + " -> " + chain;
    }
    throw SceneError(from.Describe(), where, "include cycle: " + chain);
  }
  // Keeps the address of from, so sources_ must not move its elements when it grows.
  SceneSource& source = sources_.emplace_back(SceneSource{display, path, identity, &from, nullptr});
  // A file included again in the same load is not read again, so every place that includes it gets
  // the same document even if the file changes meanwhile.
  if (const auto found = documents_.find(identity.native()); found != documents_.end()) {
    source.document = found->second.get();
    return source;
  }
  std::string text;
  if (const std::string problem = ReadWholeFile(path, text); !problem.empty()) {
    // An unreadable include is reported at the entry that names it, whereas bad JSON is reported
    // by Parse against the included file.
    throw SceneError(from.Describe(), where,
                     "cannot read the included file " + display + ": " + problem);
  }
  source.document = &Parse(text, source, identity);
  return source;
}

}  // namespace bonk
