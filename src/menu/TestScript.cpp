/*
 * Registers a component whose Start sets the world's time scale to 1.
 */
#include "menu/TestScript.h"

#include "platform/core/World.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(TestScript) {}

void TestScript::Start() {
    world()->setTimeScale(1);
}

}  // namespace pw
