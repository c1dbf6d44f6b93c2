/*
 * Each physics step of contact spends fixed time from a budget and, while some is left, pushes the
 * vehicle that the delayed lookup cached.
 */
#include "objectives/PushPad.h"

#include "objectives/EventZone.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Registry.h"

namespace pw {

void PushPad::Start() { Invoke("FindCar", 1.0f); }

void PushPad::FindCar() { Car = Weak<GameObject>(world()->findWithTag("Player")); }

void PushPad::OnTriggerStay(Collider& other) {
    if (!enteredByPlayer(other)) return;
    // Time is spent before the vehicle is checked, so contact before the lookup has run uses up
    // push as well.
    timer -= world()->fixedDeltaTime();
    if (timer <= 0) return;
    GameObject* car = Car.get();
    if (!car) return;
    // The direction is taken anew each step, so the force turns with the vehicle.
    if (Rigidbody* rb = car->getComponent<Rigidbody>())
        rb->AddForce(car->transform().forward() * static_cast<float>(speed), ForceMode::Force);
}

void PushPad::OnTriggerExit(Collider& other) {
    if (enteredByPlayer(other)) timer = 2.5f;
}

}  // namespace pw

using pw::PushPad;
PW_REGISTER(PushPad) {
    t.field("Car", &PushPad::Car).field("speed", &PushPad::speed).field("timer", &PushPad::timer).op("FindCar", &PushPad::FindCar);
}
