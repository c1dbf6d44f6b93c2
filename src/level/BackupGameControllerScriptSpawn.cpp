// BackupGameControllerScript: the vehicle spawn with its shadows, the music, and the light and
// sound buttons of the driving screen.
#include "camera/FollowScript.h"
#include "level/BackupGameControllerScript.h"
#include "menu/PrefKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/kits/car/CarController.h"
#include "platform/prefs/PrefStore.h"
#include "level/VehicleSpawn.h"
#include "vehicle/LightController.h"

namespace pw {

// Spawns the chosen vehicle and ties the level to it: lights, on-screen pedals, shadows and
// camera. If the spawn gives nothing, it returns early, so `player` is not set and the camera
// object is not switched on here.
void BackupGameControllerScript::instPlayer(int32_t index) {
    GameObject* spawned = spawnVehicle(*this, truckArray, index, instPoint.get());
    if (!spawned) return;
    GameObject& vehicle = *spawned;
    player = &vehicle;
    // Looked up on the vehicle object itself, whereas the car kit below may also sit on a child.
    playerLights = vehicle.getComponent<LightController>();
    if (auto* kit = vehicle.getComponentInChildren<CarController>()) {
        // Each control is handed over only if the level names one; otherwise the truck keeps the
        // reference it came with.
        if (kitGasPedal) kit->gasPedal = kitGasPedal;
        if (kitBrakePedal) kit->brakePedal = kitBrakePedal;
        if (kitSteeringWheel) kit->steeringWheel = kitSteeringWheel;
    }

    // A level may leave the shadow out; a vehicle without the follow point only gets a warning.
    if (auto* own = shadow ? shadow->getComponent<FollowScript>() : nullptr) {
        if (GameObject* point = vehicle.findChild("ShadowFollowPoint"))
            own->followObject(point, false);
        else
            Log::warning("instPlayer: the vehicle has no ShadowFollowPoint for its shadow", &gameObject());
    }
    // Fetched in levels without a trailer too, because there its follow target has to be cleared.
    auto* towed = trailerShadow ? trailerShadow->getComponent<FollowScript>() : nullptr;
    if (isTrailer) {
        // The point is found by path, so renaming Cargo_Box or its child in the vehicle template
        // leaves the trailer shadow without a target.
        GameObject* point = vehicle.findChild("Cargo_Box/TrailerShadowPoint");
        if (towed && point) {
            towed->followObject(point, true);
            Log::info("trailerAttached", &gameObject());
        } else {
            Log::warning("instPlayer: trailer level without a trailer shadow or Cargo_Box/TrailerShadowPoint",
                         &gameObject());
        }
    } else if (towed) {
        towed->followTransform = nullptr;
    }
    // Switched on last, when the vehicle and its shadows are set up.
    setActive(cameraObj, true);
}

void BackupGameControllerScript::PlayMusic() {
    // Checked again here, as the call comes 2 s after the engine start; any value but 0 means
    // music off.
    if (world()->prefs().getInt(PrefKeys::kMusic) != 0) return;
    if (AudioSource* music = bgMusic.get()) {
        music->clip = tempClip_;
        // The instructions were played with looping off, but the level music has to repeat.
        music->loop = true;
        music->Play();
    }
}

// ---- driving-screen buttons; they do nothing until a vehicle with lights is spawned

void BackupGameControllerScript::leftInd() {
    if (LightController* l = playerLights.get()) l->leftIndOn();
}
void BackupGameControllerScript::rightInd() {
    if (LightController* l = playerLights.get()) l->rightIndOn();
}
void BackupGameControllerScript::doubleInd() {
    if (LightController* l = playerLights.get()) l->doubleIndicators();
}
void BackupGameControllerScript::frontLights() {
    if (LightController* l = playerLights.get()) l->frontLightsToggle();
}

void BackupGameControllerScript::playSound(int32_t soundToPlay) {
    // The range check comes first, so the default branch below can only mean 4, the radio chatter.
    if (soundToPlay < 0 || soundToPlay > 4) {
        Log::info("Wrong entry in playSound", &gameObject());
        return;
    }
    LightController* lights = playerLights.get();
    if (!lights) return;
    switch (soundToPlay) {
        case 0:
            lights->playReverseSound();
            break;
        case 1:
            lights->playBrakeSound();
            break;
        case 2:
            lights->playWiperSound();
            break;
        case 3:
            lights->playHornSound();
            break;
        default:
            lights->playRadioChatter();
            break;
    }
}

}  // namespace pw
