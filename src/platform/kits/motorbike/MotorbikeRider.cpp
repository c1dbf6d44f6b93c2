/*
 * Throws the rider off when a probe meets an obstacle at speed, lets the body lie for RestTime,
 * then seats it again and either spends one crash of the allowance or reports it used up. Update
 * runs the whole cycle: probeHits leads to detach and goLimp, and once timer is back at 0 reattach
 * undoes both through sitUp. The bike's crash flag carries the state from the hit to that
 * settling. Awake has to run with the body still seated, because the pose it records is the one
 * reattach restores.
 */
#include "platform/kits/motorbike/MotorbikeRider.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/kits/motorbike/CrashAllowance.h"
#include "platform/kits/motorbike/MotorbikeController.h"
#include "platform/kits/motorbike/RiderCrashCounter.h"
#include "platform/kits/motorbike/VehicleResetter.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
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
        seat_ = body->parent();
        seatPosition_ = body->transform().localPosition();
        seatRotation_ = body->transform().localRotation();
    }
}

void MotorbikeRider::Update() {
    // The exact tests against 0 here and below rely on moveTowards stopping at its target rather
    // than passing it.
    if (timer != 0) timer = math::moveTowards(timer, 0.0f, world()->deltaTime());

    MotorbikeController* bike = controller.get();
    if (bike && bike->speed > kCrashSpeed && probeHits()) {
        const bool begins = !bike->crash;
        if (attached) detach();
        goLimp();
        bike->crash = true;
        // Another hit while the rider lies starts the rest again, but onCrash stays quiet because
        // the crash flag was already set. With RestTime 0 the crash is settled in this same frame.
        timer = RestTime;
        if (begins) onCrash.emit();
    }

    if (timer != 0) return;
    reattach();
    if (!bike || !bike->crash) return;
    // Without a level controller there is no allowance to spend.
    if (MotorbikeRider::crashesCount(*world()) < crashesThreshold().value_or(0)) {
        // With an allowance of 2, the counts 0 and 1 lead here; the third crash finds 2 < 2 false
        // and takes the else branch.
        Log::info(" ------------------------ Reset ------------------ ", &gameObject());
        requestReset();
        bike->crash = false;
        spentTold_ = false;
        setCrashesCount(*world(), crashesCount(*world()) + 1);
    } else {
        // The flag stays set, so this repeats every frame; the level decides, told once.
        Log::info(" ------------------------ gameOver ------------------ ", &gameObject());
        if (spentTold_) return;
        spentTold_ = true;
        if (auto* allowance = dynamic_cast<CrashAllowance*>(gameController.get())) allowance->crashAllowanceSpent();
    }
}

bool MotorbikeRider::probeHits() const {
    const GameObject* from = eventPoint.get();
    if (!from) return false;
    const MotorbikeController* bike = controller.get();
    const Transform& t = from->transform();
    // A drop of 0.25 per unit forward points the probe about 14 degrees below the forward axis.
    Vec3 dir = bike && !bike->grounded ? t.transformDirection(kAirborneProbe) : t.forward();
    if (glm::length(dir) < 1e-6f) return false;
    dir = glm::normalize(dir);
    const GameObject* own = bike ? &bike->gameObject() : &gameObject();
    // Compared separately below because a limp body has been unparented and is no longer a
    // descendant of the bike.
    const GameObject* body = player.get();
    // Trigger volumes (zones, checkpoints) and the bike's own parts are no wall: look past them.
    Vec3 origin = t.position();
    // At speed the bike covers more than the probe between two frames: reach as far as it
    // goes in one, or a barrier met head-on is inside the bike before the probe sees it.
    const Rigidbody* rb = bike ? bike->body() : nullptr;
    // At 60 units/s and a 0.02 s frame travel is 1.2, so the probe reaches 2.2 units.
    const float travel = rb ? glm::length(rb->velocity()) * world()->deltaTime() : 0.0f;
    float left = kProbeLength + (std::isfinite(travel) ? travel : 0.0f);
    // Each pass settles the answer or steps past one ignored collider. After eight ignored hits
    // the way counts as clear.
    for (int i = 0; i < 8 && left > 0; ++i) {
        const auto hit = Physics::raycast(*world(), origin, dir, left);
        if (!hit) return false;
        const Collider* c = hit->collider.get();
        const GameObject* o = hit->gameObject();
        const bool ours = o && (o->isDescendantOf(*own) || (body && (o == body || o->isDescendantOf(*body))));
        if (c && !c->isTrigger && !ours) return true;
        constexpr float kStepPast = 1e-3f;
        // Starting just beyond the hit point keeps the next ray from reporting the same surface
        // again.
        origin = hit->point + dir * kStepPast;
        left -= hit->distance + kStepPast;
    }
    return false;
}

// Update calls this on every frame with a hit; limp_ stops a repeat from giving the fallen body
// the bike's velocity again.
void MotorbikeRider::goLimp() {
    GameObject* body = player.get();
    if (!body || limp_) return;
    limp_ = true;
    const MotorbikeController* bike = controller.get();
    const Rigidbody* bikeBody = bike ? bike->body() : nullptr;
    // Taken while the body is still in its seat, and applied only after its Rigidbody has been
    // enabled.
    const Vec3 carried = bikeBody ? bikeBody->pointVelocity(body->transform().position()) : Vec3{0, 0, 0};
    // Off the bike the body falls on its own, from the pose it had in the seat.
    body->setParent(nullptr, true);
    for (Rigidbody* rb : body->getComponents<Rigidbody>()) rb->setEnabled(true);
    for (Collider* c : body->getComponentsInChildren<Collider>(true)) c->setEnabled(true);
    if (auto* rb = body->getComponent<Rigidbody>()) rb->setVelocity(carried);
}

void MotorbikeRider::sitUp() {
    GameObject* body = player.get();
    if (!body || !limp_) return;
    limp_ = false;
    // Physics goes off before the body returns below the bike, the reverse of goLimp. The local
    // pose is not restored here; reattach writes it straight afterwards.
    for (Collider* c : body->getComponentsInChildren<Collider>(true)) c->setEnabled(false);
    for (Rigidbody* rb : body->getComponents<Rigidbody>()) rb->setEnabled(false);
    body->setParent(seat_.get(), false);
}

void MotorbikeRider::OnDestroy() {
    // A body lying on the road is no longer below the bike: it goes with it.
    if (limp_)
        if (GameObject* body = player.get()) world()->destroy(*body);
}

// The early return makes the sound play once per fall, however often this is called.
void MotorbikeRider::detach() {
    if (!attached) return;
    attached = false;
    if (AudioSource* sound = crashSound.get(); sound && sound->isActiveAndEnabled()) sound->Play();
}

void MotorbikeRider::reattach() {
    sitUp();
    if (GameObject* body = player.get()) {
        body->transform().setLocalPosition(seatPosition_);
        body->transform().setLocalRotation(seatRotation_);
    }
    attached = true;
}

// Empty both when gameController is gone and when it does not implement CrashAllowance.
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
