/*
 * Registers KM_H with the reflection registry, listing no fields or ops.
 */
#include "vehicle/KM_H.h"

#include "platform/reflect/Registry.h"

using pw::KM_H;
PW_REGISTER(KM_H) {}
