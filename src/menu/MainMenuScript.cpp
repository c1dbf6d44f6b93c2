/*
 * Runs the menu as a state machine: button handlers set currentState and switch canvases, and
 * Update lays the canvases out again from that state on each frame, except on the mode screen.
 * Choices go through the preference store, where the mode, the level to load and the selected
 * vehicle are kept for the launch. The launch is a chain of timed hints that ends in playsss,
 * which picks the scene and starts loading it. The sound and music settings live both in the store
 * and in soundStatus and musicStatus, so a change has to write both.
 */
#include "menu/MainMenuScript.h"

#include <string>

#include "menu/BuildIndex.h"
#include "menu/MenuRewards.h"
#include "menu/PrefKeys.h"
#include "menu/SceneLoading.h"
#include "menu/StoreLinks.h"
#include "menu/VehiclePrice.h"
#include "platform/app/AppServices.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefStore.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace pw {

PW_REGISTER(MainMenuScript) {
    using M = MainMenuScript;
    t.field("text1", &M::text1).field("text2", &M::text2).field("text3", &M::text3).field("text4", &M::text4);
    t.field("wait1", &M::wait1).field("wait2", &M::wait2).field("wait3", &M::wait3).field("wait4", &M::wait4);
    t.field("privacypanel", &M::privacypanel).field("rewardcanvas", &M::rewardcanvas);
    t.field("click", &M::click).field("bgMusic", &M::bgMusic);
    t.field("musicSource", &M::musicSource).field("clickSource", &M::clickSource);
    t.field("soundStatus", &M::soundStatus).field("musicStatus", &M::musicStatus);
    t.field("currentState", &M::currentState);
    t.field("playScreenCanvas", &M::playScreenCanvas)
        .field("settingsScreenCanvas", &M::settingsScreenCanvas)
        .field("ModeSelectionCanvas", &M::ModeSelectionCanvas)
        .field("levelScreenCanvas", &M::levelScreenCanvas)
        .field("TimeTrailLevels", &M::TimeTrailLevels)
        .field("vehicleSelectionCanvas", &M::vehicleSelectionCanvas)
        .field("loadingScrenCanvas", &M::loadingScrenCanvas)
        .field("adCashCanvas", &M::adCashCanvas);
    t.field("soundOnOff", &M::soundOnOff).field("musicOnOff", &M::musicOnOff);
    t.field("proModeActivate", &M::proModeActivate).field("freeRoamActivate", &M::freeRoamActivate);
    t.field("cashText", &M::cashText).field("ToggleTimeMode", &M::ToggleTimeMode);
    t.field("bundleID", &M::bundleID)
        .field("moreGamesLink", &M::moreGamesLink)
        .field("rateLink", &M::rateLink)
        .field("developerAccountID", &M::developerAccountID)
        .field("instagramLink", &M::instagramLink)
        .field("twitterLink", &M::twitterLink);
    t.field("levelObjects", &M::levelObjects)
        .field("selectedTextures", &M::selectedTextures)
        .field("levelSelectionImages", &M::levelSelectionImages)
        .field("levelNumberText", &M::levelNumberText)
        .field("selectedLevel", &M::selectedLevel)
        .field("levelSeletionPanels", &M::levelSeletionPanels)
        .field("panelCounter", &M::panelCounter)
        .field("freeroam", &M::freeroam);
    t.field("vehicles", &M::vehicles)
        .field("vehicleNames", &M::vehicleNames)
        .field("topSpeed", &M::topSpeed)
        .field("acceleration", &M::acceleration)
        .field("handling", &M::handling)
        .field("vehicleNameText", &M::vehicleNameText)
        .field("topSpeedPlaceHolder", &M::topSpeedPlaceHolder)
        .field("accelerationPlaceHolder", &M::accelerationPlaceHolder)
        .field("handlingPlaceHolder", &M::handlingPlaceHolder)
        .field("vehicleCounter", &M::vehicleCounter)
        .field("vehiclePrices", &M::vehiclePrices)
        .checkText([](std::string_view price) -> std::optional<std::string> {
            // An empty result accepts the text; a string is the reason for refusing it. Checking
            // with VehiclePrice::parse means a price passes here exactly when that parser can read
            // it.
            if (VehiclePrice::parse(price)) return std::nullopt;
            return "expected a price in whole cash units (decimal digits), got \"" + std::string(price) + "\"";
        })
        .field("vehiclePricePlaceHolder", &M::vehiclePricePlaceHolder)
        .field("cashPlaceHolder", &M::cashPlaceHolder)
        .field("buyButton", &M::buyButton)
        .field("displayMessageText", &M::displayMessageText)
        .field("lessCashMessage", &M::lessCashMessage)
        .field("selectVehicleMessage", &M::selectVehicleMessage);
    t.field("panel1", &M::panel1).field("panel2", &M::panel2).field("panel3", &M::panel3).field("panel4", &M::panel4);
    t.field("panel5", &M::panel5).field("panel6", &M::panel6).field("panel7", &M::panel7);
    t.field("txtpanel1", &M::txtpanel1).field("txtpanel2", &M::txtpanel2).field("txtpanel3", &M::txtpanel3);
    t.field("txtpanel4", &M::txtpanel4).field("txtpanel5", &M::txtpanel5).field("txtpanel6", &M::txtpanel6);
    t.field("txtpanel7", &M::txtpanel7).field("counter", &M::counter);

    // The timed hint steps are registered under the same strings that the Invoke calls further
    // down pass, so a renamed step has to be changed in both places.
    t.op("buttonClick", &M::buttonClick)
        .op("playScreenOptions", &M::playScreenOptions)
        .op("settingsScreenOptions", &M::settingsScreenOptions)
        .op("modeSelectionScreenOptions", &M::modeSelectionScreenOptions)
        .op("GameStateUpdate", &M::GameStateUpdate)
        .op("ExitfromGame", &M::ExitfromGame)
        .op("privacyOn", &M::privacyOn)
        .op("privacyaccept", &M::privacyaccept)
        .op("privacydeclined", &M::privacydeclined)
        .op("textoneshow", &M::textoneshow)
        .op("texttwoshow", &M::texttwoshow)
        .op("textthreeshow", &M::textthreeshow)
        .op("textfourshow", &M::textfourshow)
        .op("end", &M::end)
        .op("playsss", &M::playsss)
        .op("VideoRewardVideo", &M::VideoRewardVideo)
        .op("rewardon", &M::rewardon)
        .op("rewardoff", &M::rewardoff)
        .op("NetworkBackButton", &M::NetworkBackButton);
    t.op("levelScreenOption", &M::levelScreenOption)
        .op("carSelectionOptions", &M::carSelectionOptions)
        .op("selectLevel", &M::selectLevel)
        .op("updateSelectedLevel", &M::updateSelectedLevel)
        .op("updateLevels", &M::updateLevels)
        .op("updateVehicle", &M::updateVehicle)
        .op("updateCashOptions", &M::updateCashOptions)
        .op("checkingpanel", &M::checkingpanel)
        .op("messageshowforbike1", &M::messageshowforbike1)
        .op("messageshowforbike2", &M::messageshowforbike2)
        .op("messageshowforbike3", &M::messageshowforbike3)
        .op("messageshowforbike4", &M::messageshowforbike4)
        .op("messageshowforbike5", &M::messageshowforbike5)
        .op("messageshowforbike6", &M::messageshowforbike6)
        .op("messageshowforbike7", &M::messageshowforbike7)
        .op("BuyMessageDestroy", &M::BuyMessageDestroy)
        .op("gurageselection", &M::gurageselection);
}

// ---- engine hooks

void MainMenuScript::Awake() {
    reportContentErrors();
}

void MainMenuScript::Start() {
    PrefStore& store = prefs();
    store.setInt(PrefKeys::kBannerAd, 2);  // no banner in the menu

    // The privacy panel opens only on request; remember that the menu has run once.
    setActive(privacypanel, false);
    if (store.getInt(PrefKeys::kOneTimePrivacyPanel) == 0) store.setInt(PrefKeys::kOneTimePrivacyPanel, 1);

    setActive(rewardcanvas, false);
    showCash();

    // Set outright, along with the volume below, so that a stopped clock or a lowered volume left
    // from before does not carry over into the menu.
    world()->setTimeScale(1);
    currentState = MainMenuState::PlayScreen;
    vehicleCounter = 0;
    AudioListener::setVolume(*world(), 1);
    store.setInt(PrefKeys::kOldMenu, 0);

    // Looked up before initialiseFirstRun gets the store, so the answer describes the store as it
    // was found. On a first run both settings start as ON without being read.
    const bool firstRun = !store.hasKey(PrefKeys::kSecondTime);
    PrefKeys::initialiseFirstRun(store);
    soundStatus = firstRun ? ON : store.getInt(PrefKeys::kSound);
    musicStatus = firstRun ? ON : store.getInt(PrefKeys::kMusic);

    AudioSource* music = musicSource.get();
    // The clip is assigned even when music is off, so that switching music on later in the
    // settings has something to play.
    if (music) music->clip = bgMusic;
    if (musicStatus != ON) {
        Log::info("Music is off", &gameObject());
    } else if (music) {
        music->loop = true;
        music->Play();
    }
    // showCash writes only cashText; this second label gets its value here.
    setText(cashPlaceHolder, std::to_string(store.getInt(PrefKeys::kCash)));
}

// Lays out the canvases for the current state and handles the back key. A handler that switches
// one of these canvases without also changing currentState sees its change undone on the next
// frame, except on the mode screen.
void MainMenuScript::Update() {
    checkingpanel();
    // Read from the store on each frame, so code that changes the cash does not have to refresh
    // this label.
    showCash();
    MenuRewards::payRewardVideo(prefs(), cashText);

    // Read once for the single case that runs: a state set by a back press is not acted on until
    // the next frame.
    const bool back = world()->input().getKeyDown(Key::Escape);
    switch (currentState) {
        case MainMenuState::PlayScreen:
            // The layout comes before the back check here and in the cases below, so canvases
            // switched by a back press are not overwritten in the same frame.
            GameStateUpdate(0);
            if (back) ExitfromGame();
            break;
        case MainMenuState::SettingsScreen:
            GameStateUpdate(1);
            if (back) backToPlayScreen(settingsScreenCanvas);
            break;
        case MainMenuState::ModeSelectionScreen:
            break;  // the mode screen also hosts the time-trial list; handlers own its objects
        case MainMenuState::LevelSelectionScreen:
            GameStateUpdate(3);
            if (back) backToPlayScreen(levelScreenCanvas);
            break;
        case MainMenuState::TimerSelectionScreen:
            GameStateUpdate(4);
            if (back) {
                setActive(vehicleSelectionCanvas, false);
                setActive(TimeTrailLevels, true);
            }
            break;
        case MainMenuState::VehicleSelectionScreen:
            GameStateUpdate(5);
            if (back) {
                setActive(vehicleSelectionCanvas, false);
                currentState = MainMenuState::LevelSelectionScreen;
                setActive(levelScreenCanvas, true);
            }
            break;
        case MainMenuState::LoadingScreen:
            // The back key does nothing while this screen is up.
            GameStateUpdate(6);
            break;
    }
}

// Resuming sets the time scale to 1 and not to the value it had before the pause, which fits a
// menu that Start puts at 1.
void MainMenuScript::OnApplicationPause(bool paused) {
    world()->setTimeScale(paused ? 0.0f : 1.0f);
}

// ---- play, settings and mode screens

void MainMenuScript::buttonClick() {
    // Needs both the source and the clip; with either one unset the press is silent.
    if (AudioSource* source = clickSource.get(); source && click) source->PlayOneShot(click);
}

void MainMenuScript::playScreenOptions(int32_t option) {
    buttonClick();
    switch (option) {
        case 0:
            ExitfromGame();
            break;
        case 1: {
            // The two objects are only ever switched off here. With 5 or 6 in the store only
            // freeRoamActivate goes, from 7 on both go, and at 4 neither does.
            const int32_t open = prefs().getInt(PrefKeys::kLevelsClearedAmature);
            if (open > 4) setActive(freeRoamActivate, false);
            if (open > 6) setActive(proModeActivate, false);
            currentState = MainMenuState::ModeSelectionScreen;
            setActive(playScreenCanvas, false);
            setActive(ModeSelectionCanvas, true);
            break;
        }
        case 2:
            currentState = MainMenuState::SettingsScreen;
            setActive(playScreenCanvas, false);
            setActive(settingsScreenCanvas, true);
            // The status value itself serves as the list index here, whereas the toggles in
            // settingsScreenOptions switch element 1 on for OFF and off for ON.
            showElement(soundOnOff, soundStatus, true);
            showElement(musicOnOff, musicStatus, true);
            break;
        case 3:
            openURL(moreGamesLink, "moreGamesLink");
            break;
        case 4:
            openURL(rateLink, "rateLink");
            break;
        case 5:
            openURL(instagramLink, "instagramLink");
            break;
        case 6:
            openURL(twitterLink, "twitterLink");
            break;
        case 7:
            openURL(StoreLinks::developerPage(developerAccountID), "developerAccountID");
            break;
        case 8: {
            // There may be no address for this identifier, so the log line is guarded. openURL
            // takes the optional as it is and reports the missing case itself.
            const auto address = StoreLinks::appPage(bundleID);
            if (address) Log::info(*address, &gameObject());
            openURL(address, "bundleID");
            break;
        }
        default:
            Log::info("Invalid argument in Play Screen Dialogue", &gameObject());
            break;
    }
}

void MainMenuScript::settingsScreenOptions(int32_t option) {
    PrefStore& store = prefs();
    switch (option) {
        case 0:
            backToPlayScreen(settingsScreenCanvas);
            break;
        case 1:
            // The stored value decides which way the toggle goes, not soundStatus. Both are then
            // written, so they agree again even if they had drifted apart.
            if (store.getInt(PrefKeys::kSound) == ON) {
                store.setInt(PrefKeys::kSound, OFF);
                soundStatus = OFF;
                showElement(soundOnOff, 1, true);
            } else {
                store.setInt(PrefKeys::kSound, ON);
                soundStatus = ON;
                showElement(soundOnOff, 1, false);
            }
            break;
        case 2:
            // Unlike the sound toggle, this one acts at once on its audio source, and does so
            // after the setting is stored. A missing source still lets the setting change.
            if (store.getInt(PrefKeys::kMusic) != ON) {
                store.setInt(PrefKeys::kMusic, ON);
                musicStatus = ON;
                showElement(musicOnOff, 1, false);
                if (AudioSource* music = musicSource.get()) music->Play();
            } else {
                store.setInt(PrefKeys::kMusic, OFF);
                musicStatus = OFF;
                showElement(musicOnOff, 1, true);
                if (AudioSource* music = musicSource.get()) music->Stop();
            }
            break;
        default:
            break;
    }
}

void MainMenuScript::modeSelectionScreenOptions(int32_t option) {
    buttonClick();
    PrefStore& store = prefs();
    // Reads the mode when it is called, not when it is defined, so case 2 logs the 0 it has just
    // written.
    const auto logMode = [&] {
        Log::info(std::to_string(store.getInt(PrefKeys::kMode)) + " Amateur Mode", &gameObject());
    };
    switch (option) {
        case 0:
            currentState = MainMenuState::PlayScreen;
            setActive(ModeSelectionCanvas, false);
            setActive(playScreenCanvas, true);
            break;
        case 1:
            // Works only after option 3 has put 1 in the store; with another mode the press does
            // nothing beyond the click sound.
            if (store.getInt(PrefKeys::kMode) != 1) break;
            // Straight from the mode screen the launch takes the last confirmed level; with none
            // confirmed yet that would reload the menu, so the pro-mode scene is taken instead.
            if (store.getInt(PrefKeys::kLoadLevel) < BuildIndex::kFirstLevel)
                store.setInt(PrefKeys::kLoadLevel, BuildIndex::kProMode);
            // The vehicle at vehicleCounter is prepared before its canvas is switched on, so the
            // screen does not open on the details of another one.
            updateVehicle(vehicleCounter);
            updateCashOptions(vehicleCounter);
            currentState = MainMenuState::VehicleSelectionScreen;
            setActive(vehicleSelectionCanvas, true);
            setActive(ModeSelectionCanvas, false);
            updateLevels();
            break;
        case 2:
            // The mode and ToggleTimeMode are set before updateLevels runs, so that it finds the
            // new choice. True goes with the level screen here, false with the time-trial list in
            // case 6.
            store.setInt(PrefKeys::kMode, 0);
            ToggleTimeMode = true;
            currentState = MainMenuState::LevelSelectionScreen;
            updateLevels();
            setActive(ModeSelectionCanvas, false);
            showCash();
            setActive(levelScreenCanvas, true);
            logMode();
            break;
        case 3:
            // Only records the mode and stays on this screen; option 1 is the step that moves on
            // to the vehicles.
            store.setInt(PrefKeys::kMode, 1);
            Log::info(std::to_string(store.getInt(PrefKeys::kMode)), &gameObject());
            break;
        case 4:
            break;
        case 5:
            currentState = MainMenuState::ModeSelectionScreen;
            setActive(ModeSelectionCanvas, true);
            showCash();
            setActive(playScreenCanvas, false);
            logMode();
            break;
        case 6:
            // The time-trial list sits over the mode screen: the state stays on the mode screen.
            store.setInt(PrefKeys::kMode, 0);
            ToggleTimeMode = false;
            updateLevels();
            setActive(ModeSelectionCanvas, false);
            showCash();
            setActive(TimeTrailLevels, true);
            break;
        case 8:
            currentState = MainMenuState::ModeSelectionScreen;
            setActive(ModeSelectionCanvas, true);
            setActive(levelScreenCanvas, false);
            break;
        default:  // 7, and anything unknown: back from the time-trial list
            currentState = MainMenuState::ModeSelectionScreen;
            setActive(TimeTrailLevels, false);
            setActive(ModeSelectionCanvas, true);
            break;
    }
}

// Switches each canvas by comparing it with one state, so at most one of the six is on afterwards.
// It does not change currentState, which stays the caller's job.
void MainMenuScript::GameStateUpdate(int32_t state) {
    // Checked before the cast, because a number that matches no state would switch all the
    // canvases below off and leave an empty screen.
    if (state < 0 || state > 6) {
        Log::info("Error in GameStateUpdate Method!!!", &gameObject());
        return;
    }
    const auto s = static_cast<MainMenuState>(state);
    setActive(playScreenCanvas, s == MainMenuState::PlayScreen);
    setActive(settingsScreenCanvas, s == MainMenuState::SettingsScreen);
    setActive(ModeSelectionCanvas, s == MainMenuState::ModeSelectionScreen);
    setActive(levelScreenCanvas, s == MainMenuState::LevelSelectionScreen);
    setActive(vehicleSelectionCanvas, s == MainMenuState::VehicleSelectionScreen);
    setActive(loadingScrenCanvas, s == MainMenuState::LoadingScreen);
    // The time-trial list is switched on here but not off for the other states; leaving it is up
    // to the handlers, such as the default case of modeSelectionScreenOptions.
    if (s == MainMenuState::TimerSelectionScreen) setActive(TimeTrailLevels, true);
}

void MainMenuScript::ExitfromGame() {
    world()->app().quit();
}

void MainMenuScript::privacyOn() {
    setActive(privacypanel, true);
}

// Either answer is stored as soon as it is given, 1 here and 0 in privacydeclined, and both close
// the panel.
void MainMenuScript::privacyaccept() {
    prefs().setInt(PrefKeys::kGDPRConstent, 1);
    setActive(privacypanel, false);
}

void MainMenuScript::privacydeclined() {
    prefs().setInt(PrefKeys::kGDPRConstent, 0);
    setActive(privacypanel, false);
}

// ---- hint sequence and launch

void MainMenuScript::textoneshow() {
    setActive(text1, true);
    // Each step schedules the next one, so the waits add up. With wait2, wait3 and wait4 at 2, 3
    // and 3 seconds, the fourth hint appears 8 seconds after the first; kLastHintSeconds and
    // kLaunchDelay then pass before playsss runs.
    Invoke("texttwoshow", wait2);
}

void MainMenuScript::texttwoshow() {
    setActive(text1, false);
    setActive(text2, true);
    Invoke("textthreeshow", wait3);
}

void MainMenuScript::textthreeshow() {
    // Hides all the earlier hints and not just the last one, so the step also shows the right
    // picture when it is called on its own.
    setActive(text1, false);
    setActive(text2, false);
    setActive(text3, true);
    Invoke("textfourshow", wait4);
}

void MainMenuScript::textfourshow() {
    setActive(text1, false);
    setActive(text2, false);
    setActive(text3, false);
    setActive(text4, true);
    Invoke("end", kLastHintSeconds);
}

void MainMenuScript::end() {
    // Leaves the fourth hint on show during this last delay, as nothing here switches it off.
    Invoke("playsss", kLaunchDelay);
}

void MainMenuScript::playsss() {
    // Stored before the load is started, so the scene that comes up can already read the choice.
    prefs().setInt(PrefKeys::kSelectedVehicle, vehicleCounter);
    int32_t index = 0;
    if (freeroam) {
        // The flag is used up by one launch; left set, it would send the next launch to free roam
        // as well, whatever level had been chosen.
        freeroam = false;
        index = BuildIndex::kFreeRoam;
    } else {
        // The free-roam branch skips this value and leaves it in the store, so the last chosen
        // level is still there afterwards.
        index = prefs().getInt(PrefKeys::kLoadLevel);
    }
    // The load has to start first, because the coroutine is handed the progress object it returns.
    loadingProgress = SceneLoading::load(*world(), index);
    StartCoroutine(SceneLoading::showProgress(counter, loadingProgress));
}

// ---- rewarded video and the earn-cash screen

void MainMenuScript::VideoRewardVideo() {
    // Only makes the request; Update passes the same store to payRewardVideo on each frame, so
    // nothing here waits for the video.
    MenuRewards::requestRewardVideo(prefs());
}
void MainMenuScript::rewardon() {
    MenuRewards::showRewardPanel(rewardcanvas, true);
}
void MainMenuScript::rewardoff() {
    MenuRewards::showRewardPanel(rewardcanvas, false);
}
void MainMenuScript::NetworkBackButton() {
    // The returned state has to be kept: Update lays out the canvases from currentState and would
    // otherwise bring the old screen back. GameStateUpdate does not handle adCashCanvas, so it is
    // passed along to be dealt with there.
    currentState = MenuRewards::leaveEarnCash(adCashCanvas, vehicleSelectionCanvas);
}

// ---- helpers

PrefStore& MainMenuScript::prefs() const {
    return world()->prefs();
}

// An index outside the list is ignored, so a scene may fill in fewer elements than the handlers
// address. The sign is tested before the cast, as a negative index would turn into a huge one.
void MainMenuScript::showElement(const std::vector<Weak<GameObject>>& list, int32_t index, bool on) {
    if (index >= 0 && static_cast<size_t>(index) < list.size()) setActive(list[static_cast<size_t>(index)], on);
}

void MainMenuScript::setText(const Weak<Text>& text, const std::string& value) {
    // A label that is unset or already gone is skipped, so callers need no check of their own.
    if (Text* t = text.get()) t->text = value;
}

void MainMenuScript::showCash() {
    setText(cashText, std::to_string(prefs().getInt(PrefKeys::kCash)));
}

void MainMenuScript::backToPlayScreen(const Weak<GameObject>& from) {
    setActive(from, false);
    // The state changes together with the canvases; without this line Update would switch the
    // screen being left on again in the next frame.
    currentState = MainMenuState::PlayScreen;
    setActive(playScreenCanvas, true);
}

void MainMenuScript::openURL(const std::optional<std::string>& address, const char* what) {
    // StoreLinks gives no address when it cannot use the identifier. The text in what names the
    // field to correct, so the log points at the setting and not at the button.
    if (!address) {
        Log::error(std::string("MainMenuScript: ") + what + " is not a plain store identifier; nothing opened",
                   &gameObject());
        return;
    }
    world()->app().openURL(*address);  // refuses an empty address with a warning
}

}  // namespace pw
