/*
 * Registers the marker and hands its base one key, kBike2.
 */
#include "menu/forlevel6.h"

#include "menu/PrefKeys.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(forlevel6) {}

forlevel6::forlevel6() : UnlockMarker({PrefKeys::kBike2}) {}

}  // namespace pw
