#include "traffic/BrakeZone.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/kits/aidriver/AICarDriver.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(BrakeZone) {
    using C = BrakeZone;
    t.field("AICar", &C::AICar).field("brakingPower", &C::brakingPower).field("enginePower", &C::enginePower);
}

namespace {
AICarDriver* driverOf(const Weak<GameObject>& car) {
    GameObject* o = car.get();
    return o ? o->getComponentInChildren<AICarDriver>(true) : nullptr;
}
}  // namespace

void BrakeZone::Start() {
    AICar = world()->findWithTag("AI");
}

void BrakeZone::OnTriggerEnter(Collider&) {
    if (AICarDriver* d = driverOf(AICar)) {
        d->brakePower = brakingPower;
        d->engineTorque = enginePower;
    }
}

void BrakeZone::OnTriggerExit(Collider&) {
    // The full torque the driver woke with, at once: a single blend step from enginePower would
    // leave the car crawling out of the zone at a twentieth of its power.
    if (AICarDriver* d = driverOf(AICar)) {
        d->brakePower = 0;
        d->engineTorque = d->rememberedTorque();
    }
}

}  // namespace pw
