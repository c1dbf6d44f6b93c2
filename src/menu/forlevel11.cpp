/*
 * Registers the marker and hands its base one key, kBike7.
 */
#include "menu/forlevel11.h"

#include "menu/PrefKeys.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(forlevel11) {}

forlevel11::forlevel11() : UnlockMarker({PrefKeys::kBike7}) {}

}  // namespace pw
