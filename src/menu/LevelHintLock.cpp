/*
 * Switches the overlay off on waking when enough levels are open; otherwise a tap shows the hint
 * and schedules Delay to hide it.
 */
#include "menu/LevelHintLock.h"

#include "menu/PrefKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefStore.h"
#include "platform/reflect/Registry.h"

namespace pw {

template <class T>
void LevelHintLock::describeBase(TypeBuilder<T>& t) {
    t.field("Text", &LevelHintLock::Text)
        .op("Clicked_Fun", &LevelHintLock::Clicked_Fun)
        .op("Delay", &LevelHintLock::Delay);
}
// The template's body is in this file, so other files need this instantiation to link.
template void LevelHintLock::describeBase(TypeBuilder<LevelHintLock>&);

void LevelHintLock::Awake() {
    // Strictly above: with a limit of 22, the overlay stays at 22.
    if (world()->prefs().getInt(PrefKeys::kLevelsClearedAmature) > openAbove_) gameObject().setActive(false);
}

void LevelHintLock::Clicked_Fun() {
    if (GameObject* hint = Text.get()) hint->setActive(true);
    Invoke("Delay", kHintSeconds);
}

void LevelHintLock::Delay() {
    if (GameObject* hint = Text.get()) hint->setActive(false);
}

}  // namespace pw
