/*
 * Registers Needle with the reflection registry, listing no fields or ops.
 */
#include "vehicle/Needle.h"

#include "platform/reflect/Registry.h"

using pw::Needle;
PW_REGISTER(Needle) {}
