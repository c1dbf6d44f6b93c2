#pragma once
// Engine sample: spawns copies of a template at a point, each one a step further along.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Weak.h"

namespace pw {

class GameObject;

class DemoSpawner : public Component {
public:
    Weak<GameObject> prefab;      // a template
    Weak<GameObject> spawnPoint;  // where copies go; this object when none
    Vec3 step{0, 0, 2};           // added for each further copy
    int32_t spawned = 0;

    void Spawn();
};

}  // namespace pw
