#include "screens/LevelLose.h"

#include <stdexcept>

#include "flow/GameManager.h"
#include "util/Extension.h"
#include "util/SoundManager.h"

namespace bonk {

void LevelLose::ShowResult() {
  Extension::Open(*this);
  if (SoundManager::instance) {
    SoundManager::instance->PlayLoseSound();
  }
}

void LevelLose::Revive() {
  if (!GameManager::instance) {
    throw std::runtime_error("LevelLose: no game manager in this scene to revive the player");
  }
  GameManager::instance->RevivePlayer();
  Extension::Close(*this);
}

}  // namespace bonk
