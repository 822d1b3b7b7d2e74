// The named operations a component offers to the people building levels, run from the debug
// view's buttons. Components list them in EditorCommands(EditorCommandList&):
//
//   void EditorCommands(EditorCommandList& commands) override {
//     commands.Add("SetFollowCords", [this] { SetFollowCords(); });
//   }
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bonk {

class EditorCommandList {
 public:
  struct Command {
    std::string name;
    std::function<void()> run;
  };

  void Add(std::string name, std::function<void()> run) {
    commands_.push_back({std::move(name), std::move(run)});
  }

  const std::vector<Command>& Commands() const { return commands_; }
  // Null when no command has this name.
  const Command* Find(std::string_view name) const {
    for (const Command& command : commands_) {
      if (command.name == name) {
        return &command;
      }
    }
    return nullptr;
  }

 private:
  std::vector<Command> commands_;
};

}  // namespace bonk
