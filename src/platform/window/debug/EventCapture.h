// Which window events the debug view keeps from the game while it is open: presses and moves
// of the pointer over its windows, and keys typed into them. Releases always reach the game,
// so nothing the game holds stays held; window and quit events are never kept.
#pragma once

#include <SDL2/SDL.h>

namespace bonk {

// pointerWanted and keysWanted: ImGui's wishes from the last frame.
bool CapturesEvent(const SDL_Event& event, bool pointerWanted, bool keysWanted);

}  // namespace bonk
