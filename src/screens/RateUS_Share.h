// The rate-and-share panel, shown after the 8th and the 16th won level. Its stars and
// buttons join with the UI toolkit.
#pragma once

#include "platform/core/Component.h"

namespace bonk {

class RateUS_Share : public Component {};

}  // namespace bonk
