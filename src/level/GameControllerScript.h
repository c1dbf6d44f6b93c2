#pragma once
// The level controller of every level scene (tag "GameController"): the level state, the
// dialog that belongs to it, the control schemes, pause and the scene changes of the dialogs;
// the vehicle spawn with its gauges and camera (GameControllerScriptSpawn.cpp); score, level
// clear and game over (GameControllerScriptOutcome.cpp).
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Weak.h"
#include "platform/kits/motorbike/CrashAllowance.h"
#include "platform/reflect/Assets.h"

namespace pw {

class AudioSource;
class GameObject;
class Image;
class LightController;
class LoadOperation;
class Text;

enum class GameState : int32_t {
    isObjective = 0,
    isControlSelection = 1,
    isGamePlay = 2,
    isPause = 3,
    isLevelClear = 4,
    isGameOver = 5,
    isLoading = 6,
};

// The motorbike kit reads the level's crash allowance through CrashAllowance.
class GameControllerScript : public Component, public CrashAllowance {
public:
    GameState currentState = GameState::isObjective;

    Weak<GameObject> objectiveDialogue, controlDialogue, gameplayDialogue, pauseDialogue, levelClearDialogue,
        gameOverDialogue, loadingDialogue;
    // The level-clear dialog's next-level button: hidden at a clear of the last level.
    Weak<GameObject> nextLevelButton;

    // The spawned vehicle's light component; empty until a vehicle with one is spawned.
    Weak<LightController> playerLights;

    std::shared_ptr<LoadOperation> loadingProgress;  // the load this controller started
    float counter = 0;                               // its progress figure, 0 ... 100
    Weak<GameObject> loadingBG;

    float wait1 = 0;
    std::vector<Weak<GameObject>> objectiveElements;
    std::vector<Weak<GameObject>> controls;
    Weak<GameObject> buttonControls, tiltControls, steeringControls;
    Weak<GameObject> buttongaspanel, tiltgaspanel, joystickgaspanel;
    Weak<GameObject> MiniMap;

    // Level start: the vehicle, its gauges and camera, the opening cut scene of scene 1, music.
    std::vector<Weak<GameObject>> truckArray;  // vehicle templates; entry k is the menu's vehicle k
    Weak<GameObject> instPoint;
    bool isTrailer = false;
    Weak<GameObject> trailerShadow;  // carries a FollowScript
    Weak<GameObject> cameraObj;      // the kit's chase camera, shown once the vehicle exists
    Weak<Text> speed, gear;
    Weak<Image> needle, bar;
    int32_t cutSceneSubsTime = 0;
    std::vector<Weak<GameObject>> musiclist;
    Weak<AudioSource> bgMusic;
    Weak<GameObject> LoadedScreen;
    Weak<GameObject> fences;
    Weak<GameObject> player;  // the spawned vehicle

    // Score and outcome.
    Weak<Text> gameScoreDisplay;
    Weak<GameObject> nospanel;
    Weak<Image> lifeBarFill;
    int32_t crashesThreshold = 3;
    Weak<GameObject> backgroundmusicsstop;
    ClipRef winningSound;
    Weak<GameObject> winningText;
    Weak<Text> levelClearScore;
    std::string bundleID;  // the app's store identifier, for rateus

    // The hint sequences before the next level and before a replay.
    Weak<GameObject> text1, text2, text3, text4;
    float wait2 = 0, wait3 = 0, wait4 = 0;
    Weak<GameObject> textforRestart1, textforRestart2, textforRestart3, textforRestart4;
    float waitforrestaret1 = 0, waitforrestaret2 = 0, waitforrestaret3 = 0, waitforrestaret4 = 0;
    Weak<GameObject> loadingscreenforrestart;

    static constexpr int32_t kButtons = 0, kTilt = 1, kJoystick = 2;
    // Steering input modes of the motorbike kit's vehicle controller.
    static constexpr int32_t kInputSimple = 1, kInputTilt = 2;
    static constexpr float kMusicDelay = 2.0f;
    static constexpr float kLastHintTime = 3.0f, kLastRestartHintTime = 1.0f;
    static constexpr float kLoadedScreenTime = 1.0f, kScoreTick = 1.0f, kClearScreenDelay = 1.8f;
    static constexpr int32_t kLevelClearBonus = 5000;
    // The crash allowance bar: the fill at which it warns, and at which it turns red.
    static constexpr float kWarnFill = 0.7f, kDangerFill = 0.4f;
    static constexpr float kCrashesOnBar = 3.0f;
    static constexpr Color kWarnColor{1, 140.0f / 255.0f, 0, 1}, kDangerColor{1, 0, 0, 1};

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    // Dialog and driving-screen buttons.
    void pauseGame();
    void pauseElements(int32_t action);
    void levelClearMenu(int32_t action);
    void gameOverMenu(int32_t action);
    void GameplayButtons(int32_t action);
    void playSound(int32_t soundToPlay);

    // The way to driving.
    void controlSelectionFunction();
    void selectControls(int32_t controlsType);
    void switchToPlayMode();
    void SetControls();
    void ToggleControlElements(bool on);

    // Makes the dialogs match the state, then handles the back key; once a frame.
    void SwitchStates();

    // Level start.
    void instPlayer(int32_t index);
    void SetCamera();
    void PlayMusic();
    void LoadingScreenOff();

    // Score and outcome.
    void UpdateTime();
    void LevelClear();
    void clearScreen();
    void gameOver();
    void Delay();
    void rateus();
    void gotolevel5(int32_t sceneindex);

    void textoneshow();
    void texttwoshow();
    void textthreeshow();
    void textfourshow();
    void end();
    void textoneshowR();
    void texttwoshowR();
    void textthreeshowR();
    void textfourshowR();
    void endR();

    // Shows the loading background and advances `counter` while `loadingProgress` runs.
    void showProgress();

    int32_t typeOfControl() const { return typeOfControl_; }
    // The kit input mode a scheme asks for; the joystick leaves the template's mode alone.
    static std::optional<int32_t> inputModeFor(int32_t controlType);
    // The scheme's key in the preference store.
    static std::string_view schemeKey(int32_t controlType);
    // Fill of the crash allowance bar for a crash count, and the colour it takes (none: as it was).
    static float lifeFill(int32_t crashes);
    static std::optional<Color> lifeColor(float fill);

    int32_t crashAllowance() const override { return crashesThreshold; }
    // The last allowed crash is spent: the level is lost.
    void crashAllowanceSpent() override;

private:
    // The hint texts of a sequence, in showing order.
    using HintTexts = std::array<const Weak<GameObject>*, 4>;
    HintTexts nextLevelHints() const { return {&text1, &text2, &text3, &text4}; }
    HintTexts replayHints() const { return {&textforRestart1, &textforRestart2, &textforRestart3, &textforRestart4}; }
    // Hint k comes on and the ones before it go off; k == 4 leaves them all off.
    static void showHint(const HintTexts& texts, size_t k);

    static void showAll(const std::vector<Weak<GameObject>>& objects, bool on);

    void loadScene(int32_t buildIndex);
    void setVolume(float volume);
    void updateDashboard();
    void applyInputMode();
    // Cleared, lost or leaving: one attempt has one outcome, and nothing later changes it.
    bool outcomeSettled() const;

    int32_t typeOfControl_ = kButtons;
    RoutineId progressRoutine_ = 0;
    ClipRef tempClip;  // bgMusic's clip at the start; empty when sound is off
};

}  // namespace pw
