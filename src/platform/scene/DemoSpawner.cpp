/*
 * Instantiates the template at the spawn point with that point's rotation, and counts copies to
 * space them out; without a template it warns and leaves the count alone.
 */
#include "platform/scene/DemoSpawner.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(DemoSpawner) {
    t.field("prefab", &DemoSpawner::prefab)
        .field("spawnPoint", &DemoSpawner::spawnPoint)
        .field("step", &DemoSpawner::step)
        .field("spawned", &DemoSpawner::spawned)
        .op("Spawn", &DemoSpawner::Spawn);
}

void DemoSpawner::Spawn() {
    GameObject* source = prefab.get();
    if (!source) {
        Log::warning("DemoSpawner: no prefab to spawn", &gameObject());
        return;
    }
    const GameObject* at = spawnPoint ? spawnPoint.get() : &gameObject();
    // The first copy lands on the point itself; with step (0, 0, 2) and spawned 3, the next is 6
    // further along z.
    const Vec3 position = at->transform().position() + step * float(spawned);
    world()->instantiate(*source, position, at->transform().rotation());
    ++spawned;
}

}  // namespace pw
