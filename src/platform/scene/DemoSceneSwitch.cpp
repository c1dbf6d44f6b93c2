/*
 * Passes the index on to the world's SceneManager, which loads asynchronously; registering Load
 * lets bindings call it by name.
 */
#include "platform/scene/DemoSceneSwitch.h"

#include "platform/core/World.h"
#include "platform/reflect/Registry.h"
#include "platform/scene/SceneManager.h"

namespace pw {

PW_REGISTER(DemoSceneSwitch) {
    t.op("Load", &DemoSceneSwitch::Load);
}

void DemoSceneSwitch::Load(int32_t buildIndex) {
    world()->system<SceneManager>().loadSceneAsync(buildIndex);
}

}  // namespace pw
