/*
 * Turns the boost button and Left Shift into one decision per frame, drains or refills nospoints
 * to match, and pushes the body from the physics step. nosOn and nosOff set nitroboost and engine;
 * Update reads them and leaves its decision in applyforce, which FixedUpdate reads. A physics step
 * therefore follows the decision of the last frame that ran Update.
 */
#include "vehicle/nossystem.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/Image.h"

namespace pw {

PW_REGISTER(nossystem) {
    using N = nossystem;
    t.field("nospoints", &N::nospoints)
        .field("maxnospoints", &N::maxnospoints)
        .field("nosfillrate", &N::nosfillrate)
        .field("nosuserate", &N::nosuserate)
        .field("nitroboost", &N::nitroboost)
        .field("engine", &N::engine)
        .field("nitropower", &N::nitropower)
        .field("applyforce", &N::applyforce)
        .field("car", &N::car)
        .field("NosRegenarationRate", &N::NosRegenarationRate)
        .field("nosUI", &N::nosUI)
        .field("Lnitro", &N::Lnitro)
        .field("aud", &N::aud)
        .op("nosOn", &N::nosOn)
        .op("nosOff", &N::nosOff);
}

void nossystem::Start() {
    // Replaces whatever the car field held. Without a Rigidbody on this object FixedUpdate finds
    // nothing to push, while points still drain.
    car = gameObject().getComponent<Rigidbody>();
}

void nossystem::nosOn() {
    nitroboost = true;
    engine = true;
    if (AudioSource* a = aud.get()) a->Play();
}

void nossystem::nosOff() {
    nitroboost = false;
    engine = false;
    if (AudioSource* a = aud.get()) a->Stop();
}

void nossystem::Update() {
    const Input& in = world()->input();
    const float dt = world()->deltaTime();
    bool boosting;
    // The order matters at exactly 1 point: with Shift held this branch still boosts, otherwise
    // the next one ends the boost.
    if (in.getKey(Key::LeftShift) && nospoints >= 1 && engine) {
        nitroboost = true;
        boosting = true;
    } else if (in.getKeyUp(Key::LeftShift) || nospoints <= 1 || !engine) {
        nitroboost = false;
        boosting = false;
    } else {
        boosting = nitroboost;  // the button path: nosOn set it
    }

    if (boosting) {
        applyforce = true;
        // At 30 points per second a frame of 0.02 s takes 0.6 points.
        nospoints = std::clamp(nospoints - nosuserate * dt, 0.0f, 100.0f);
        setActive(Lnitro, true);
        if (Image* ui = nosUI.get()) ui->setFillAmount(nospoints / kFillScale);
    } else {
        setActive(Lnitro, false);
        applyforce = false;
    }

    // Per frame, not per second; the divisor is nearly NosRegenarationRate. With a rate of 0 it
    // is 0 in a frame without game time (paused): that frame adds no infinite points.
    if (!nitroboost && nospoints <= maxnospoints) {
        // With a rate of 1 and dt 0.02 the divisor is 1.0006, so the frame adds about 0.03 + 0.05
        // = 0.08 points. The limit is tested before adding, so the sum can end above maxnospoints.
        const float divisor = std::clamp(NosRegenarationRate + nosfillrate * dt, 0.0f, 100.0f);
        nospoints += nosfillrate + (divisor > 0 ? 0.05f / divisor : 0.0f);
        if (Image* ui = nosUI.get()) ui->setFillAmount(nospoints / kFillScale);
    }
}

void nossystem::FixedUpdate() {
    if (!applyforce) return;
    if (Rigidbody* body = car.get()) body->AddForce(transform().forward() * nitropower, ForceMode::Force);
}

}  // namespace pw
