#pragma once
// Every preference key the game reads or writes, in one place. Keys are case-sensitive and
// their spelling is part of the save format: never write a key literal anywhere else.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pw {

class PrefStore;

class PrefKeys {
public:
    // Progress and economy.
    static constexpr std::string_view kCash = "Cash";
    static constexpr std::string_view kLevelsClearedAmature = "LevelsClearedAmature";
    static constexpr std::string_view kLevelsClearedPro = "LevelsClearedPro";
    static constexpr std::string_view kVehiclePrefix = "Vehicle";  // + index: see vehicle()
    static constexpr std::string_view kBike1 = "bike1";
    static constexpr std::string_view kBike2 = "bike2";
    static constexpr std::string_view kBike3 = "bike3";
    static constexpr std::string_view kBike4 = "bike4";
    static constexpr std::string_view kBike5 = "bike5";
    static constexpr std::string_view kBike6 = "bike6";
    static constexpr std::string_view kBike7 = "bike7";

    // Menu-to-level hand-off.
    static constexpr std::string_view kMode = "mode";
    static constexpr std::string_view kLoadLevel = "LoadLevel";
    static constexpr std::string_view kSelectedVehicle = "SelectedVehicle";

    // Working values of a running level.
    static constexpr std::string_view kScore = "Score";
    static constexpr std::string_view kNOS = "NOS";
    static constexpr std::string_view kButtons = "buttons";
    static constexpr std::string_view kTilt = "tilt";
    static constexpr std::string_view kJoystick = "joystick";

    // Settings and one-time flags.
    static constexpr std::string_view kMusic = "Music";  // 0 on, 1 off
    static constexpr std::string_view kSound = "Sound";  // 0 on, 1 off
    static constexpr std::string_view kSecondTime = "SecondTime";
    static constexpr std::string_view kOneTimePrivacyPanel = "onetimeprivacypanel";
    static constexpr std::string_view kGDPRConstent = "GDPRConstent";
    static constexpr std::string_view kOneTimeJoystick = "onetimejoystick";
    static constexpr std::string_view kOneTimeButtons = "onetimebuttons";
    static constexpr std::string_view kOneTimeTilt = "onetimetilt";

    // Ad requests and pacing (served by the advertising component).
    static constexpr std::string_view kBannerAd = "Adsss_Banner_Ad";  // 1 show, 2 remove
    static constexpr std::string_view kMenuAd = "Adsss_Menu_Ad";
    static constexpr std::string_view kLevelClearAd = "Adsss_LevelClear_Ad";
    static constexpr std::string_view kGameOverAd = "Adsss_GameOver_Ad";
    static constexpr std::string_view kPauseAd = "Adsss_Pause_Ad";
    static constexpr std::string_view kPauseAdCount = "Pause_Ad_Count";
    static constexpr std::string_view kFirstRunComplete = "1st_Run_Complete";
    static constexpr std::string_view kRewardAd = "Adss_Reward_Ad";
    static constexpr std::string_view kRewardVideoFinished = "RewardVideoFinished";

    // The older ad channel: written, never read.
    static constexpr std::string_view kOldGameOver = "adss_gameover";
    static constexpr std::string_view kOldPause = "adss_pause";
    static constexpr std::string_view kOldClear = "adss_clear";
    static constexpr std::string_view kOldMenu = "adss_menu";

    // Values written by the first-run initialisation.
    static constexpr int32_t kStartingCash = 1000;
    static constexpr int32_t kStartingLevelsAmature = 1;
    static constexpr int32_t kStartingLevelsPro = 5;
    // The main level controller never opens more career levels than this.
    static constexpr int32_t kCareerLevelCap = 24;

    // "Vehicle" followed by k in plain decimal: 0 -> "Vehicle0", 12 -> "Vehicle12".
    static std::string vehicle(int32_t k);

    // Gives a fresh store its starting values; a store that has run it once is left alone,
    // and values already present (an older install's cash or progress) are kept.
    static void initialiseFirstRun(PrefStore& prefs);

    // Level clear in scene `buildIndex`: the counter under `key` becomes buildIndex + 1 unless
    // it is already higher, then is limited to `cap` when one is given. Never lowers progress
    // below what the raise would give.
    static void raiseLevelProgress(PrefStore& prefs, std::string_view key, int32_t buildIndex,
                                   std::optional<int32_t> cap);

    // Adds `amount` to the stored cash, held at the int32 range instead of wrapping round
    // (a store edited up to the top must not turn into a debt). Returns the new cash.
    static int32_t addCash(PrefStore& prefs, int32_t amount);
};

}  // namespace pw
