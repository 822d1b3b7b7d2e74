/*
 * Validates components one at a time by comparing their fields before and after the OnValidate
 * hook. RunValidation keeps one log listener for the whole run, and Validate empties it after each
 * hook so that messages go to the component that caused them. For one component the notes come in
 * the order exception, logged lines, changed fields.
 */
#include "platform/window/debug/ValidationRun.h"

#include <fmt/format.h>

#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/window/debug/FieldRows.h"

namespace bonk {
namespace {

// Hears the warnings and errors logged while it lives.
class LoggedProblems {
 public:
  LoggedProblems() {
    // The listener holds this object's address, so the class cannot be copied and must unregister
    // before it goes away.
    id_ = Log::AddListener([this](LogLevel level, std::string_view message) {
      if (level != LogLevel::Info) {
        lines_.emplace_back(message);
      }
    });
  }
  ~LoggedProblems() { Log::RemoveListener(id_); }
  LoggedProblems(const LoggedProblems&) = delete;
  LoggedProblems& operator=(const LoggedProblems&) = delete;

  // Leaves the list empty, so the next component starts with no lines from this one.
  std::vector<std::string> Take() { return std::exchange(lines_, {}); }

 private:
  int id_ = 0;
  std::vector<std::string> lines_;
};

// Matches rows by path and compares their displayed text, so a change too small to show in the
// text gives no note. Texts "12" and "10" at path "speed" give "speed: 12 -> 10". A path found
// just in the later rows, as when a list grew, is noted as having appeared.
void AddChanges(const std::vector<FieldRow>& before, const std::vector<FieldRow>& after,
                const std::string& where, std::vector<ValidationNote>& notes) {
  for (const FieldRow& now : after) {
    const FieldRow* old = nullptr;
    for (const FieldRow& row : before) {
      if (row.path == now.path) {
        old = &row;
        break;
      }
    }
    if (!old) {
      notes.push_back({where, fmt::format("{} appeared: {}", now.path, FieldRowText(now)), false});
    } else if (FieldRowText(*old) != FieldRowText(now)) {
      notes.push_back({where,
                       fmt::format("{}: {} -> {}", now.path, FieldRowText(*old), FieldRowText(now)),
                       false});
    }
  }
}

void Validate(Component& component, LoggedProblems& logged, std::vector<ValidationNote>& notes) {
  const std::string where = component.gameObject().Path() + " " + component.TypeName();
  const FieldSource fields = [&component](FieldVisitor& visitor) { component.Fields(visitor); };
  const std::vector<FieldRow> before = ReadFieldRows(fields);
  try {
    component.OnValidate();
  } catch (const std::exception& error) {
    notes.push_back({where, fmt::format("OnValidate failed: {}", error.what()), true});
  } catch (...) {
    notes.push_back({where, "OnValidate failed: unknown exception", true});
  }
  for (std::string& line : logged.Take()) {
    notes.push_back({where, std::move(line), true});
  }
  AddChanges(before, ReadFieldRows(fields), where, notes);
}

}  // namespace

std::vector<ValidationNote> RunValidation(std::span<GameObject* const> objects) {
  LoggedProblems logged;
  std::vector<ValidationNote> notes;
  for (GameObject* object : objects) {
    for (Component* component : object->Components()) {
      Validate(*component, logged, notes);
    }
  }
  return notes;
}

}  // namespace bonk
