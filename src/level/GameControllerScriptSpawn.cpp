// GameControllerScript: the vehicle spawn, its gauges, shadow and chase camera.
#include "camera/FollowScript.h"
#include "level/GameControllerScript.h"
#include "menu/PrefKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/kits/motorbike/BikesViews.h"
#include "platform/kits/motorbike/MotorbikeCamera.h"
#include "platform/kits/motorbike/MotorbikeController.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "vehicle/BikeGUI.h"
#include "level/VehicleSpawn.h"
#include "vehicle/LightController.h"

namespace pw {

// Spawns the vehicle and connects the level's objects to it. When spawnVehicle returns null, the
// method leaves before touching player, the gauges, the shadow or the camera.
void GameControllerScript::instPlayer(int32_t index) {
    GameObject* spawned = spawnVehicle(*this, truckArray, index, instPoint.get());
    if (!spawned) return;
    GameObject& vehicle = *spawned;
    player = &vehicle;
    playerLights = vehicle.getComponent<LightController>();

    // Each component is optional: a vehicle without one still spawns and just goes without that
    // link.
    if (auto* bike = vehicle.getComponent<MotorbikeController>()) bike->boostPrefKey = std::string(PrefKeys::kNOS);
    if (auto* gui = vehicle.getComponent<BikeGUI>()) {
        gui->GearText = gear.get();
        gui->speedText = speed.get();
        gui->tachometerNeedle = needle.get();
        gui->barShiftGUI = bar.get();
    }

    auto* shadow = trailerShadow ? trailerShadow->getComponent<FollowScript>() : nullptr;
    // On a trailer level the shadow follows a point on the cargo box; on other levels its target
    // is cleared, so it follows nothing.
    if (isTrailer) {
        GameObject* point = vehicle.findChild("Cargo_Box/TrailerShadowPoint");
        if (shadow && point)
            shadow->followObject(point, true);
        else
            Log::warning("instPlayer: trailer level without a trailer shadow or Cargo_Box/TrailerShadowPoint",
                         &gameObject());
    } else if (shadow) {
        shadow->followTransform = nullptr;
    }

    setActive(cameraObj, true);
    // Has to come after player is assigned above, because SetCamera takes its target from there.
    SetCamera();
}

void GameControllerScript::SetCamera() {
    GameObject* vehicle = player.get();
    GameObject* cam = cameraObj.get();
    auto* chase = cam ? cam->getComponent<MotorbikeCamera>() : nullptr;
    if (!vehicle || !chase) return;
    chase->target = vehicle;
    const auto* views = vehicle->getComponent<BikesViews>();
    chase->rider = views ? views->Pelvis.get() : nullptr;
    // Cleared first, so a vehicle without BikesViews does not keep the view points of an earlier
    // one.
    chase->views.clear();
    if (views) chase->views = {views->View1, views->View2, views->View3};
}

void GameControllerScript::applyInputMode() {
    const auto mode = inputModeFor(typeOfControl_);
    GameObject* vehicle = player.get();
    if (!mode || !vehicle) return;  // the joystick leaves the template's mode alone
    // The cast carries the number over unchecked, so the values inputModeFor gives must match
    // those of BikeInputMode.
    if (auto* bike = vehicle->getComponent<MotorbikeController>()) bike->inputMode = static_cast<BikeInputMode>(*mode);
}

void GameControllerScript::LoadingScreenOff() {
    setActive(LoadedScreen, false);
}

}  // namespace pw
