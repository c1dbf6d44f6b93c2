#pragma once
// The menu scene's controller: the screen state, the play, settings and mode screens, the
// level list and the vehicle screen with purchases, the hint sequence and the level launch.
// Buttons call the screen handlers with an int code that selects the pressed button.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "menu/MainMenuState.h"
#include "platform/core/Component.h"
#include "platform/core/Weak.h"
#include "platform/reflect/Assets.h"

namespace pw {

class AudioSource;
class GameObject;
class Image;
class LoadOperation;
class PrefStore;
class Text;

class MainMenuScript : public Component {
public:
    // ---- screens and start-up
    Weak<GameObject> text1, text2, text3, text4;  // hint texts shown while the level loads
    float wait1 = 0, wait2 = 0, wait3 = 0, wait4 = 0;
    Weak<GameObject> privacypanel;
    Weak<GameObject> rewardcanvas;
    static constexpr int32_t ON = 0;  // stored value of "Music" / "Sound" when on
    static constexpr int32_t OFF = 1;
    ClipRef click, bgMusic;
    Weak<AudioSource> musicSource, clickSource;
    int32_t soundStatus = 0, musicStatus = 0;  // copies of "Sound" and "Music"
    MainMenuState currentState = MainMenuState::PlayScreen;
    Weak<GameObject> playScreenCanvas, settingsScreenCanvas, ModeSelectionCanvas, levelScreenCanvas, TimeTrailLevels,
        vehicleSelectionCanvas, loadingScrenCanvas, adCashCanvas;
    std::vector<Weak<GameObject>> soundOnOff, musicOnOff;  // 0: on-indicator, 1: off-marker
    Weak<GameObject> proModeActivate, freeRoamActivate;    // lock overlays on the mode screen
    Weak<Text> cashText;
    bool ToggleTimeMode = true;  // true: the career list is in use; false: the time-trial list

    // ---- store links (settings of the build)
    std::string bundleID;
    std::string moreGamesLink;                                   // the maker's page in the app store (play option 3)
    std::string rateLink;                                        // this app's page for a rating (play option 4)
    std::string developerAccountID, instagramLink, twitterLink;  // play options 7, 5, 6

    // ---- level list
    std::vector<Weak<GameObject>> levelObjects;      // lock overlay per career level, level 1 first
    std::vector<Weak<GameObject>> selectedTextures;  // highlight per career level
    std::vector<Weak<Image>> levelSelectionImages;   // three preview pictures
    Weak<Text> levelNumberText;
    int32_t selectedLevel = 0;
    std::vector<Weak<GameObject>> levelSeletionPanels;  // the two pages of the list
    int32_t panelCounter = 0;
    bool freeroam = false;

    // ---- vehicle screen (the order of `vehicles` is the vehicle index k)
    std::vector<Weak<GameObject>> vehicles;
    std::vector<std::string> vehicleNames, topSpeed, acceleration, handling;
    Weak<Text> vehicleNameText, topSpeedPlaceHolder, accelerationPlaceHolder, handlingPlaceHolder;
    int32_t vehicleCounter = 0;
    std::vector<std::string> vehiclePrices;  // decimal integers, checked when the scene loads
    Weak<Text> vehiclePricePlaceHolder, cashPlaceHolder;
    Weak<GameObject> buyButton;
    Weak<GameObject> displayMessageText;
    std::string lessCashMessage, selectVehicleMessage;
    Weak<GameObject> panel1, panel2, panel3, panel4, panel5, panel6, panel7;
    std::string txtpanel1, txtpanel2, txtpanel3, txtpanel4, txtpanel5, txtpanel6, txtpanel7;

    // ---- level launch
    std::shared_ptr<LoadOperation> loadingProgress;  // the load this menu started
    float counter = 0;                               // its progress figure, 0 ... 100

    static constexpr int32_t kLockPanels = 7;
    static constexpr float kMessageSeconds = 1.5f;
    static constexpr float kLastHintSeconds = 3.0f;
    static constexpr float kLaunchDelay = 0.5f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    // ---- screen handlers (MainMenuScript.cpp)
    void buttonClick();
    void playScreenOptions(int32_t option);
    void settingsScreenOptions(int32_t option);
    void modeSelectionScreenOptions(int32_t option);
    void GameStateUpdate(int32_t state);
    void ExitfromGame();
    void privacyOn();
    void privacyaccept();
    void privacydeclined();
    void textoneshow();
    void texttwoshow();
    void textthreeshow();
    void textfourshow();
    void end();
    void playsss();

    // ---- rewarded video and the earn-cash screen (served by MenuRewards)
    void VideoRewardVideo();
    void rewardon();
    void rewardoff();
    void NetworkBackButton();

    // ---- level list and vehicle screen (MainMenuScriptSelection.cpp)
    void levelScreenOption(int32_t option);
    void carSelectionOptions(int32_t option);
    void selectLevel(int32_t clickedLevel);
    void updateSelectedLevel(int32_t level);
    void updateLevels();
    void updateVehicle(int32_t veh);
    void updateCashOptions(int32_t veh);
    void checkingpanel();
    void messageshowforbike1();
    void messageshowforbike2();
    void messageshowforbike3();
    void messageshowforbike4();
    void messageshowforbike5();
    void messageshowforbike6();
    void messageshowforbike7();
    void BuyMessageDestroy();
    void gurageselection();

    // The price of vehicle k, or none when the content gives no decimal integer for it.
    std::optional<int32_t> priceOf(int32_t k) const;

private:
    PrefStore& prefs() const;
    static void showElement(const std::vector<Weak<GameObject>>& list, int32_t index, bool on);
    static void setText(const Weak<Text>& text, const std::string& value);
    void showCash();
    void backToPlayScreen(const Weak<GameObject>& from);
    void openURL(const std::optional<std::string>& address, const char* what);
    void openVehicleScreen();
    void showVehicle(int32_t k);
    void showMessage(const std::string& message);
    void reportContentErrors();
    Weak<GameObject> lockPanel(int32_t k) const;  // k = 1 ... 7
    const std::string& lockMessage(int32_t k) const;
};

}  // namespace pw
