#include "platform/kits/motorbike/MotorbikeRider.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/kits/motorbike/CrashAllowance.h"
#include "platform/kits/motorbike/MotorbikeController.h"
#include "platform/kits/motorbike/RiderCrashCounter.h"
#include "platform/kits/motorbike/VehicleResetter.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(MotorbikeRider) {
    using R = MotorbikeRider;
    t.field("attached", &R::attached)
        .field("RestTime", &R::RestTime)
        .field("timer", &R::timer)
        .field("gameController", &R::gameController)
        .field("resetScript", &R::resetScript)
        .field("crashSound", &R::crashSound)
        .field("player", &R::player)
        .field("eventPoint", &R::eventPoint)
        .field("controller", &R::controller)
        .op("detach", &R::detach)
        .op("reattach", &R::reattach);
}

namespace {
// The first live component of the scene that implements I, as a component.
template <class I>
Component* firstImplementing(const World& world) {
    return dynamic_cast<Component*>(world.findObjectOfType<I>());
}
}  // namespace

int32_t MotorbikeRider::crashesCount(World& world) {
    return world.system<RiderCrashCounter>().count;
}

void MotorbikeRider::setCrashesCount(World& world, int32_t count) {
    world.system<RiderCrashCounter>().count = count;
}

void MotorbikeRider::Awake() {
    setCrashesCount(*world(), 0);
    if (!gameController) gameController = firstImplementing<CrashAllowance>(*world());
    if (!resetScript) resetScript = firstImplementing<VehicleResetter>(*world());
    if (!controller) controller = gameObject().getComponentInParent<MotorbikeController>();
    if (GameObject* body = player.get()) {
        seatPosition_ = body->transform().localPosition();
        seatRotation_ = body->transform().localRotation();
    }
}

void MotorbikeRider::detach() {
    if (!attached) return;
    attached = false;
    if (AudioSource* sound = crashSound.get(); sound && sound->isActiveAndEnabled()) sound->Play();
}

void MotorbikeRider::reattach() {
    if (GameObject* body = player.get()) {
        body->transform().setLocalPosition(seatPosition_);
        body->transform().setLocalRotation(seatRotation_);
    }
    attached = true;
}

std::optional<int32_t> MotorbikeRider::crashesThreshold() const {
    if (const auto* allowance = dynamic_cast<const CrashAllowance*>(gameController.get()))
        return allowance->crashAllowance();
    return std::nullopt;
}

bool MotorbikeRider::requestReset() const {
    auto* resetter = dynamic_cast<VehicleResetter*>(resetScript.get());
    if (!resetter) return false;
    resetter->resetVehicle();
    return true;
}

}  // namespace pw
