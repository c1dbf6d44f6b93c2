#pragma once
// The level controller of truck levels (tag "GameController"), driven with the car kit: the
// objective, the control choice, an engine start before driving, a level clock that ends the
// level at zero and pays a time bonus, its own dialogs and scene changes, and a loading bar it
// draws itself (BackupGameControllerScript.cpp). The vehicle spawn, its shadows, camera and
// music are in BackupGameControllerScriptSpawn.cpp; the clock, clear, game over and the
// loading bar in BackupGameControllerScriptOutcome.cpp.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Weak.h"
#include "platform/reflect/Assets.h"

namespace pw {

class AudioSource;
class CarController;
class GameObject;
class LightController;
class LoadOperation;
class Text;

// The values differ from the main controller's from 2 on: the engine start has its own state.
enum class BackupGameState : int32_t {
    isObjective = 0,
    isControlSelection = 1,
    isWaitForStart = 2,
    isGamePlay = 3,
    isPause = 4,
    isLevelClear = 5,
    isGameOver = 6,
    isLoading = 7,
};

class BackupGameControllerScript : public Component {
public:
    using GameState = BackupGameState;

    GameState currentState = GameState::isObjective;

    // Run-time values (not set in scenes; registered so that scenarios can read them).
    float presentLevelTimer = 0;  // seconds left
    std::string levelTime = "00:00";
    float gameScore = 0;  // time bonus points
    float posx = 220;     // the replay button's x when it stands alone

    // Level start and spawn.
    std::vector<Weak<GameObject>> truckArray;  // vehicle templates; entry k is the menu's vehicle k
    Weak<GameObject> instPoint;
    bool isTrailer = false;
    Weak<GameObject> trailerShadow;  // carries a FollowScript
    Weak<GameObject> shadow;         // the truck's own shadow, carries a FollowScript
    Weak<GameObject> cameraObj;      // carries the car kit's CarCameraManager
    int32_t cutSceneSubsTime = 0;
    Weak<AudioSource> bgMusic;
    ClipRef instructions;  // spoken once at the start
    Weak<GameObject> fences;
    Weak<GameObject> player;  // the spawned vehicle
    Weak<LightController> playerLights;

    // Dialogs and controls.
    std::vector<Weak<GameObject>> objectiveElements;
    Weak<GameObject> controlDialogue, pauseDialogue, levelClearDialogue, gameOverDialogue;
    std::vector<Weak<GameObject>> controls;  // every driving control, the engine button too
    int32_t engineButton = 0;                // index of the engine button in controls
    // The steering controls of each scheme (steer buttons, steering wheel, tilt source): only the
    // chosen scheme's show while driving, with the rest of the controls.
    std::vector<Weak<GameObject>> buttonControls, wheelControls, tiltControls;
    Weak<GameObject> nextLevelButton, sameLevelButton;
    // The car kit's on-screen pedals and steering wheel, handed to the spawned truck (the truck
    // template cannot name the level's screen).
    Weak<GameObject> kitGasPedal, kitBrakePedal, kitSteeringWheel;

    // Read-outs.
    Weak<Text> gameTime, gameScoreDisplay;
    Weak<Text> pauseGameTime, pauseScore;
    Weak<Text> levelClearTime, levelClearScore;
    Weak<Text> gameOverTime, gameOverScore;
    Weak<GameObject> winningText;
    ClipRef winningSound;

    // Loading.
    std::shared_ptr<LoadOperation> loadingProgress;
    float counter = 0;  // load-progress figure, 0 ... 100
    Weak<GameObject> loadingBG;
    TextureRef truck, blackBG, blueBG;  // the loading bar's pictures

    // The level clock in seconds: career levels 1 to 15 at their build index, the same levels in
    // pro mode at build index + 15. Fixed here, not per scene.
    static constexpr std::array<int32_t, 31> gameTimer{300, 300, 360, 360, 340, 340, 200, 280, 200, 320, 300,
                                                       240, 300, 300, 300, 300, 180, 120, 240, 220, 260, 140,
                                                       240, 200, 300, 300, 240, 300, 300, 300, 300};
    static constexpr int32_t kProOffset = 15;
    static constexpr float kFreeModeClock = 1200;
    static constexpr float kFallbackClock = 300;  // a scene outside the table still gets a clock
    static constexpr int32_t kLastLevelWithNext = 14;
    static constexpr float kTick = 1.0f, kMusicDelay = 2.0f, kClearScreenDelay = 3.0f;
    static constexpr int32_t kClearBase = 100, kClearPerLevel = 100;
    static constexpr const char* kEngineButtonName = "Engine ON/OFF";
    static constexpr int32_t kButtons = 0, kSteeringWheel = 1, kTilt = 2;

    void Start() override;
    void Update() override;
    void OnGUI() override;

    // Buttons.
    void skipCutScene();
    void selectControls(int32_t controlsType);
    void toggleEngine();
    void pauseGame();
    void pauseElements(int32_t action);
    void levelClearMenu(int32_t action);
    void gameOverMenu(int32_t action);
    void leftInd();
    void rightInd();
    void doubleInd();
    void frontLights();
    void playSound(int32_t soundToPlay);

    // The way to driving.
    void controlSelectionFunction();
    void switchToPlayMode();

    // Level start.
    void instPlayer(int32_t index);
    void PlayMusic();

    // Clock and outcome.
    void UpdateTime();
    void LevelClear();
    void clearScreen();
    void gameOver();
    void showProgress();

    int32_t typeOfControl() const { return typeOfControl_; }

    // The clock for a scene and "mode": none when the scene is outside the table.
    static std::optional<float> levelClock(int32_t buildIndex, int32_t mode);
    // "{0:00}:{1:00}" of whole minutes and seconds left, both cut toward zero.
    static std::string clockText(float timeLeft);
    // Time bonus points: floor(time left x 10).
    static float timeBonus(float timeLeft);
    // Cash a clear adds in a scene with that bonus.
    static int64_t clearPay(int32_t buildIndex, float bonus);

private:
    static void showAll(const std::vector<Weak<GameObject>>& objects, bool on);
    CarController* car() const;
    void applyScheme();
    void showControlsBut(const char* name);
    // Shows the chosen scheme's steering (on) or hides every scheme's (off).
    void showSteering(bool on);
    void loadScene(int32_t buildIndex);
    void setVolume(float volume);
    void showScore(Text* text) const;
    // Cleared, lost or leaving: one attempt has one outcome, and nothing later changes it.
    bool outcomeSettled() const;

    int32_t typeOfControl_ = kButtons;
    RoutineId progressRoutine_ = 0;
    ClipRef tempClip_;
};

}  // namespace pw
