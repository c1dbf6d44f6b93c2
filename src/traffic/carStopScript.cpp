#include "traffic/carStopScript.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/kits/aidriver/AICarDriver.h"
#include "platform/kits/aidriver/AntiRollBar.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(carStopScript) {
    using C = carStopScript;
    t.field("raycastPoint", &C::raycastPoint)
        .field("VelocityScript", &C::VelocityScript)
        .field("WheelRollScript", &C::WheelRollScript)
        .field("temp", &C::temp)
        .field("layerGround", &C::layerGround)
        .field("layerTraffic", &C::layerTraffic)
        .op("Sensor", &C::Sensor);
}

void carStopScript::Start() {
    VelocityScript = gameObject().getComponent<AICarDriver>();
    WheelRollScript = gameObject().getComponent<AntiRollBar>();
    if (AICarDriver* d = VelocityScript.get()) temp = d->engineTorque;
    layerGround = world()->layerFromName("Player");
    layerTraffic = world()->layerFromName("Traffic");
    InvokeRepeating("Sensor", 3, 0.1f);
}

void carStopScript::Sensor() {
    AICarDriver* driver = VelocityScript.get();
    const GameObject* point = raycastPoint.get();
    if (!point) return;
    const Transform& t = point->transform();
    const auto hit = Physics::raycast(*world(), t.position(), t.forward(), kRayLength);
    const int layer = hit && hit->gameObject() ? hit->gameObject()->layer() : -1;
    const bool ahead = layer >= 0 && (layer == layerGround || layer == layerTraffic);
    if (ahead) Log::info("Player", &gameObject());
    if (!driver) return;
    driver->brakePower = ahead ? kBrake : 0;
    driver->engineTorque = ahead ? 0 : temp;
}

void carStopScript::OnCollisionEnter(const Collision& c) {
    const GameObject* other = c.gameObject();
    if (!other || !other->compareTag("Player")) return;
    // For good: nothing turns them back on, and the sensor's writes no longer matter.
    if (AICarDriver* d = VelocityScript.get()) d->setEnabled(false);
    if (AntiRollBar* a = WheelRollScript.get()) a->setEnabled(false);
}

}  // namespace pw
