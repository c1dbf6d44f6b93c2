#include "traffic/Load.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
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
        Parts& parts = partsOf(static_cast<size_t>(&weak - AICar.data()), *car);
        Traffic* traffic = parts.traffic.get();
        const bool leaving = !near && traffic && traffic->enabled();
        if (traffic) traffic->setEnabled(near);
        // A car halted by its look-ahead keeps standing: its own count down starts it again.
        // Switching its rig back on here made it creep into whatever it had stopped for.
        const bool drive = near && (!traffic || traffic->isCarMoving);
        if (GameObject* ai = parts.ai.get()) ai->setActive(drive);
        if (leaving) settle(*car);
    }
}

// A car going out of range stands where its rig halted it; on the ground it is put to sleep at
// once, out of the physics step, instead of rocking itself still and sleeping 2 s after that
// (a town of far cars kept a slice of them awake for that while). Anything that touches it
// wakes it. One falling or thrown up is left to land (a car driving on the ground reads up to
// half a metre a second up or down as it rocks).
void Load::settle(GameObject& car) {
    constexpr float kLanded = 2;  // m/s of fall or rise
    Rigidbody* body = car.getComponent<Rigidbody>();
    if (body && body->enabled() && !body->isKinematic && std::abs(body->velocity().y) < kLanded) body->Sleep();
}

// A pass over thousands of cars would otherwise search each one's children and components.
Load::Parts& Load::partsOf(size_t index, GameObject& car) {
    if (parts_.size() != AICar.size()) parts_.resize(AICar.size());
    Parts& p = parts_[index];
    const GameObject* ai = p.ai.get();
    const Traffic* traffic = p.traffic.get();
    if (p.car != &car || !ai || ai->removalPending() || ai->parent() != &car || ai->name() != "AI" || !traffic ||
        traffic->removalPending() || &traffic->gameObject() != &car) {
        p.car = &car;
        p.ai = car.findChild("AI");
        p.traffic = car.getComponent<Traffic>();
    }
    return p;
}

}  // namespace pw
