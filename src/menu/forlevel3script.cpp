/*
 * Registers the marker and hands its base a single key, kBike1.
 */
#include "menu/forlevel3script.h"

#include "menu/PrefKeys.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(forlevel3script) {}

forlevel3script::forlevel3script() : UnlockMarker({PrefKeys::kBike1}) {}

}  // namespace pw
