#include "objectives/CameraShake.h"

#include "menu/PrefKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/kits/motorbike/MotorbikeRider.h"
#include "platform/prefs/PrefStore.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(CameraShake) {
    t.field("scoreDeduction", &CameraShake::scoreDeduction)
        .field("Shaking", &CameraShake::Shaking)
        .field("riderCrashes", &CameraShake::riderCrashes)
        .op("DoShake", &CameraShake::DoShake)
        .op("scoreDeductionoff", &CameraShake::scoreDeductionoff);
}

namespace {
// Never off by more than the float error of fifteen decay steps: the shake lasts 15 frames.
constexpr float kShakeEnd = 1e-5f;

Vec3 insideUnitSphere(Random& r) {
    while (true) {
        const Vec3 p(r.range(-1.0f, 1.0f), r.range(-1.0f, 1.0f), r.range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}
}  // namespace

void CameraShake::DoShake() {
    ++shakes_;
    PrefStore& prefs = world()->prefs();
    if (prefs.getInt(PrefKeys::kMode) == 0) {
        setActive(scoreDeduction, true);
        popupMoving_ = true;
    }
    // A score below the penalty is left alone: it never goes negative.
    if (const int32_t score = prefs.getInt(PrefKeys::kScore); score >= kPenalty)
        prefs.setInt(PrefKeys::kScore, score - kPenalty);
    originPosition_ = transform().position();
    originRotation_ = transform().rotation();
    intensity_ = kIntensity;
    decay_ = kDecay;
    Shaking = true;
}

void CameraShake::watchRider() {
    if (!riderCrashes || rider_ || world()->time() < nextLook_) return;
    // The bike is spawned by the level start; a level driven by car or truck has no rider, and
    // a look a second is enough for that.
    nextLook_ = world()->time() + kLookInterval;
    MotorbikeRider* rider = world()->findObjectOfType<MotorbikeRider>();
    if (!rider) return;
    rider_ = rider;
    const Weak<CameraShake> self = this;
    crashHandler_ = rider->onCrash.subscribe([self] {
        if (CameraShake* shake = self.get()) shake->riderCrashed();
    });
}

void CameraShake::riderCrashed() {
    if (!riderCrashes) return;
    crashPending_ = true;
    crashAt_ = world()->time();
    shakesAtCrash_ = shakes_;
}

void CameraShake::OnDestroy() {
    if (MotorbikeRider* rider = rider_.get()) rider->onCrash.unsubscribe(crashHandler_);
}

void CameraShake::Update() {
    watchRider();
    if (crashPending_ && world()->time() >= crashAt_ + kContactWindow) {
        crashPending_ = false;
        if (shakes_ == shakesAtCrash_) DoShake();
    }
    if (popupMoving_)
        if (GameObject* popup = scoreDeduction.get()) {
            Transform& p = popup->transform();
            p.setPosition(p.position() + p.up() * (kPopupSpeed * world()->deltaTime()));
        }
    if (intensity_ > kShakeEnd) {
        Random& r = world()->random();
        transform().setPosition(originPosition_ + insideUnitSphere(r) * intensity_);
        const float k = 0.2f;
        Quat q = originRotation_;
        q.x += k * r.range(-intensity_, intensity_);
        q.y += k * r.range(-intensity_, intensity_);
        q.z += k * r.range(-intensity_, intensity_);
        q.w += k * r.range(-intensity_, intensity_);
        // The jittered components no longer make a rotation until normalised.
        transform().setRotation(glm::normalize(q));
        intensity_ -= decay_;
    } else if (Shaking) {
        Invoke("scoreDeductionoff", kPopupLinger);
        Shaking = false;
    }
}

void CameraShake::scoreDeductionoff() {
    if (GameObject* popup = scoreDeduction.get()) {
        Transform& p = popup->transform();
        p.setPosition(p.position() - p.up() * kPopupSpeed);
    }
    setActive(scoreDeduction, false);
    popupMoving_ = false;
}

}  // namespace pw
