/*
 * Registers the marker and hands its base one key, kBike4.
 */
#include "menu/forlevel9.h"

#include "menu/PrefKeys.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(forlevel9) {}

forlevel9::forlevel9() : UnlockMarker({PrefKeys::kBike4}) {}

}  // namespace pw
