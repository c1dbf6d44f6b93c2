/*
 * Registers Bar with no fields or ops of its own.
 */
#include "vehicle/Bar.h"

#include "platform/reflect/Registry.h"

using pw::Bar;
PW_REGISTER(Bar) {}
