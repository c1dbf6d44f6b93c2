/*
 * Registers the menu states with the reflection registry as pairs of name and number. The pairs
 * repeat the enum's values, so both must change together.
 */
#include "menu/MainMenuState.h"

#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER_ENUM(MainMenuState, {{"PlayScreen", 0},
                                 {"SettingsScreen", 1},
                                 {"ModeSelectionScreen", 2},
                                 {"LevelSelectionScreen", 3},
                                 {"TimerSelectionScreen", 4},
                                 {"VehicleSelectionScreen", 5},
                                 {"LoadingScreen", 6}});

}  // namespace pw
