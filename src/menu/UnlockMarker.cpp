/*
 * Writes 1 under each preference key given at construction whenever the component is enabled.
 */
#include "menu/UnlockMarker.h"

#include "platform/core/World.h"
#include "platform/prefs/PrefStore.h"

namespace pw {

void UnlockMarker::OnEnable() {
    for (std::string_view key : keys_) world()->prefs().setInt(key, 1);
}

}  // namespace pw
