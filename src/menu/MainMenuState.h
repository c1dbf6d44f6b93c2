#pragma once
// The menu's screens. The numbers are what GameStateUpdate takes, so they never move.
#include <cstdint>

namespace pw {

enum class MainMenuState : int32_t {
    PlayScreen = 0,
    SettingsScreen = 1,
    ModeSelectionScreen = 2,
    LevelSelectionScreen = 3,
    TimerSelectionScreen = 4,
    VehicleSelectionScreen = 5,
    LoadingScreen = 6,
};

}  // namespace pw
