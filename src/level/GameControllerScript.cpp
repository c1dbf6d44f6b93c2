/*
 * Carries a level from its opening through the choice of a control scheme into driving, and from
 * there through pause or an outcome to the next scene. The shared thread is currentState: buttons,
 * timers and outcome code set it, and SwitchStates turns it into the visible dialog every frame.
 * The two steps towards driving check the state they start from, so a late timer or a second press
 * finds nothing to do. Scene changes either load directly or first run a timed chain of hints
 * whose last step loads. Preferences bring the score, the audio switches and the vehicle choice
 * into Start.
 */
#include "level/GameControllerScript.h"

#include "menu/BuildIndex.h"
#include "menu/PrefKeys.h"
#include "menu/SceneLoading.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefStore.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "vehicle/LightController.h"

namespace pw {

// The numbers repeat those of the enum in the header, so renumbering a state means changing both.
// SwitchStates also uses them as positions in its dialog array.
PW_REGISTER_ENUM(GameState, {{"isObjective", 0},
                             {"isControlSelection", 1},
                             {"isGamePlay", 2},
                             {"isPause", 3},
                             {"isLevelClear", 4},
                             {"isGameOver", 5},
                             {"isLoading", 6}});

// The strings given to Invoke in this class are all operation names from this list, so renaming
// such a method means changing its entry and its Invoke calls together. loadingProgress and the
// private members are not listed; they are filled while the level runs.
PW_REGISTER(GameControllerScript) {
    using G = GameControllerScript;
    t.field("currentState", &G::currentState)
        .field("objectiveDialogue", &G::objectiveDialogue)
        .field("controlDialogue", &G::controlDialogue)
        .field("gameplayDialogue", &G::gameplayDialogue)
        .field("pauseDialogue", &G::pauseDialogue)
        .field("levelClearDialogue", &G::levelClearDialogue)
        .field("gameOverDialogue", &G::gameOverDialogue)
        .field("loadingDialogue", &G::loadingDialogue)
        .field("playerLights", &G::playerLights)
        .field("counter", &G::counter)
        .field("loadingBG", &G::loadingBG)
        .field("wait1", &G::wait1)
        .field("objectiveElements", &G::objectiveElements)
        .field("controls", &G::controls)
        .field("buttonControls", &G::buttonControls)
        .field("tiltControls", &G::tiltControls)
        .field("steeringControls", &G::steeringControls)
        .field("buttongaspanel", &G::buttongaspanel)
        .field("tiltgaspanel", &G::tiltgaspanel)
        .field("joystickgaspanel", &G::joystickgaspanel)
        .field("MiniMap", &G::MiniMap)
        .field("truckArray", &G::truckArray)
        .field("instPoint", &G::instPoint)
        .field("isTrailer", &G::isTrailer)
        .field("trailerShadow", &G::trailerShadow)
        .field("cameraObj", &G::cameraObj)
        .field("speed", &G::speed)
        .field("gear", &G::gear)
        .field("needle", &G::needle)
        .field("bar", &G::bar)
        .field("cutSceneSubsTime", &G::cutSceneSubsTime)
        .field("musiclist", &G::musiclist)
        .field("bgMusic", &G::bgMusic)
        .field("LoadedScreen", &G::LoadedScreen)
        .field("fences", &G::fences)
        .field("player", &G::player)
        .field("gameScoreDisplay", &G::gameScoreDisplay)
        .field("nospanel", &G::nospanel)
        .field("lifeBarFill", &G::lifeBarFill)
        .field("crashesThreshold", &G::crashesThreshold)
        .field("backgroundmusicsstop", &G::backgroundmusicsstop)
        .field("winningSound", &G::winningSound)
        .field("winningText", &G::winningText)
        .field("nextLevelButton", &G::nextLevelButton)
        .field("levelClearScore", &G::levelClearScore)
        .field("bundleID", &G::bundleID)
        .field("text1", &G::text1)
        .field("text2", &G::text2)
        .field("text3", &G::text3)
        .field("text4", &G::text4)
        .field("wait2", &G::wait2)
        .field("wait3", &G::wait3)
        .field("wait4", &G::wait4)
        .field("textforRestart1", &G::textforRestart1)
        .field("textforRestart2", &G::textforRestart2)
        .field("textforRestart3", &G::textforRestart3)
        .field("textforRestart4", &G::textforRestart4)
        .field("waitforrestaret1", &G::waitforrestaret1)
        .field("waitforrestaret2", &G::waitforrestaret2)
        .field("waitforrestaret3", &G::waitforrestaret3)
        .field("waitforrestaret4", &G::waitforrestaret4)
        .field("loadingscreenforrestart", &G::loadingscreenforrestart)
        .op("pauseGame", &G::pauseGame)
        .op("pauseElements", &G::pauseElements)
        .op("levelClearMenu", &G::levelClearMenu)
        .op("gameOverMenu", &G::gameOverMenu)
        .op("GameplayButtons", &G::GameplayButtons)
        .op("playSound", &G::playSound)
        .op("controlSelectionFunction", &G::controlSelectionFunction)
        .op("selectControls", &G::selectControls)
        .op("switchToPlayMode", &G::switchToPlayMode)
        .op("SetControls", &G::SetControls)
        .op("SwitchStates", &G::SwitchStates)
        .op("instPlayer", &G::instPlayer)
        .op("SetCamera", &G::SetCamera)
        .op("PlayMusic", &G::PlayMusic)
        .op("LoadingScreenOff", &G::LoadingScreenOff)
        .op("UpdateTime", &G::UpdateTime)
        .op("LevelClear", &G::LevelClear)
        .op("clearScreen", &G::clearScreen)
        .op("gameOver", &G::gameOver)
        .op("Delay", &G::Delay)
        .op("rateus", &G::rateus)
        .op("gotolevel5", &G::gotolevel5)
        .op("textoneshow", &G::textoneshow)
        .op("texttwoshow", &G::texttwoshow)
        .op("textthreeshow", &G::textthreeshow)
        .op("textfourshow", &G::textfourshow)
        .op("end", &G::end)
        .op("textoneshowR", &G::textoneshowR)
        .op("texttwoshowR", &G::texttwoshowR)
        .op("textthreeshowR", &G::textthreeshowR)
        .op("textfourshowR", &G::textfourshowR)
        .op("endR", &G::endR)
        .op("showProgress", &G::showProgress);
}

void GameControllerScript::showAll(const std::vector<Weak<GameObject>>& objects, bool on) {
    for (const auto& o : objects) setActive(o, on);
}

// ---- engine hooks

void GameControllerScript::Awake() {
    Invoke("LoadingScreenOff", kLoadedScreenTime);
}

void GameControllerScript::Start() {
    PrefStore& prefs = world()->prefs();
    prefs.setInt(PrefKeys::kBannerAd, 2);
    if (!musiclist.empty()) {
        // The pick is used directly as an index, so the upper bound has to be exclusive: three
        // entries give range(0, 3) and an index of 0, 1 or 2. An empty list has nothing to pick,
        // hence the check before.
        const int pick = world()->random().range(0, static_cast<int>(musiclist.size()));
        setActive(musiclist[static_cast<size_t>(pick)], true);
    }
    // showHint switches off only the hints before the one it shows. A later hint left on in the
    // scene would stand beside the first one, so both sequences start hidden here.
    for (auto* t : {&textforRestart1, &textforRestart2, &textforRestart3, &textforRestart4, &loadingscreenforrestart,
                    &text1, &text2, &text3, &text4})
        setActive(*t, false);
    // SetControls only ever writes a 1 for the chosen scheme. Clearing all three keys first keeps
    // the choice of an earlier level from standing beside the new one.
    for (int32_t scheme : {kButtons, kTilt, kJoystick}) prefs.setInt(schemeKey(scheme), 0);
    setActive(MiniMap, false);
    // The attempt counts on from the cash balance: with 700 in cash the score starts at 700.
    // gameOver writes the score back to cash, so the two keys have to agree at this point.
    prefs.setInt(PrefKeys::kScore, prefs.getInt(PrefKeys::kCash));
    UpdateTime();
    // The timer can run from the start because UpdateTime returns at once outside isGamePlay. The
    // figure therefore holds still under the dialogs and follows the score again at the next tick
    // of driving.
    InvokeRepeating("UpdateTime", kScoreTick, kScoreTick);
    // A replay chosen from the pause dialog leaves the time scale at 0, since loadScene does not
    // touch it. The reloaded level gets its normal speed from this line.
    world()->setTimeScale(1);
    if (SceneLoading::current(*world()) == BuildIndex::kFirstLevel) {
        // The opening cut scene plays first; the player may skip it with GameplayButtons(0).
        Invoke("controlSelectionFunction", static_cast<float>(cutSceneSubsTime));
        // The timer and the skip button both lead to controlSelectionFunction, which moves on only
        // from this state. Whichever comes first changes the state, and the other then returns
        // without effect.
        currentState = GameState::isObjective;
    } else {
        // Without an opening the scheme choice comes up at once. This relies on currentState still
        // holding its isObjective default, because the call does nothing from any other state.
        controlSelectionFunction();
    }
    for (std::string_view flag : {PrefKeys::kOldGameOver, PrefKeys::kOldPause, PrefKeys::kOldClear})
        prefs.setInt(flag, 0);
    const bool musicOff = prefs.getInt(PrefKeys::kMusic) == 1, soundOff = prefs.getInt(PrefKeys::kSound) == 1;
    // A preference of 1 means off here. The listener goes silent only when both switches are off;
    // with music off and sound on the volume is still 1.
    setVolume(musicOff && soundOff ? 0.0f : 1.0f);
    if (prefs.getInt(PrefKeys::kSound) == 0)
        if (AudioSource* music = bgMusic.get()) {
            // PlayMusic puts this clip back on the source and loops it once driving has begun.
            // Until then the clip plays through a single time.
            tempClip = music->clip;
            music->loop = false;
            music->Play();
        }
    // Mode 1 shows the fences and mode 0 hides them; another value leaves them as the scene has
    // them.
    if (const int32_t mode = prefs.getInt(PrefKeys::kMode); mode == 1 || mode == 0) setActive(fences, mode == 1);
    instPlayer(prefs.getInt(PrefKeys::kSelectedVehicle));
}

void GameControllerScript::Update() {
    updateDashboard();
    SwitchStates();
}

void GameControllerScript::OnApplicationPause(bool paused) {
    // Coming back always runs at full speed, even under a pause or game-over dialog.
    world()->setTimeScale(paused ? 0.0f : 1.0f);
}

// ---- the per-frame dialog rule

void GameControllerScript::SwitchStates() {
    // Dialogs are derived afresh from the state on each call, so a method that changes screens
    // must set currentState. A dialog merely switched on would be switched off again here.
    const int32_t state = static_cast<int32_t>(currentState);
    if (state >= 0 && state <= static_cast<int32_t>(GameState::isLoading)) {
        // The order must follow the GameState values 0 to 5, because the position is compared with
        // the state. State 3 turns on pauseDialogue and turns off the other five; state 6 matches
        // no position, so all six go off.
        const Weak<GameObject>* dialogs[] = {&objectiveDialogue, &controlDialogue,    &gameplayDialogue,
                                             &pauseDialogue,     &levelClearDialogue, &gameOverDialogue};
        for (int32_t i = 0; i < 6; ++i) setActive(*dialogs[i], i == state);
        // The loading screen is only ever switched on: nothing follows it in this scene.
        if (currentState == GameState::isLoading) setActive(loadingDialogue, true);
    }
    if (!world()->input().getKeyDown(Key::Escape)) return;
    // The else matters: pauseGame sets isPause, and a separate second test would resume on the
    // same key press. In the other states the key does nothing here.
    if (currentState == GameState::isGamePlay)
        pauseGame();
    else if (currentState == GameState::isPause)
        pauseElements(2);
}

// ---- objective, scheme, driving

void GameControllerScript::controlSelectionFunction() {
    if (currentState != GameState::isObjective) return;  // the player already went on
    currentState = GameState::isControlSelection;
    // These elements are not among the dialogs SwitchStates manages, so they have to be hidden by
    // hand when the objective screen is left.
    showAll(objectiveElements, false);
    setActive(controlDialogue, true);
}

void GameControllerScript::selectControls(int32_t controlsType) {
    // The scheme must be stored before the switch, because ToggleControlElements and SetControls
    // read it from typeOfControl_.
    typeOfControl_ = controlsType;
    switchToPlayMode();
}

void GameControllerScript::switchToPlayMode() {
    // A second press on a scheme button finds isGamePlay and stops here, so it neither sets a
    // second scheme key nor starts another music timer.
    if (currentState != GameState::isControlSelection) return;
    setActive(controlDialogue, false);
    ToggleControlElements(true);
    currentState = GameState::isGamePlay;
    SetControls();
    Invoke("PlayMusic", kMusicDelay);
}

std::optional<int32_t> GameControllerScript::inputModeFor(int32_t controlType) {
    // Scheme and input mode numbers differ: buttons are scheme 0 but mode 1, tilt is scheme 1 but
    // mode 2. Passing a scheme number on as a mode would select the wrong steering.
    if (controlType == kTilt) return kInputTilt;
    if (controlType == kButtons) return kInputSimple;
    return std::nullopt;
}

std::string_view GameControllerScript::schemeKey(int32_t controlType) {
    if (controlType == kTilt) return PrefKeys::kTilt;
    if (controlType == kButtons) return PrefKeys::kButtons;
    return PrefKeys::kJoystick;
}

void GameControllerScript::SetControls() {
    world()->prefs().setInt(schemeKey(typeOfControl_), 1);
    // ToggleControlElements never touches the gas panels, so bringing up the one for the chosen
    // scheme is left to this line.
    setActive(typeOfControl_ == kTilt ? tiltgaspanel : typeOfControl_ == kButtons ? buttongaspanel : joystickgaspanel, true);
    applyInputMode();
}

void GameControllerScript::ToggleControlElements(bool on) {
    if (!on) {
        showAll(controls, false);
        setActive(buttonControls, false);
        setActive(tiltControls, false);
        return;
    }
    // An unknown scheme number turns nothing on, not even the map.
    if (typeOfControl_ < kButtons || typeOfControl_ > kJoystick) return;
    setActive(MiniMap, true);
    // Each of the three sets is given an explicit on or off, so resuming after a pause restores
    // the chosen scheme alone: typeOfControl_ 1 gives off, on, off.
    setActive(buttonControls, typeOfControl_ == kButtons);
    setActive(tiltControls, typeOfControl_ == kTilt);
    setActive(steeringControls, typeOfControl_ == kJoystick);
    showAll(controls, true);
}

// ---- pause and the dialogs

void GameControllerScript::pauseGame() {
    // The state is not checked here. Callers should be in isGamePlay, as the Escape branch of
    // SwitchStates ensures, because resuming always goes back to that state.
    PrefStore& prefs = world()->prefs();
    prefs.setInt(PrefKeys::kPauseAd, 1);
    prefs.setInt(PrefKeys::kOldPause, 1);
    setActive(pauseDialogue, true);
    currentState = GameState::isPause;
    ToggleControlElements(false);
    // Resuming undoes the stopped time itself. A replay leaves both time and volume as they are
    // and relies on Start to set them again.
    world()->setTimeScale(0);
    setVolume(0);
}

void GameControllerScript::pauseElements(int32_t action) {
    // In all three dialog menus 1 replays and 0 goes to the menu. Only the meaning of 2 differs:
    // resume here, next level in levelClearMenu, and nothing in gameOverMenu.
    switch (action) {
        case 2:
            world()->setTimeScale(1);
            currentState = GameState::isGamePlay;
            setActive(pauseDialogue, false);
            ToggleControlElements(true);
            if (world()->prefs().getInt(PrefKeys::kSound) == 0) setVolume(1);
            break;
        case 1:
            world()->prefs().setInt(PrefKeys::kBannerAd, 1);
            loadScene(SceneLoading::current(*world()));
            break;
        case 0:
            loadScene(BuildIndex::kMenu);
            break;
        default:
            break;
    }
}

void GameControllerScript::levelClearMenu(int32_t action) {
    // After the last level there is none to go on to: next leads home instead of to a load that
    // fails and leaves the player on the loading screen.
    if (action == 2 && !SceneLoading::hasScene(*world(), BuildIndex::next(SceneLoading::current(*world()))))
        action = 0;
    switch (action) {
        case 2:
        case 1:
            world()->prefs().setInt(PrefKeys::kBannerAd, 1);
            // Set before the hints begin, because clearScreen may still be pending from
            // LevelClear. It finds isLoading and does not bring the level-clear dialog back.
            currentState = GameState::isLoading;
            // The load comes only at the end of the chain. Next level takes wait1 to wait4 plus 3
            // seconds, so waits of 2 each make 11; a replay takes wait1, waitforrestaret2 to
            // waitforrestaret4 and 1 second, which makes 9.
            Invoke(action == 2 ? "textoneshow" : "textoneshowR", wait1);
            showProgress();  // no load yet: only the background comes up
            break;
        case 0:
            loadScene(BuildIndex::kMenu);
            break;
        default:
            break;
    }
}

void GameControllerScript::gameOverMenu(int32_t action) {
    // Both choices load directly, without hints. Delay is the separate entrance to the replay
    // hints and first sets the time scale back to 1.
    if (action == 1)
        loadScene(SceneLoading::current(*world()));
    else if (action == 0)
        loadScene(BuildIndex::kMenu);
}

void GameControllerScript::loadScene(int32_t buildIndex) {
    // isLoading counts as a settled outcome, so a later LevelClear or gameOver returns at once.
    // Nothing here puts the state back if the load fails, so the index must belong to an existing
    // scene.
    currentState = GameState::isLoading;
    loadingProgress = SceneLoading::load(*world(), buildIndex);
    showProgress();
}

void GameControllerScript::showProgress() {
    setActive(loadingBG, true);
    // One figure per controller: a second press follows the newer load instead of doubling the pace.
    StopCoroutine(progressRoutine_);
    progressRoutine_ = StartCoroutine(SceneLoading::showProgress(counter, loadingProgress));
}

// ---- driving-screen buttons

void GameControllerScript::GameplayButtons(int32_t action) {
    // Skipping the opening is handled before the light lookup, because it must also work when
    // playerLights is empty.
    if (action == 0) {
        controlSelectionFunction();
        return;
    }
    LightController* lights = playerLights.get();
    if (!lights) return;
    if (action == 1)
        lights->leftIndOn();
    else if (action == 2)
        lights->rightIndOn();
    else if (action == 3)
        lights->doubleIndicators();
}

void GameControllerScript::playSound(int32_t soundToPlay) {
    LightController* lights = playerLights.get();
    if (!lights) return;
    // These numbers are a separate set from those of GameplayButtons: 1 is the brake sound here
    // but the left indicator there. Numbers outside 0 to 4 are ignored.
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
        case 4:
            lights->playRadioChatter();
            break;
        default:
            break;
    }
}

// ---- music and volume

void GameControllerScript::PlayMusic() {
    // The preference is read when the timer fires, not when it is set, so a change made during the
    // two seconds still counts.
    if (world()->prefs().getInt(PrefKeys::kMusic) != 0) return;
    if (AudioSource* music = bgMusic.get()) {
        music->clip = tempClip;
        music->loop = true;
        music->Play();
    }
}

void GameControllerScript::setVolume(float volume) {
    AudioListener::setVolume(*world(), volume);
}

// ---- hint sequences: texts over the loading screen, then the load

void GameControllerScript::showHint(const HintTexts& texts, size_t k) {
    // Both bounds matter for k = 4: the loop clears positions 0 to 3, and the check after it keeps
    // texts[4] from being read.
    for (size_t i = 0; i < k && i < texts.size(); ++i) setActive(*texts[i], false);
    if (k < texts.size()) setActive(*texts[k], true);
}

void GameControllerScript::textoneshow() {
    showHint(nextLevelHints(), 0);
    // Each step schedules the next, so a delay says how long the current hint stays: wait2 is the
    // time of the first hint, wait3 that of the second. Breaking one link means the load at the
    // end never starts.
    Invoke("texttwoshow", wait2);
}
void GameControllerScript::texttwoshow() {
    showHint(nextLevelHints(), 1);
    Invoke("textthreeshow", wait3);
}
void GameControllerScript::textthreeshow() {
    showHint(nextLevelHints(), 2);
    Invoke("textfourshow", wait4);
}
void GameControllerScript::textfourshow() {
    showHint(nextLevelHints(), 3);
    Invoke("end", kLastHintTime);
}
void GameControllerScript::end() {
    showHint(nextLevelHints(), 4);
    // loadScene is not needed, as levelClearMenu has already set isLoading and brought up the
    // background. It has also checked that a next scene exists before starting this chain.
    loadingProgress = SceneLoading::load(*world(), BuildIndex::next(SceneLoading::current(*world())));
}

void GameControllerScript::textoneshowR() {
    showHint(replayHints(), 0);
    // waitforrestaret1 is not used inside this chain: it is the lead-in when Delay starts it,
    // while levelClearMenu uses wait1 for that.
    Invoke("texttwoshowR", waitforrestaret2);
}
void GameControllerScript::texttwoshowR() {
    showHint(replayHints(), 1);
    Invoke("textthreeshowR", waitforrestaret3);
}
void GameControllerScript::textthreeshowR() {
    showHint(replayHints(), 2);
    Invoke("textfourshowR", waitforrestaret4);
}
void GameControllerScript::textfourshowR() {
    showHint(replayHints(), 3);
    Invoke("endR", kLastRestartHintTime);
}
void GameControllerScript::endR() {
    showHint(replayHints(), 4);
    // Needs no check like the one for the next level, because the scene to load is the one now
    // running.
    loadingProgress = SceneLoading::load(*world(), SceneLoading::current(*world()));
}

}  // namespace pw
