/*
 * Clears the level once the tagged vehicle has stayed long enough in the trigger. OnTriggerEnter
 * raises startTimer, Update adds up timer while the flag is set, and OnTriggerExit resets both, so
 * separate visits do not add up. CheckParking runs on its own repeating schedule and reads the
 * same flag to show or hide the parking sign.
 */
#include "objectives/FinalDestination.h"

#include <sstream>

#include "level/BackupGameControllerScript.h"
#include "level/GameControllerScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/Registry.h"
#include "vehicle/LightController.h"

namespace pw {

PW_REGISTER(FinalDestination) {
    using F = FinalDestination;
    t.field("desiredTag", &F::desiredTag)
        .field("reverseParking", &F::reverseParking)
        .field("parkingSign", &F::parkingSign)
        .field("upDownCubes", &F::upDownCubes)
        .field("gameManagerScript", &F::gameManagerScript)
        .field("backupManagerScript", &F::backupManagerScript)
        .field("startTimer", &F::startTimer)
        .field("timer", &F::timer)
        .op("CheckParking", &F::CheckParking);
}

void FinalDestination::Start() {
    timer = 0;
    startTimer = false;
    // The first check comes 10 seconds after the start and then one a second, so the sign can lag
    // behind the vehicle's entry.
    InvokeRepeating("CheckParking", kSignDelay, kSignInterval);
}

void FinalDestination::OnTriggerEnter(Collider& other) {
    if (other.gameObject().tag() != desiredTag) return;
    // Measured against the destination's backward direction: 0 means the vehicle faces exactly
    // opposite to the destination's forward. In reverse parking 30 degrees starts the timer, while
    // 45 or 180 does not.
    const float angle = math::angle(-transform().forward(), other.transform().forward());
    std::ostringstream text;
    text << angle;
    Log::info(text.str(), &gameObject());
    if (!reverseParking) {
        startTimer = true;
        return;
    }
    // Nose first (or across the bay) does not count: the vehicle has to leave and back in.
    if (angle >= kReverseLimit) return;
    startTimer = true;
    // The collider may sit on a child object, so the LightController is looked for on the topmost
    // parent.
    GameObject* root = &other.gameObject();
    while (root->parent()) root = root->parent();
    if (LightController* lights = root->getComponent<LightController>()) lights->playParkSound();
}

void FinalDestination::OnTriggerExit(Collider& other) {
    if (other.gameObject().tag() != desiredTag) return;
    startTimer = false;
    timer = 0;
}

void FinalDestination::Update() {
    if (!startTimer) return;
    timer += world()->deltaTime();
    if (timer < kParkTime) return;
    // With the flag down, a further Update returns at its first line, so the level is cleared only
    // once.
    startTimer = false;
    world()->destroy(gameObject());
    // The backup controller is used only when gameManagerScript is empty.
    if (GameControllerScript* gc = gameManagerScript.get())
        gc->LevelClear();
    else if (BackupGameControllerScript* truck = backupManagerScript.get())
        truck->LevelClear();
    else
        Log::warning("FinalDestination: gameManagerScript is not set; the level cannot clear", &gameObject());
    Log::info("Next Objective", &gameObject());
}

void FinalDestination::CheckParking() {
    if (!startTimer) {
        setActive(parkingSign, false);
        return;
    }
    setActive(parkingSign, true);
    // The cubes are only ever hidden here; the branch above brings none of them back.
    for (const Weak<GameObject>& cube : upDownCubes) setActive(cube, false);
}

}  // namespace pw
