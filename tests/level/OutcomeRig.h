/*
 * Builds a whole level scene in memory and keeps pointers to its parts, so a test can start the
 * level, pick a control scheme, advance game time and read back what changed. A test first writes
 * the preferences it needs into the world, then calls start(), which creates the scene objects,
 * wires them into the controller, activates the controller's tree and steps one frame. drive() and
 * vehicle() go through the controller pointer, which is null until start() has set it.
 */
#pragma once
// A level controller with everything the level start and outcome touch: two vehicle
// templates built in code, the start point, the chase camera, the dashboard read-outs, the
// music and the outcome texts.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "level/GameControllerScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/kits/motorbike/BikesViews.h"
#include "platform/kits/motorbike/MotorbikeCamera.h"
#include "platform/kits/motorbike/MotorbikeController.h"
#include "platform/kits/motorbike/MotorbikeRider.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "vehicle/BikeGUI.h"
#include "vehicle/LightController.h"

namespace pw::test {

struct OutcomeRig {
    // Each step advances 0.02 s, so run(0.9f) takes 45 steps.
    static constexpr float kFrame = 0.02f;
    World world;
    GameControllerScript* gc = nullptr;
    std::vector<GameObject*> templates;
    // These pointers have no initial value and may be read only after start() has assigned them.
    // The world creates the objects; the rig just keeps their addresses.
    GameObject *instPoint, *camera, *loaded, *fences, *nos, *winning, *musicHolder, *cover, *over, *common;
    std::vector<GameObject*> tracks;
    Text *speed, *gear, *score, *clearScore;
    Image *needle, *bar, *life;
    AudioSource* music = nullptr;
    ClipRef levelClip = std::make_shared<AudioClip>(AudioClip{"level-music", 90});
    ClipRef jingle = std::make_shared<AudioClip>(AudioClip{"win-jingle", 3});

    GameObject* make(const std::string& name, bool active = true) {
        GameObject& o = world.createObject(name);
        o.setActive(active);
        return &o;
    }
    // A motorbike template without physics: the spawn only copies and wires it.
    GameObject* vehicleTemplate(int k, bool trailer) {
        // The number in the name matches the position in truckArray, so a test can tell from the
        // name which entry the "SelectedVehicle" index picked.
        GameObject& root = world.createUnbuilt("Bike" + std::to_string(k));
        root.setTag("Player");
        auto& views = root.addComponent<BikesViews>();
        for (const char* n : {"View1", "View2", "View3"}) world.createUnbuilt(n, &root);
        GameObject& rider = world.createUnbuilt("Rider", &root);
        GameObject& pelvis = world.createUnbuilt("Pelvis", &rider);
        // The lookups need the three view children to exist already, hence the loop above.
        views.View1 = root.findChild("View1");
        views.View2 = root.findChild("View2");
        views.View3 = root.findChild("View3");
        views.Pelvis = &pelvis;
        root.addComponent<MotorbikeController>().inputMode = BikeInputMode::tilt;
        root.addComponent<BikeGUI>();
        root.addComponent<LightController>();
        rider.addComponent<MotorbikeRider>().player = &pelvis;
        // The inner call runs first and hangs Cargo_Box under the bike; the point then goes under
        // the box. That gives the path "Cargo_Box/TrailerShadowPoint" which the shadow test looks
        // up.
        if (trailer) world.createUnbuilt("TrailerShadowPoint", &world.createUnbuilt("Cargo_Box", &root));
        world.makeTemplate(root);
        return &root;
    }
    // Builds the level in `scene` and runs its first frame.
    void start(int scene = 2, bool trailer = false, const std::function<void(GameControllerScript&)>& wire = {}) {
        world.setActiveScene(scene);
        // Call start() once per rig: templates and tracks are appended to, so a second call would
        // keep the first call's entries at the front.
        for (int k = 0; k < 2; ++k) templates.push_back(vehicleTemplate(k, trailer));
        instPoint = make("StartPoint");
        instPoint->transform().setPositionAndRotation({5, 0.3f, 7}, math::fromEuler({0, 45, 0}));
        // Starts inactive, so an active camera after start() shows that a vehicle was spawned.
        camera = make("ChaseCamera", false);
        camera->addComponent<MotorbikeCamera>();
        loaded = make("LoadedScreen");
        fences = make("Fences");
        nos = make("NosPanel", false);
        winning = make("WinningText", false);
        cover = make("RestartCover");
        over = make("GameOverDialogue", false);
        common = make("Controls", false);
        musicHolder = make("MusicList");
        for (int i = 0; i < 3; ++i) tracks.push_back(&world.createObject("Track" + std::to_string(i), musicHolder));
        // With all tracks off beforehand, a test can count the active ones to check the music
        // pick.
        for (GameObject* t : tracks) t->setActive(false);
        speed = &make("Speed")->addComponent<Text>();
        gear = &make("Gear")->addComponent<Text>();
        score = &make("Score")->addComponent<Text>();
        // The dash lets a test tell a score that was written from one left untouched.
        score->text = "-";
        clearScore = &make("CashText")->addComponent<Text>();
        needle = &make("Needle")->addComponent<Image>();
        bar = &make("Bar")->addComponent<Image>();
        life = &make("LifeFill")->addComponent<Image>();

        GameObject& root = world.createUnbuilt("GameController");
        root.setTag("GameController");
        GameObject& musicObj = world.createUnbuilt("Music", &root);
        music = &musicObj.addComponent<AudioSource>();
        music->clip = levelClip;
        music->playOnAwake = false;
        gc = &root.addComponent<GameControllerScript>();
        for (GameObject* t : templates) gc->truckArray.push_back(t);
        gc->instPoint = instPoint;
        gc->cameraObj = camera;
        gc->speed = speed;
        gc->gear = gear;
        gc->needle = needle;
        gc->bar = bar;
        gc->musiclist = {tracks[0], tracks[1], tracks[2]};
        gc->bgMusic = music;
        gc->LoadedScreen = loaded;
        gc->fences = fences;
        gc->gameScoreDisplay = score;
        gc->nospanel = nos;
        gc->lifeBarFill = life;
        gc->backgroundmusicsstop = musicHolder;
        gc->winningSound = jingle;
        gc->winningText = winning;
        gc->levelClearScore = clearScore;
        gc->loadingscreenforrestart = cover;
        gc->gameOverDialogue = over;
        gc->controls = {common};
        gc->waitforrestaret1 = 0.5f;
        gc->bundleID = "com.parkway.ride";
        // Runs after all the default wiring and before activation, so a test can override fields
        // or use the rig's own objects, as the fence test does. The check is needed because
        // calling an empty std::function throws.
        if (wire) wire(*gc);
        world.activateTree(root);
        world.step(kFrame);
    }
    void run(float seconds) {
        // Rounding matters because the float quotient can land just below a whole number, where
        // truncation would drop a step.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) world.step(kFrame);
    }
    void drive(int32_t scheme = GameControllerScript::kButtons) {
        gc->selectControls(scheme);
        world.step(kFrame);
    }
    int32_t pref(std::string_view key) { return world.prefs().getInt(key); }
    // Null when no vehicle was spawned, for example with an index outside truckArray.
    GameObject* vehicle() const { return gc->player.get(); }
};

}  // namespace pw::test
