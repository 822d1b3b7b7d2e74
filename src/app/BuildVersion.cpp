/*
 * Returns the version text the BONK_BUILD_VERSION macro supplies at compile time.
 */
#include "app/BuildVersion.h"

namespace bonk {

std::string_view BuildVersion() {
  return BONK_BUILD_VERSION;
}

}  // namespace bonk
