/*
 * Hands the scene over to a cut-scene when the player vehicle enters. Start hides what only the
 * cut-scene needs; the trigger handler then changes the panels, the vehicle's body and parent, the
 * animator and the stored flags at once, and leaves the camera swap to a coroutine. Nothing here
 * undoes these changes.
 */
#include "objectives/cutsceneandstopingplayerscript.h"

#include "menu/PrefKeys.h"
#include "objectives/EventZone.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/kits/car/CarCameraManager.h"
#include "platform/kits/motorbike/MotorbikeCamera.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PrefStore.h"
#include "platform/reflect/Registry.h"

namespace pw {

void cutsceneandstopingplayerscript::Start() {
    setActive(cutscenecamera, false);
    setActive(sidepanel, false);
}

void cutsceneandstopingplayerscript::OnTriggerEnter(Collider& other) {
    if (!enteredByPlayer(other)) return;
    setActive(c1, false);
    setActive(c3, false);
    setActive(sidepanel, true);

    // The vehicle is the object that carries the body of the tagged collider (the root).
    Rigidbody* body = other.attachedRigidbody();
    // Without a body the collider's own object stands in, so the parenting below still has
    // something to attach.
    GameObject& vehicle = body ? body->gameObject() : other.gameObject();
    if (body) {
        // The mass makes outside forces count for less: a force of 5000 now gives an acceleration
        // of 1. The drag damps whatever speed is left.
        body->mass = 5000;
        body->drag = 7;
    } else {
        Log::warning("cutsceneandstopingplayerscript: the player vehicle has no rigid body", &gameObject());
    }
    // As a child, the vehicle is carried along by the helicopter's own movement.
    if (GameObject* heli = parenthelicopter.get()) vehicle.setParent(heli, true);

    // The routine waits before its first change, so the animator and the flags below are set well
    // ahead of the camera swap.
    StartCoroutine(switchCameras());
    if (Animator* a = anim.get()) a->SetBool("anim2", true);
    Log::info("working");

    PrefStore& prefs = world()->prefs();
    // The three schemes are tested separately, so each one stored as 1 gets its mark, and a mark
    // is not cleared when its scheme is off.
    if (prefs.getInt(PrefKeys::kJoystick) == 1) {
        Log::info("working1111111111111111111111111111");
        prefs.setInt(PrefKeys::kOneTimeJoystick, 1);
    }
    if (prefs.getInt(PrefKeys::kButtons) == 1) {
        Log::info("working2222222222222222222222222");
        prefs.setInt(PrefKeys::kOneTimeButtons, 1);
    }
    if (prefs.getInt(PrefKeys::kTilt) == 1) {
        Log::info("working3333333333333333333333333");
        prefs.setInt(PrefKeys::kOneTimeTilt, 1);
    }
}

Routine cutsceneandstopingplayerscript::switchCameras() {
    co_await WaitSeconds(1.5f);
    // No wait separates this from the disabling below, so both happen in the same resume of the
    // routine.
    setActive(cutscenecamera, true);
    // The player camera is the chase camera of whichever kit the level uses.
    if (GameObject* cam = playercamera.get()) {
        // Only the chase component is disabled; the camera object stays active but is no longer
        // steered by it.
        if (auto* c = cam->getComponent<MotorbikeCamera>()) c->setEnabled(false);
        if (auto* c = cam->getComponent<CarCameraManager>()) c->setEnabled(false);
    }
}

}  // namespace pw

using pw::cutsceneandstopingplayerscript;
PW_REGISTER(cutsceneandstopingplayerscript) {
    using T = cutsceneandstopingplayerscript;
    t.field("cutscenecamera", &T::cutscenecamera)
        .field("playercamera", &T::playercamera)
        .field("anim", &T::anim)
        .field("c1", &T::c1)
        .field("c3", &T::c3)
        .field("parenthelicopter", &T::parenthelicopter)
        .field("sidepanel", &T::sidepanel);
}
