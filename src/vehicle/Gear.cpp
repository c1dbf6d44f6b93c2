/*
 * Registers Gear with the reflection registry, listing no fields or ops.
 */
#include "vehicle/Gear.h"

#include "platform/reflect/Registry.h"

using pw::Gear;
PW_REGISTER(Gear) {}
