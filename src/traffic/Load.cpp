#include "traffic/Load.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/reflect/Registry.h"
#include "traffic/Traffic.h"

namespace pw {

PW_REGISTER(Load) {
    using C = Load;
    t.field("AICar", &C::AICar)
        .field("AICarPerent", &C::AICarPerent)
        .field("distance", &C::distance)
        .field("target", &C::target)
        .op("getTarget", &C::getTarget)
        .op("Optimizer", &C::Optimizer);
}

void Load::Start() {
    Invoke("getTarget", 1);
    AICar.clear();
    if (GameObject* p = AICarPerent.get())
        for (GameObject* c : p->children()) {
            AICar.emplace_back(c);
            c->setTag("traffic");
        }
}

void Load::getTarget() {
    GameObject* player = world()->findWithTag("Player");
    if (!player) return;
    while (player->parent()) player = player->parent();
    target = player;
    InvokeRepeating("Optimizer", 1, 1);
}

void Load::Optimizer() {
    const GameObject* t = target.get();
    if (!t) return;
    const Vec3 at = t->transform().position();
    for (const auto& weak : AICar) {
        GameObject* car = weak.get();
        if (!car) continue;
        const bool near = glm::length(car->transform().position() - at) < distance;
        if (GameObject* ai = car->findChild("AI")) ai->setActive(near);
        if (Traffic* traffic = car->getComponent<Traffic>()) traffic->setEnabled(near);
    }
}

}  // namespace pw
