/*
 * Registers the marker and hands its base two keys, kBike5 and kBike6.
 */
#include "menu/forlevel10.h"

#include "menu/PrefKeys.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(forlevel10) {}

forlevel10::forlevel10() : UnlockMarker({PrefKeys::kBike5, PrefKeys::kBike6}) {}

}  // namespace pw
