/*
 * Runs a truck level as a state machine: objective, control choice, engine start, driving, then a
 * pause, an outcome or a scene change. Start sets the clock and spawns the vehicle; from there
 * buttons, delayed calls and the Escape key move currentState on. The three steps to driving each
 * accept only the state before them, so they run in order and once per level. The clock counts
 * down only in isGamePlay, and Update turns the time left into the text and bonus that the dialogs
 * and the pay use. The PrefStore holds the cash and the settings.
 */
#include "level/BackupGameControllerScript.h"

#include "menu/BuildIndex.h"
#include "menu/PrefKeys.h"
#include "menu/SceneLoading.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/kits/car/CarCameraManager.h"
#include "platform/kits/car/CarController.h"
#include "platform/prefs/PrefStore.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/Text.h"
#include "vehicle/LightController.h"

namespace pw {

// Names and numbers mirror the BackupGameState enum; a state added or renumbered there has to be
// changed here too.
PW_REGISTER_ENUM(BackupGameState, {{"isObjective", 0},
                                   {"isControlSelection", 1},
                                   {"isWaitForStart", 2},
                                   {"isGamePlay", 3},
                                   {"isPause", 4},
                                   {"isLevelClear", 5},
                                   {"isGameOver", 6},
                                   {"isLoading", 7}});

// The names passed to Invoke and InvokeRepeating, such as "UpdateTime" and "PlayMusic", are also
// op names here, so a rename has to cover both places.
PW_REGISTER(BackupGameControllerScript) {
    using B = BackupGameControllerScript;
    t.field("currentState", &B::currentState)
        .field("presentLevelTimer", &B::presentLevelTimer)
        .field("levelTime", &B::levelTime)
        .field("gameScore", &B::gameScore)
        .field("posx", &B::posx)
        .field("truckArray", &B::truckArray)
        .field("instPoint", &B::instPoint)
        .field("isTrailer", &B::isTrailer)
        .field("trailerShadow", &B::trailerShadow)
        .field("shadow", &B::shadow)
        .field("cameraObj", &B::cameraObj)
        .field("cutSceneSubsTime", &B::cutSceneSubsTime)
        .field("bgMusic", &B::bgMusic)
        .field("instructions", &B::instructions)
        .field("fences", &B::fences)
        .field("player", &B::player)
        .field("playerLights", &B::playerLights)
        .field("objectiveElements", &B::objectiveElements)
        .field("controlDialogue", &B::controlDialogue)
        .field("pauseDialogue", &B::pauseDialogue)
        .field("levelClearDialogue", &B::levelClearDialogue)
        .field("gameOverDialogue", &B::gameOverDialogue)
        .field("controls", &B::controls)
        .field("engineButton", &B::engineButton)
        .field("buttonControls", &B::buttonControls)
        .field("wheelControls", &B::wheelControls)
        .field("tiltControls", &B::tiltControls)
        .field("nextLevelButton", &B::nextLevelButton)
        .field("kitGasPedal", &B::kitGasPedal)
        .field("kitBrakePedal", &B::kitBrakePedal)
        .field("kitSteeringWheel", &B::kitSteeringWheel)
        .field("sameLevelButton", &B::sameLevelButton)
        .field("gameTime", &B::gameTime)
        .field("gameScoreDisplay", &B::gameScoreDisplay)
        .field("pauseGameTime", &B::pauseGameTime)
        .field("pauseScore", &B::pauseScore)
        .field("levelClearTime", &B::levelClearTime)
        .field("levelClearScore", &B::levelClearScore)
        .field("gameOverTime", &B::gameOverTime)
        .field("gameOverScore", &B::gameOverScore)
        .field("winningText", &B::winningText)
        .field("winningSound", &B::winningSound)
        .field("counter", &B::counter)
        .field("loadingBG", &B::loadingBG)
        .field("truck", &B::truck)
        .field("blackBG", &B::blackBG)
        .field("blueBG", &B::blueBG)
        .op("skipCutScene", &B::skipCutScene)
        .op("selectControls", &B::selectControls)
        .op("toggleEngine", &B::toggleEngine)
        .op("pauseGame", &B::pauseGame)
        .op("pauseElements", &B::pauseElements)
        .op("levelClearMenu", &B::levelClearMenu)
        .op("gameOverMenu", &B::gameOverMenu)
        .op("leftInd", &B::leftInd)
        .op("rightInd", &B::rightInd)
        .op("doubleInd", &B::doubleInd)
        .op("frontLights", &B::frontLights)
        .op("playSound", &B::playSound)
        .op("controlSelectionFunction", &B::controlSelectionFunction)
        .op("switchToPlayMode", &B::switchToPlayMode)
        .op("instPlayer", &B::instPlayer)
        .op("PlayMusic", &B::PlayMusic)
        .op("UpdateTime", &B::UpdateTime)
        .op("LevelClear", &B::LevelClear)
        .op("clearScreen", &B::clearScreen)
        .op("gameOver", &B::gameOver)
        .op("showProgress", &B::showProgress);
}

void BackupGameControllerScript::showAll(const std::vector<Weak<GameObject>>& objects, bool on) {
    for (const auto& o : objects) setActive(o, on);
}

// Scheme 1 shows the wheel and hides the buttons and the tilt source; an id such as 7 counts as
// buttons. With `on` false all three lists are hidden.
void BackupGameControllerScript::showSteering(bool on) {
    // Any id but the wheel and tilt drives as the buttons do (applyScheme), and shows them.
    const int32_t scheme = typeOfControl_ == kSteeringWheel || typeOfControl_ == kTilt ? typeOfControl_ : kButtons;
    showAll(buttonControls, on && scheme == kButtons);
    showAll(wheelControls, on && scheme == kSteeringWheel);
    showAll(tiltControls, on && scheme == kTilt);
}

// ---- engine hooks

void BackupGameControllerScript::Start() {
    PrefStore& prefs = world()->prefs();
    // Keeps a copy of the cash as it stands at the start: showScore prints this copy, and gameOver
    // writes it back as the cash.
    prefs.setInt(PrefKeys::kScore, prefs.getInt(PrefKeys::kCash));
    UpdateTime();
    // The tick repeats from the start of the level, but UpdateTime returns at once unless the
    // state is isGamePlay, so the objective and the control choice cost no time.
    InvokeRepeating("UpdateTime", kTick, kTick);
    // pauseGame sets the scale to 0, and replaying from the pause dialog loads the scene without
    // raising it again.
    world()->setTimeScale(1);
    // Moves on by itself after cutSceneSubsTime seconds if the player does not skip the objective.
    Invoke("controlSelectionFunction", static_cast<float>(cutSceneSubsTime));
    currentState = GameState::isObjective;
    for (std::string_view flag : {PrefKeys::kOldGameOver, PrefKeys::kOldPause, PrefKeys::kOldClear})
        prefs.setInt(flag, 0);
    // Both settings are stored inverted: 1 means off. The listener is muted only if both are off,
    // since its volume covers music and sounds alike.
    const bool musicOff = prefs.getInt(PrefKeys::kMusic) == 1, soundOff = prefs.getInt(PrefKeys::kSound) == 1;
    setVolume(musicOff && soundOff ? 0.0f : 1.0f);
    if (!soundOff)
        if (AudioSource* music = bgMusic.get()) {
            // The level music waits for the engine; the instructions are spoken first.
            tempClip_ = music->clip;
            music->clip = instructions;
            // Spoken once; PlayMusic turns looping on again for the level music.
            music->loop = false;
            music->Play();
        }
    const int32_t scene = SceneLoading::current(*world());
    const int32_t mode = prefs.getInt(PrefKeys::kMode);
    // Scene 3 gets 360 s in career mode; in pro mode it reads entry 3 + 15 = 18, which is 240 s.
    // Mode 2 gets 1200 s whatever the scene.
    if (const auto clock = levelClock(scene, mode)) {
        presentLevelTimer = *clock;
    } else {
        presentLevelTimer = kFallbackClock;
        Log::error("BackupGameControllerScript: scene " + std::to_string(scene) +
                       " has no entry in the level clock table; it gets " + std::to_string(int(kFallbackClock)) + " s",
                   &gameObject());
    }
    setActive(fences, mode == 1);
    // The spawn fills `player`, which the camera and car() rely on later, so it has to come before
    // the control choice.
    instPlayer(prefs.getInt(PrefKeys::kSelectedVehicle));
}

void BackupGameControllerScript::Update() {
    // With 75.5 s left the text is "01:15" and the bonus 755. After a clear the timer no longer
    // falls, so both values still hold when clearScreen reads them 3 s later.
    levelTime = clockText(presentLevelTimer);
    gameScore = timeBonus(presentLevelTimer);
    // Escape toggles between driving and the pause; in the other states it does nothing.
    if (!world()->input().getKeyDown(Key::Escape)) return;
    if (currentState == GameState::isGamePlay)
        pauseGame();
    else if (currentState == GameState::isPause)
        pauseElements(2);
}

// ---- objective, scheme, engine

void BackupGameControllerScript::skipCutScene() {
    controlSelectionFunction();
}

// Reached from the skip button and from the delayed call in Start; whichever comes second finds
// the state changed and returns.
void BackupGameControllerScript::controlSelectionFunction() {
    if (currentState != GameState::isObjective) return;  // the player already went on
    currentState = GameState::isControlSelection;
    for (const auto& o : objectiveElements)
        if (GameObject* e = o.get()) world()->destroy(*e);
    setActive(controlDialogue, true);
}

void BackupGameControllerScript::selectControls(int32_t controlsType) {
    // Stored before the switch, because showSteering and applyScheme read it there.
    typeOfControl_ = controlsType;
    switchToPlayMode();
}

void BackupGameControllerScript::switchToPlayMode() {
    if (currentState != GameState::isControlSelection) return;
    setActive(controlDialogue, false);
    showAll(controls, true);
    showSteering(true);
    GameObject* cam = cameraObj.get();
    // A level without a camera object or manager still goes on to the engine start.
    if (auto* manager = cam ? cam->getComponent<CarCameraManager>() : nullptr) {
        manager->target = player;
        manager->SetKitCamera();
    }
    applyScheme();
    currentState = GameState::isWaitForStart;
}

// Both flags false means steering by buttons, so ids other than the wheel and tilt end up there,
// as in showSteering.
void BackupGameControllerScript::applyScheme() {
    CarController* c = car();
    if (!c) return;
    c->useAccelerometerForSteering = typeOfControl_ == kTilt;
    c->steeringWheelControl = typeOfControl_ == kSteeringWheel;
}

// Works once: the state moves to isGamePlay, which also lets the clock run, and there is no way
// back to isWaitForStart within the level.
void BackupGameControllerScript::toggleEngine() {
    if (currentState != GameState::isWaitForStart) return;
    if (CarController* c = car()) c->UIKitControls();
    // An index outside the list, such as -1, means there is no engine button to hide.
    if (engineButton >= 0 && static_cast<size_t>(engineButton) < controls.size())
        setActive(controls[static_cast<size_t>(engineButton)], false);
    Invoke("PlayMusic", kMusicDelay);
    currentState = GameState::isGamePlay;
}

// Looks the controller up anew on each call, in the vehicle's children too; null while no vehicle
// is spawned or it has no car kit, so callers have to check.
CarController* BackupGameControllerScript::car() const {
    GameObject* vehicle = player.get();
    return vehicle ? vehicle->getComponentInChildren<CarController>() : nullptr;
}

// ---- pause and the dialogs

void BackupGameControllerScript::pauseGame() {
    // Refused before the engine start, because resuming sets isGamePlay and would start the clock
    // with the engine still off.
    if (currentState == GameState::isWaitForStart) return;
    world()->prefs().setInt(PrefKeys::kOldPause, 1);
    setActive(pauseDialogue, true);
    currentState = GameState::isPause;
    showAll(controls, false);
    showSteering(false);
    // Stops game time, and with it the level clock, until the scale is raised again.
    world()->setTimeScale(0);
    setVolume(0);
    // Update's text from this or the last frame; the time left is not recomputed here.
    if (Text* t = pauseGameTime.get()) t->text = levelTime;
    showScore(pauseScore.get());
}

// Skips the engine button rather than hiding it, so it stays as toggleEngine left it.
void BackupGameControllerScript::showControlsBut(const char* name) {
    // Scene names cannot hold a '/', so the engine button is also known by its place in the list.
    for (size_t i = 0; i < controls.size(); ++i)
        if (GameObject* c = controls[i].get(); c && c->name() != name && static_cast<int64_t>(i) != engineButton)
            c->setActive(true);
}

// The buttons pass 2 to resume, 1 to replay the level and 0 for the menu; other values are
// ignored.
void BackupGameControllerScript::pauseElements(int32_t action) {
    switch (action) {
        case 2:
            // Undoes pauseGame: time, state, dialog, controls and volume are each put back.
            world()->setTimeScale(1);
            currentState = GameState::isGamePlay;
            setActive(pauseDialogue, false);
            showControlsBut(kEngineButtonName);  // the engine is running already
            showSteering(true);
            if (world()->prefs().getInt(PrefKeys::kSound) == 0) setVolume(1);
            break;
        case 1:
            loadScene(SceneLoading::current(*world()));
            break;
        case 0:
            world()->prefs().setInt(PrefKeys::kOldPause, 1);
            loadScene(BuildIndex::kMenu);
            break;
        default:
            break;
    }
}

// Same codes as in the pause dialog, except that 2 goes to the level BuildIndex::next gives for
// this one.
void BackupGameControllerScript::levelClearMenu(int32_t action) {
    switch (action) {
        case 2:
            loadScene(BuildIndex::next(SceneLoading::current(*world())));
            break;
        case 1:
            loadScene(SceneLoading::current(*world()));
            break;
        case 0:
            world()->prefs().setInt(PrefKeys::kOldPause, 1);
            loadScene(BuildIndex::kMenu);
            break;
        default:
            break;
    }
}

// There is no code 2 here: a lost level can be replayed or left for the menu.
void BackupGameControllerScript::gameOverMenu(int32_t action) {
    if (action == 1)
        loadScene(SceneLoading::current(*world()));
    else if (action == 0)
        loadScene(BuildIndex::kMenu);
}

void BackupGameControllerScript::loadScene(int32_t buildIndex) {
    // In isLoading the clock stands still, outcomeSettled blocks a late clear or loss, and OnGUI
    // starts to draw the bar.
    currentState = GameState::isLoading;
    // Has to be set before showProgress, which passes the operation on to its coroutine.
    loadingProgress = SceneLoading::load(*world(), buildIndex);
    showProgress();
}

void BackupGameControllerScript::showProgress() {
    setActive(loadingBG, true);
    // One figure per controller: a second press follows the newer load instead of doubling the pace.
    StopCoroutine(progressRoutine_);
    // `counter` is the figure OnGUI draws: at 50 the bar is filled to half the screen width. The
    // id is kept so that the next call can stop this routine.
    progressRoutine_ = StartCoroutine(SceneLoading::showProgress(counter, loadingProgress));
}

void BackupGameControllerScript::setVolume(float volume) {
    AudioListener::setVolume(*world(), volume);
}

// Prints the cash copied in Start, not the time bonus in gameScore; a null text is skipped.
void BackupGameControllerScript::showScore(Text* text) const {
    if (text) text->text = std::to_string(world()->prefs().getInt(PrefKeys::kScore));
}

}  // namespace pw
