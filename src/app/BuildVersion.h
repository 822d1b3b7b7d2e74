// The version of this build: the project version, with the git commit it was configured at
// when that was known. Replays carry it, since another build may play the same input
// differently.
#pragma once

#include <string_view>

namespace bonk {

std::string_view BuildVersion();

}  // namespace bonk
