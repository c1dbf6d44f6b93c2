// The level state machine, the dialogs, the control schemes and pause, on a level built in the test.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "level/GameControllerScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefStore.h"
#include "vehicle/LightController.h"

namespace pw::test {
namespace {

// Builds a level out of plain objects, wires them to the controller's fields and steps it frame by
// frame, checking its state, dialogs, preference keys, time scale and sound. A controller call
// changes the state at once, but the full set of dialogs settles only in the next frame, so the
// helpers step after they act. The start must come before anything else that uses the controller
// or the dialogs, since it creates them, and settings that the level reads on starting must be
// stored before it. Tests that compare several levels build a new rig for each case, so no keys or
// states leak between them.
constexpr float kFrame = 0.02f;
using S = GameState;

// A level scene: the controller and every object its fields name.
struct LevelRig {
    World world;
    // Made from the world, so the world has to stay declared above it.
    GameObject& root = world.createObject("GameController");
    // Null until start adds the component.
    GameControllerScript* gc = nullptr;
    // These pointers hold no value until start fills them in, so neither dialogs nor a test may
    // read them earlier.
    GameObject *objective, *control, *gameplay, *pause, *clear, *over, *loading, *loadingBG;
    GameObject *objectiveText, *common, *buttons, *tilt, *steering, *buttonGas, *tiltGas, *joystickGas, *miniMap;

    GameObject* make(const char* name, bool active) {
        GameObject& o = world.createObject(name);
        o.setActive(active);
        return &o;
    }
    // Builds the level in scene `scene` and runs its first frame.
    void start(int scene = 2, const std::function<void(GameControllerScript&)>& wire = {}) {
        // The scene is set before the controller is added, because it decides the opening: scene 1
        // waits for the cut scene, while scene 2 goes straight to control selection.
        world.setActiveScene(scene);
        root.setTag("GameController");
        // The objective, its text and the mini map begin active and the rest hidden, so a test can
        // see the start switch them off.
        objective = make("objective", true);
        control = make("control", false);
        gameplay = make("gameplay", false);
        pause = make("pause", false);
        clear = make("clear", false);
        over = make("over", false);
        loading = make("loading", false);
        loadingBG = make("loadingBG", false);
        objectiveText = make("objectiveText", true);
        common = make("common", false);
        buttons = make("buttons", false);
        tilt = make("tilt", false);
        steering = make("steering", false);
        buttonGas = make("buttonGas", false);
        tiltGas = make("tiltGas", false);
        joystickGas = make("joystickGas", false);
        miniMap = make("miniMap", true);
        gc = &root.addComponent<GameControllerScript>();
        gc->objectiveDialogue = objective;
        gc->controlDialogue = control;
        gc->gameplayDialogue = gameplay;
        gc->pauseDialogue = pause;
        gc->levelClearDialogue = clear;
        gc->gameOverDialogue = over;
        gc->loadingDialogue = loading;
        gc->loadingBG = loadingBG;
        gc->objectiveElements = {objectiveText};
        gc->controls = {common};
        gc->buttonControls = buttons;
        gc->tiltControls = tilt;
        gc->steeringControls = steering;
        gc->buttongaspanel = buttonGas;
        gc->tiltgaspanel = tiltGas;
        gc->joystickgaspanel = joystickGas;
        gc->MiniMap = miniMap;
        // The length of the scene 1 opening in seconds; tests on either side of it use 4.9 s and
        // 5.1 s.
        gc->cutSceneSubsTime = 5;
        // Runs after the default wiring and before the first frame, so a test can add a field,
        // such as the music source, in time for the level's start.
        if (wire) wire(*gc);
        world.step(kFrame);
    }
    void run(float seconds) {
        // Adding a half rounds to the nearest whole frame. Without it a quotient just under 95,
        // for 1.9 s, would be cut to 94 and the run would end a frame early.
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) world.step(kFrame);
    }
    // Press and release: the key acts in the first frame, the dialogs follow in the next.
    void backKey() {
        world.input().setKey(Key::Escape, true);
        world.step(kFrame);
        // The release is needed because a held key acts only once; without it the next backKey
        // would not count as a new press.
        world.input().setKey(Key::Escape, false);
        world.step(kFrame);
    }
    // Meant for a level in control selection. In other states the scheme is only remembered and
    // the level does not start driving.
    void drive(int32_t scheme) {
        gc->selectControls(scheme);
        world.step(kFrame);
        // A failed ASSERT leaves this helper only; the calling test runs on.
        ASSERT_EQ(gc->currentState, S::isGamePlay);
    }
    // Gives one digit for each dialog, 1 for active, in the fixed order objective, control,
    // gameplay, pause, clear, over, loading. "0010000" is the gameplay dialog alone. The loading
    // background is not part of the string.
    std::string dialogs() const {
        std::string s;
        for (GameObject* d : {objective, control, gameplay, pause, clear, over, loading})
            s += d->activeSelf() ? '1' : '0';
        return s;
    }
};

// The fixture is itself a rig, so a test uses the rig's members by name and gets a new world each
// time.
struct Level : ::testing::Test, LevelRig {};

TEST_F(Level, DialogRuleShowsExactlyTheStatesDialog) {
    start();
    const std::pair<S, const char*> cases[] = {
        {S::isObjective, "1000000"}, {S::isControlSelection, "0100000"}, {S::isGamePlay, "0010000"},
        {S::isPause, "0001000"},     {S::isLevelClear, "0000100"},       {S::isGameOver, "0000010"},
        {S::isLoading, "0000001"},
    };
    for (const auto& [state, shown] : cases) {
        // With all six switched on first, a right answer can come only from the rule hiding the
        // others. The loading screen is switched off by hand, since the rule does not hide it.
        for (GameObject* d : {objective, control, gameplay, pause, clear, over}) d->setActive(true);
        loading->setActive(false);
        gc->currentState = state;
        world.step(kFrame);
        EXPECT_EQ(dialogs(), shown) << static_cast<int>(state);
    }
    // The loading screen is left alone outside isLoading: it stays as it was.
    gc->currentState = S::isGamePlay;
    world.step(kFrame);
    // It is still on from the last case above, which was isLoading.
    EXPECT_TRUE(loading->activeSelf());
    // An unknown state changes nothing.
    gc->currentState = static_cast<S>(9);
    world.step(kFrame);
    // The 1 for gameplay is left from the frame before, and the last 1 is the untouched loading
    // screen.
    EXPECT_EQ(dialogs(), "0010001");
}

TEST_F(Level, StartOutsideSceneOneOpensControlSelectionAtOnce) {
    world.prefs().setInt("buttons", 1);
    world.prefs().setInt("joystick", 1);
    // An odd time scale and two stale scheme keys are put in place first, so that the start has
    // something to reset.
    world.setTimeScale(0.5f);
    start(2);
    EXPECT_EQ(gc->currentState, S::isControlSelection);
    EXPECT_EQ(dialogs(), "0100000");
    EXPECT_FALSE(objectiveText->activeSelf());
    EXPECT_FALSE(miniMap->activeSelf());
    EXPECT_EQ(world.timeScale(), 1.0f);
    // The tilt key was never stored by this test. A missing key also reads as 0, so only hasKey
    // shows that the start wrote it.
    for (const char* k : {"buttons", "tilt", "joystick"}) EXPECT_TRUE(world.prefs().hasKey(k)) << k;
    for (const char* k : {"buttons", "tilt", "joystick"}) EXPECT_EQ(world.prefs().getInt(k), 0) << k;
}

TEST_F(Level, StartSeedsScoreAndResetsTheRequestKeys) {
    PrefStore& prefs = world.prefs();
    prefs.setInt("Cash", 3250);
    // A stale score, to show that the copy goes from Cash to Score and not the other way.
    prefs.setInt("Score", 17);
    prefs.setInt("Adsss_Banner_Ad", 1);
    for (const char* k : {"adss_gameover", "adss_pause", "adss_clear"}) prefs.setInt(k, 1);
    start();
    EXPECT_EQ(prefs.getInt("Score"), 3250);
    EXPECT_EQ(prefs.getInt("Cash"), 3250);
    EXPECT_EQ(prefs.getInt("Adsss_Banner_Ad"), 2);
    for (const char* k : {"adss_gameover", "adss_pause", "adss_clear"}) EXPECT_EQ(prefs.getInt(k), 0) << k;
}

TEST_F(Level, SceneOneWaitsForTheCutScene) {
    start(1);
    run(4.9f);
    EXPECT_EQ(gc->currentState, S::isObjective);
    EXPECT_TRUE(objectiveText->activeSelf());
    run(0.2f);
    EXPECT_EQ(gc->currentState, S::isControlSelection);
}

TEST_F(Level, SkippingTheCutSceneOpensSelectionAndTheLateCallChangesNothing) {
    start(1);
    run(1.0f);
    gc->GameplayButtons(0);
    EXPECT_EQ(gc->currentState, S::isControlSelection);
    EXPECT_TRUE(control->activeSelf());
    drive(GameControllerScript::kTilt);
    // The cut scene's own call falls due during this run, 5 s after the start. It must not pull a
    // level that is already driving back to control selection.
    run(5.0f);
    EXPECT_EQ(gc->currentState, S::isGamePlay);
    EXPECT_EQ(dialogs(), "0010000");
    gc->GameplayButtons(0);  // outside the objective: nothing
    EXPECT_EQ(gc->currentState, S::isGamePlay);
}

TEST_F(Level, EachSchemeShowsItsControlsAndSetsItsKey) {
    struct Case {
        int32_t scheme;
        const char* key;
        bool buttons, tilt, steering, buttonGas, tiltGas, joystickGas;
        // Empty where inputModeFor has no mode to give, as for the joystick.
        std::optional<int32_t> inputMode;
    };
    const Case cases[] = {
        {0, "buttons", true, false, false, true, false, false, 1},
        {1, "tilt", false, true, false, false, true, false, 2},
        {2, "joystick", false, false, true, false, false, true, std::nullopt},
    };
    for (const Case& c : cases) {
        LevelRig level;  // a fresh level for each scheme
        level.start();
        level.steering->setActive(true);  // stale state from the template must be corrected
        level.buttons->setActive(true);
        level.drive(c.scheme);
        EXPECT_EQ(level.gc->typeOfControl(), c.scheme);
        EXPECT_EQ(level.buttons->activeSelf(), c.buttons) << c.key;
        EXPECT_EQ(level.tilt->activeSelf(), c.tilt) << c.key;
        EXPECT_EQ(level.steering->activeSelf(), c.steering) << c.key;
        EXPECT_EQ(level.buttonGas->activeSelf(), c.buttonGas) << c.key;
        EXPECT_EQ(level.tiltGas->activeSelf(), c.tiltGas) << c.key;
        EXPECT_EQ(level.joystickGas->activeSelf(), c.joystickGas) << c.key;
        EXPECT_TRUE(level.common->activeSelf()) << c.key;
        EXPECT_TRUE(level.miniMap->activeSelf()) << c.key;
        EXPECT_FALSE(level.control->activeSelf()) << c.key;
        // Choosing one scheme has to leave the other two keys at 0, so at most one reads 1.
        for (const char* k : {"buttons", "tilt", "joystick"})
            EXPECT_EQ(level.world.prefs().getInt(k), std::string(k) == c.key ? 1 : 0) << c.key << " " << k;
        EXPECT_EQ(GameControllerScript::inputModeFor(c.scheme), c.inputMode) << c.key;
    }
}

TEST_F(Level, ChoosingASchemeOutsideSelectionOnlyRemembersIt) {
    start();
    drive(0);
    // The level is already driving with buttons, so the 2 is kept for typeOfControl while the keys
    // and panels stay as they are.
    gc->selectControls(2);
    EXPECT_EQ(gc->typeOfControl(), 2);
    EXPECT_EQ(world.prefs().getInt("joystick"), 0);
    EXPECT_FALSE(joystickGas->activeSelf());
    EXPECT_FALSE(steering->activeSelf());
}

TEST_F(Level, UnknownSchemeDrivesWithoutControlsButWithJoystickKey) {
    start();
    // 7 is no scheme, yet the level still drives. The key and the accelerator panel go the
    // joystick's way, while the common controls and the mini map stay hidden.
    drive(7);
    EXPECT_FALSE(miniMap->activeSelf());
    EXPECT_FALSE(common->activeSelf());
    EXPECT_EQ(world.prefs().getInt("joystick"), 1);
    EXPECT_TRUE(joystickGas->activeSelf());
}

TEST_F(Level, BackKeyPausesAndResumes) {
    start();
    drive(0);
    backKey();
    EXPECT_EQ(gc->currentState, S::isPause);
    EXPECT_EQ(dialogs(), "0001000");
    EXPECT_EQ(world.timeScale(), 0.0f);
    EXPECT_EQ(world.listenerVolume(), 0.0f);
    EXPECT_EQ(world.prefs().getInt("Adsss_Pause_Ad"), 1);
    EXPECT_EQ(world.prefs().getInt("adss_pause"), 1);
    EXPECT_FALSE(buttons->activeSelf());
    EXPECT_FALSE(common->activeSelf());
    EXPECT_TRUE(buttonGas->activeSelf());  // accelerator panels stay
    // The second press goes the other way and brings back the time, the volume and the controls
    // that the pause hid.
    backKey();
    EXPECT_EQ(gc->currentState, S::isGamePlay);
    EXPECT_EQ(dialogs(), "0010000");
    EXPECT_EQ(world.timeScale(), 1.0f);
    EXPECT_EQ(world.listenerVolume(), 1.0f);
    EXPECT_TRUE(buttons->activeSelf());
    EXPECT_TRUE(common->activeSelf());
}

TEST_F(Level, HeldBackKeyActsOnceOnly) {
    start();
    drive(0);
    world.input().setKey(Key::Escape, true);
    // Ten frames with the key down. Were each one taken as a press, ten changes between driving
    // and pause would end in driving again.
    run(0.2f);
    EXPECT_EQ(gc->currentState, S::isPause);
}

TEST_F(Level, BackKeyIgnoredOutsideDrivingAndPause) {
    for (S state : {S::isObjective, S::isControlSelection, S::isLevelClear, S::isGameOver, S::isLoading}) {
        LevelRig level;
        level.start();
        level.gc->currentState = state;
        level.world.step(kFrame);
        // Read after a frame in the forced state, so that only the back key could make a
        // difference.
        const std::string before = level.dialogs();
        level.backKey();
        EXPECT_EQ(level.gc->currentState, state) << static_cast<int>(state);
        EXPECT_EQ(level.dialogs(), before) << static_cast<int>(state);
        EXPECT_EQ(level.world.timeScale(), 1.0f);
        // The start does not create this key, so its absence shows that no pause was asked for.
        EXPECT_FALSE(level.world.prefs().hasKey("Adsss_Pause_Ad"));
    }
}

TEST_F(Level, PauseWithJoystickLeavesSteeringAndMiniMapUnderTheDialog) {
    start();
    drive(2);
    gc->pauseGame();
    world.step(kFrame);
    EXPECT_FALSE(common->activeSelf());
    // The button controls are hidden by a pause, but the steering is not.
    EXPECT_TRUE(steering->activeSelf());
    EXPECT_TRUE(miniMap->activeSelf());
    EXPECT_TRUE(pause->activeSelf());
}

TEST_F(Level, ResumeWithSoundOffKeepsVolumeAtZero) {
    world.prefs().setInt("Sound", 1);
    world.prefs().setInt("Music", 0);
    start();
    drive(1);
    gc->pauseGame();
    // Action 2 resumes the level.
    gc->pauseElements(2);
    // With these same settings the level starts at volume 1, as the next test shows, so the 0
    // comes from the pause and stays after the resume.
    EXPECT_EQ(world.listenerVolume(), 0.0f);
    EXPECT_EQ(world.timeScale(), 1.0f);
    EXPECT_TRUE(tilt->activeSelf());
}

TEST_F(Level, StartVolumeFollowsMusicAndSound) {
    // The columns are music, sound and volume, where a setting of 1 means off. Only both being off
    // makes the level start silent.
    const std::tuple<int, int, float> cases[] = {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 0}};
    for (const auto& [music, sound, volume] : cases) {
        LevelRig level;
        // No case expects one half, so the start has to set the volume each time.
        level.world.setListenerVolume(0.5f);
        level.world.prefs().setInt("Music", music);
        level.world.prefs().setInt("Sound", sound);
        level.start();
        EXPECT_EQ(level.world.listenerVolume(), volume) << music << sound;
    }
}

TEST_F(Level, BackgroundWhilePausedResumesTimeButKeepsThePause) {
    start();
    drive(0);
    backKey();
    world.setBackground(true);
    EXPECT_EQ(world.timeScale(), 0.0f);
    world.step(kFrame);
    world.setBackground(false);
    world.step(kFrame);
    // Coming back sets time running although the level is still paused, so the state and the time
    // scale part ways here.
    EXPECT_EQ(world.timeScale(), 1.0f);
    EXPECT_EQ(gc->currentState, S::isPause);
    EXPECT_EQ(dialogs(), "0001000");
    // The key goes by the state, not by the time scale, so this press still resumes.
    backKey();
    EXPECT_EQ(gc->currentState, S::isGamePlay);
    EXPECT_EQ(dialogs(), "0010000");
}

TEST_F(Level, BackgroundWhileDrivingStopsGameTime) {
    start();
    drive(0);
    world.setBackground(true);
    // Taken once the world is in the background, so the fifty frames that follow must add nothing
    // to it.
    const double t = world.time();
    run(1.0f);
    EXPECT_EQ(world.time(), t);
    world.setBackground(false);
    EXPECT_EQ(world.timeScale(), 1.0f);
}

// Makes a source that does not play by itself, so each counted play comes from the controller. It
// starts out looping, which lets a test see the start turn that off. The 30 s clip outlasts the
// runs, so it does not end in the middle of one. The world must outlive the returned reference.
AudioSource& musicSource(World& world) {
    auto& music = world.createObject("music").addComponent<AudioSource>();
    music.playOnAwake = false;
    music.clip = std::make_shared<AudioClip>(AudioClip{"theme", 30.0f});
    music.loop = true;
    return music;
}

TEST_F(Level, MusicPlaysOnceAtStartAndLoopsTwoSecondsAfterTheScheme) {
    AudioSource& music = musicSource(world);
    // The source goes in through the wire callback because the first play belongs to the level's
    // start.
    start(2, [&](GameControllerScript& c) { c.bgMusic = &music; });
    EXPECT_EQ(music.playCount(), 1);
    EXPECT_FALSE(music.loop);
    gc->selectControls(0);
    // The runs end 1.9 s and 2.1 s after the scheme was chosen, on either side of the 2 s wait.
    run(1.9f);
    EXPECT_EQ(music.playCount(), 1);
    run(0.2f);
    EXPECT_EQ(music.playCount(), 2);
    EXPECT_TRUE(music.loop);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(music.lastPlayedClip(), "theme");
}

TEST_F(Level, MusicSettings) {
    struct Case {
        int music, sound;
        // Both are totals. The first case has 1 and 1, so nothing more was played after the scheme
        // was chosen.
        int playsAtStart, playsLater;
    };
    // Music off: the start still plays the clip once; sound off: no clip is kept to loop.
    const Case cases[] = {{1, 0, 1, 1}, {0, 1, 0, 0}, {1, 1, 0, 0}};
    for (const Case& c : cases) {
        LevelRig level;
        level.world.prefs().setInt("Music", c.music);
        level.world.prefs().setInt("Sound", c.sound);
        AudioSource& music = musicSource(level.world);
        level.start(2, [&](GameControllerScript& g) { g.bgMusic = &music; });
        EXPECT_EQ(music.playCount(), c.playsAtStart) << c.music << c.sound;
        level.gc->selectControls(0);
        // Goes past the 2 s wait, so a scheduled play would have been counted.
        level.run(3.0f);
        EXPECT_EQ(music.playCount(), c.playsLater) << c.music << c.sound;
    }
}

TEST_F(Level, PauseHoldsTheScheduledMusic) {
    AudioSource& music = musicSource(world);
    start(2, [&](GameControllerScript& c) { c.bgMusic = &music; });
    gc->selectControls(0);
    // Uses up one of the 2 s. The 5 s under the pause do not count, so the 1.1 s after the resume
    // are enough to finish the wait.
    run(1.0f);
    gc->pauseGame();
    run(5.0f);
    EXPECT_EQ(music.playCount(), 1);
    gc->pauseElements(2);
    run(1.1f);
    EXPECT_EQ(music.playCount(), 2);
}

TEST_F(Level, UnknownCodesAndMissingLightsChangeNothing) {
    start();
    drive(0);
    gc->GameplayButtons(1);  // no vehicle light component yet
    gc->playSound(3);
    GameObject& vehicle = world.createObject("vehicle");
    auto& lights = vehicle.addComponent<LightController>();
    // Once the lights are set, known codes reach them, so from here on only codes outside the
    // range are tried.
    gc->playerLights = &lights;
    world.step(kFrame);
    gc->GameplayButtons(4);
    gc->GameplayButtons(-1);
    gc->playSound(5);
    gc->playSound(-1);
    EXPECT_EQ(lights.indicatorState, IndState::None);
    // Each sound played through the lights makes a child object on the vehicle, so no children
    // means no sound.
    EXPECT_TRUE(vehicle.children().empty());
    EXPECT_EQ(gc->currentState, S::isGamePlay);
    // The commas make the three calls a single loop body, so each code goes to all three menus.
    for (int a : {3, 4, -1}) gc->pauseElements(a), gc->levelClearMenu(a), gc->gameOverMenu(a);
    EXPECT_EQ(gc->currentState, S::isGamePlay);
    EXPECT_EQ(world.prefs().getInt("Adsss_Banner_Ad"), 2);  // as the level start left it
}

TEST_F(Level, DrivingButtonsReachTheLightComponent) {
    start();
    drive(0);
    GameObject& vehicle = world.createObject("vehicle");
    auto& lights = vehicle.addComponent<LightController>();
    auto clip = std::make_shared<AudioClip>(AudioClip{"clip", 1.0f});
    // One clip serves for all, since the test looks at which child object appears and not at what
    // it plays.
    lights.reverseClip = lights.brakeClip = lights.windShieldClip = lights.hornClip = clip;
    lights.radioChatterClips.assign(5, clip);
    gc->playerLights = &lights;
    world.step(kFrame);
    // Code 3 is there twice because it toggles: the first press gives DoubleInd, the second None.
    // Left changes to right directly, with no press to switch off between them.
    const std::pair<int, IndState> indicators[] = {
        {1, IndState::LeftInd}, {2, IndState::RightInd}, {3, IndState::DoubleInd}, {3, IndState::None}};
    for (const auto& [code, state] : indicators) {
        gc->GameplayButtons(code);
        EXPECT_EQ(lights.indicatorState, state) << code;
    }
    const std::pair<int, const char*> sounds[] = {
        {0, "reverseSound"}, {1, "brakeSound"}, {2, "windShieldSound"}, {3, "hornSound"}, {4, "radioChatter"}};
    for (const auto& [code, child] : sounds) {
        gc->playSound(code);
        EXPECT_NE(vehicle.findChild(child), nullptr) << code;
    }
}

TEST_F(Level, SceneChangesFromTheDialogs) {
    struct Case {
        const char* what;
        S from;
        // The three menus take the same argument, so one loop can call any of them through this
        // pointer.
        void (GameControllerScript::*op)(int32_t);
        int32_t action;
        int32_t bannerAd;  // 2: left as the level start wrote it
    };
    // Action 0 goes to the menu and 1 starts the level again; the level-clear dialog also has 2
    // for the next level. The banner key becomes 1 for the pause restart, the next level and the
    // replay, but stays at 2 for the game-over restart and for each way to the menu.
    const Case cases[] = {
        {"pause restart", S::isPause, &GameControllerScript::pauseElements, 1, 1},
        {"pause menu", S::isPause, &GameControllerScript::pauseElements, 0, 2},
        {"clear next", S::isLevelClear, &GameControllerScript::levelClearMenu, 2, 1},
        {"clear replay", S::isLevelClear, &GameControllerScript::levelClearMenu, 1, 1},
        {"clear menu", S::isLevelClear, &GameControllerScript::levelClearMenu, 0, 2},
        {"over restart", S::isGameOver, &GameControllerScript::gameOverMenu, 1, 2},
        {"over menu", S::isGameOver, &GameControllerScript::gameOverMenu, 0, 2},
    };
    for (const Case& c : cases) {
        LevelRig level;
        level.start();
        // Set by hand so that no level has to be played to its end; the frame after it brings up
        // the matching dialog.
        level.gc->currentState = c.from;
        level.world.step(kFrame);
        (level.gc->*c.op)(c.action);
        EXPECT_EQ(level.gc->currentState, S::isLoading) << c.what;
        // The background appears within the call, while the loading dialog needs the frame stepped
        // below.
        EXPECT_TRUE(level.loadingBG->activeSelf()) << c.what;
        EXPECT_EQ(level.world.prefs().getInt("Adsss_Banner_Ad"), c.bannerAd) << c.what;
        level.world.step(kFrame);
        EXPECT_EQ(level.dialogs(), "0000001") << c.what;
    }
}

TEST_F(Level, RestartFromPauseKeepsTimeStillUntilTheSceneIsReplaced) {
    start();
    drive(0);
    backKey();
    gc->pauseElements(1);
    // Fifty frames under the loading screen: asking for the restart must not set time or sound
    // going again.
    run(1.0f);
    EXPECT_EQ(gc->currentState, S::isLoading);
    EXPECT_EQ(world.timeScale(), 0.0f);
    EXPECT_EQ(world.listenerVolume(), 0.0f);
    EXPECT_EQ(dialogs(), "0000001");
    backKey();  // the back key does nothing while loading
    EXPECT_EQ(gc->currentState, S::isLoading);
}

TEST_F(Level, HintSequencesShowTheirTextsInTurn) {
    start(4);
    GameObject* t[4];
    // The restart hints are wired as well, to prove that the next-level button leaves them alone.
    GameObject* r[4];
    for (int i = 0; i < 4; ++i) {
        // The temporary string lives until the whole statement ends, so c_str stays valid during
        // the call.
        t[i] = make(("text" + std::to_string(i + 1)).c_str(), false);
        r[i] = make(("restart" + std::to_string(i + 1)).c_str(), false);
    }
    gc->text1 = t[0], gc->text2 = t[1], gc->text3 = t[2], gc->text4 = t[3];
    gc->textforRestart1 = r[0], gc->textforRestart2 = r[1], gc->textforRestart3 = r[2], gc->textforRestart4 = r[3];
    gc->wait1 = 1, gc->wait2 = 1, gc->wait3 = 1, gc->wait4 = 1;
    auto shown = [](GameObject* const* texts) {
        std::string s;
        for (int i = 0; i < 4; ++i) s += texts[i]->activeSelf() ? '1' : '0';
        return s;
    };
    gc->currentState = S::isLevelClear;
    gc->levelClearMenu(2);
    std::vector<std::string> seen;
    // Samples fall on whole seconds, where the sequence changes: the first text is up at 1 s, the
    // fourth from 4 s to 6 s, and all are hidden at 7 s. The eighth sample shows that the sequence
    // does not begin again.
    for (int i = 0; i < 8; ++i) {
        run(1.0f);
        seen.push_back(shown(t));
    }
    // wait1, wait2, wait3, wait4, then 3 s on the last text, then all hidden.
    EXPECT_EQ(seen, (std::vector<std::string>{"1000", "0100", "0010", "0001", "0001", "0001", "0000", "0000"}));
    EXPECT_EQ(shown(r), "0000");
}

}  // namespace
}  // namespace pw::test
