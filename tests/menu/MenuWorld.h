#pragma once
// A small menu scene built in code: every screen, list and text of MainMenuScript wired to an
// object of its own, so a test can see what the player would see.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "menu/MainMenuScript.h"
#include "menu/PrefKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefStore.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace pw::test {

class MenuWorld : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr int kLevels = 24;
    static constexpr int kVehicles = 8;

    World w;
    GameObject* root = nullptr;
    MainMenuScript* menu = nullptr;
    AudioSource* music = nullptr;
    AudioSource* clicks = nullptr;
    Text* cash = nullptr;
    Text* messageText = nullptr;

    PrefStore& prefs() { return w.prefs(); }
    int32_t key(std::string_view k) { return prefs().getInt(k); }

    GameObject& child(const std::string& name, bool active = true) {
        GameObject& o = w.createUnbuilt(name, root);
        o.setActive(active);
        return o;
    }
    Weak<GameObject> object(const std::string& name, bool active = true) { return &child(name, active); }
    Weak<Text> text(const std::string& name) { return &child(name).addComponent<Text>(); }

    // Wires the scene; `edit` may change fields before the menu wakes. Does not start it.
    template <class Edit>
    void build(Edit&& edit) {
        root = &w.createUnbuilt("MainMenu");
        menu = &root->addComponent<MainMenuScript>();
        MainMenuScript& m = *menu;
        m.text1 = object("Hint1", false);
        m.text2 = object("Hint2", false);
        m.text3 = object("Hint3", false);
        m.text4 = object("Hint4", false);
        m.wait1 = 1.0f;
        m.wait2 = 2.0f;
        m.wait3 = 1.5f;
        m.wait4 = 0.5f;
        m.privacypanel = object("PrivacyPanel");
        m.rewardcanvas = object("RewardCanvas");
        m.click = std::make_shared<AudioClip>(AudioClip{"click", 0.1f});
        m.bgMusic = std::make_shared<AudioClip>(AudioClip{"menuMusic", 30.0f});
        GameObject& audio = child("Audio");
        music = &audio.addComponent<AudioSource>();
        music->playOnAwake = false;
        clicks = &child("Clicks").addComponent<AudioSource>();
        clicks->playOnAwake = false;
        m.musicSource = music;
        m.clickSource = clicks;
        m.playScreenCanvas = object("PlayScreen");
        m.settingsScreenCanvas = object("SettingsScreen");
        m.ModeSelectionCanvas = object("ModeScreen");
        m.levelScreenCanvas = object("LevelScreen");
        m.TimeTrailLevels = object("TimeTrailLevels", false);
        m.vehicleSelectionCanvas = object("VehicleScreen");
        m.loadingScrenCanvas = object("LoadingScreen");
        m.adCashCanvas = object("AdCash", false);
        m.soundOnOff = {object("SoundOn"), object("SoundOff", false)};
        m.musicOnOff = {object("MusicOn"), object("MusicOff", false)};
        m.proModeActivate = object("ProLock");
        m.freeRoamActivate = object("FreeRoamLock");
        m.cashText = text("Cash");
        cash = m.cashText.get();
        m.bundleID = "com.parkway.game";
        for (int i = 0; i < kLevels; ++i) {
            m.levelObjects.push_back(object("Lock" + std::to_string(i + 1)));
            m.selectedTextures.push_back(object("Highlight" + std::to_string(i + 1), false));
        }
        for (int i = 0; i < 3; ++i)
            m.levelSelectionImages.push_back(&child("Preview" + std::to_string(i)).addComponent<Image>());
        m.levelNumberText = text("LevelNumber");
        m.levelSeletionPanels = {object("Page1"), object("Page2", false)};
        for (int k = 0; k < kVehicles; ++k) {
            m.vehicles.push_back(object("Vehicle" + std::to_string(k), k == 0));
            m.vehicleNames.push_back("Bike " + std::to_string(k));
            m.topSpeed.push_back(std::to_string(100 + k));
            m.acceleration.push_back(std::to_string(50 + k));
            m.handling.push_back(std::to_string(10 + k));
            m.vehiclePrices.push_back(std::to_string(k * 1000));
        }
        m.vehicleNameText = text("VehicleName");
        m.topSpeedPlaceHolder = text("TopSpeed");
        m.accelerationPlaceHolder = text("Acceleration");
        m.handlingPlaceHolder = text("Handling");
        m.vehiclePricePlaceHolder = text("Price");
        m.cashPlaceHolder = text("VehicleCash");
        m.buyButton = object("Buy");
        GameObject& box = child("MessageBox", false);
        messageText = &w.createUnbuilt("Label", &box).addComponent<Text>();
        m.displayMessageText = &box;
        m.lessCashMessage = "Not enough cash";
        m.selectVehicleMessage = "Buy this vehicle first";
        Weak<GameObject>* panels[] = {&m.panel1, &m.panel2, &m.panel3, &m.panel4, &m.panel5, &m.panel6, &m.panel7};
        std::string* messages[] = {&m.txtpanel1, &m.txtpanel2, &m.txtpanel3, &m.txtpanel4,
                                   &m.txtpanel5, &m.txtpanel6, &m.txtpanel7};
        for (int p = 0; p < 7; ++p) {
            *panels[p] = object("LockPanel" + std::to_string(p + 1), false);
            *messages[p] = "Locked " + std::to_string(p + 1);
        }
        edit(m);
    }
    void build() {
        build([](MainMenuScript&) {});
    }

    // Builds, wakes and runs the first frame (Start and the first Update).
    void start() {
        if (!root) build();
        w.activateTree(*root);
        frame();
    }

    void frame() { w.step(kFrame); }
    void run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) frame();
    }
    void pressBack() {
        w.input().setKey(Key::Escape, true);
        frame();
        w.input().setKey(Key::Escape, false);
        frame();
    }
    // Calls an operation the way a button does: by its registered name.
    void op(const char* name, std::optional<int32_t> arg = std::nullopt) {
        const TypeInfo* type = Registry::instance().typeOf(*menu);
        ASSERT_NE(type, nullptr);
        const OperationInfo* operation = type->operation(name);
        ASSERT_NE(operation, nullptr) << name;
        ASSERT_EQ(operation->takesInt, arg.has_value()) << name;
        operation->call(*menu, arg.value_or(0));
    }

    static bool shown(const Weak<GameObject>& o) { return o && o->activeSelf(); }
    // The screens the player sees: play, settings, mode, level, vehicle, loading, time trial.
    std::vector<bool> screens() const {
        const MainMenuScript& m = *menu;
        return {shown(m.playScreenCanvas),  shown(m.settingsScreenCanvas),   shown(m.ModeSelectionCanvas),
                shown(m.levelScreenCanvas), shown(m.vehicleSelectionCanvas), shown(m.loadingScrenCanvas),
                shown(m.TimeTrailLevels)};
    }
};

using Screens = std::vector<bool>;
//                              play   settings mode   level  vehicle loading trial
inline const Screens kPlay = {true, false, false, false, false, false, false};
inline const Screens kSettings = {false, true, false, false, false, false, false};
inline const Screens kLevelList = {false, false, false, true, false, false, false};
inline const Screens kVehicleScreen = {false, false, false, false, true, false, false};
inline const Screens kLoading = {false, false, false, false, false, true, false};

}  // namespace pw::test
