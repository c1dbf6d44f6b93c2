/*
 * Registers the component with LevelHintLock as its reflected base; the behaviour is inherited.
 */
#include "menu/TextEnable.h"

#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(TextEnable) {
    t.base<LevelHintLock>();
}

}  // namespace pw
