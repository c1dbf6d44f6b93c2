#pragma once
// Marks a dashboard element for the level designer; it has no fields and does nothing (the
// gauges find their elements by tag).
#include "platform/core/Component.h"

namespace pw {

class Needle : public Component {};

}  // namespace pw
