// A fresh app start for every test: an empty preference store in a temporary folder, the
// player data back at its start-of-run state, and the log lines of the test collected.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "common/TempDir.h"
#include "flow/GMCharacter.h"
#include "flow/PlayerData.h"
#include "platform/prefs/Prefs.h"
#include "util/LogCapture.h"

namespace bonk::test {

class FlowFixture : public ::testing::Test {
 protected:
  FlowFixture() {
    Prefs::Open(dir.Path() / "prefs.sqlite");
    PlayerData::ResetStaticState();
  }
  ~FlowFixture() override {
    PlayerData::ResetStaticState();
    Prefs::Close();
  }

  // The app closed and started again on the same store.
  void RestartApp() {
    PlayerData::ResetStaticState();
    Prefs::Close();
    Prefs::Open(dir.Path() / "prefs.sqlite");
  }

  // A catalogue as the scene brings it: labels and ids, unlock state left at zero.
  static std::vector<GMCharacter> Catalogue(std::initializer_list<UnlockId> ids) {
    std::vector<GMCharacter> items;
    for (const UnlockId id : ids) {
      GMCharacter item;
      item.displayText = "label " + ToString(id);
      item.id = id;
      item.background = AssetPath{"sprites/bg_" + ToString(id) + ".png"};
      items.push_back(item);
    }
    return items;
  }

  static std::vector<GMCharacter> Owned(std::vector<GMCharacter> items) {
    for (GMCharacter& item : items) {
      item.UnlockedAmount = 1.0f;
    }
    return items;
  }

  TempDir dir;
  LogCapture log;
};

}  // namespace bonk::test
