/*
 * Registers Lockenable on top of LevelHintLock, adding nothing of its own.
 */
#include "menu/Lockenable.h"

#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(Lockenable) {
    t.base<LevelHintLock>();
}

}  // namespace pw
