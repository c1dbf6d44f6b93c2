/*
 * Centres the marker on its objective once, then pulses its width: a repeating call flips the
 * direction and FixedUpdate moves counter by one step.
 */
#include "objectives/ObjectiveProjectorScript.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(ObjectiveProjectorScript) {
    using O = ObjectiveProjectorScript;
    t.field("objectiveTransform", &O::objectiveTransform)
        .field("up", &O::up)
        .field("counter", &O::counter)
        .op("changeSize", &O::changeSize);
}

void ObjectiveProjectorScript::Start() {
    if (GameObject* objective = objectiveTransform.get()) {
        const Vec3 o = objective->transform().position();
        // Takes x and z from the objective but keeps the marker's own height.
        transform().setPosition({o.x, transform().position().y, o.z});
    }
    InvokeRepeating("changeSize", kFlipInterval, kFlipInterval);
}

void ObjectiveProjectorScript::changeSize() {
    up = !up;
}

void ObjectiveProjectorScript::FixedUpdate() {
    // At 50 physics steps a second, for example, the width would go from 150 to 250 and back.
    counter += up ? kStep : -kStep;
    transform().setLocalScale({counter, kThickness, counter});
}

}  // namespace pw
