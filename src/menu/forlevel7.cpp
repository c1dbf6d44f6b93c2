/*
 * Registers the marker and hands its base one key, kBike3.
 */
#include "menu/forlevel7.h"

#include "menu/PrefKeys.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(forlevel7) {}

forlevel7::forlevel7() : UnlockMarker({PrefKeys::kBike3}) {}

}  // namespace pw
