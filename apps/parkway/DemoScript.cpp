#include "DemoScript.h"

namespace pw::runner {

std::string_view demoTitle() {
    return "a new player's first ride: the menu, level 1 on the free bike, the clear, back to the menu";
}

std::string_view demoScript() {
    return R"(# A new player's first visit: the menu starts, career, level 1, the free vehicle, a short
# ride, the level clear and its pay, and back to the menu.
start 0
expect scene 0
expect pref Cash == 1000
# The entry overlay covers the menu for 5.1 s; then the daily reward comes up over it.
seconds 5.2
click Canvas/DailyReward/Close
frames 1
click Canvas/PlayScreen/Play
frames 1
click Canvas/ModeScreen/Career
frames 1
click Canvas/LevelScreen/Play
frames 1
expect pref LoadLevel == 1
click Canvas/VehicleScreen/Go
frames 1
seconds 8.6
expect scene 1
expect pref SelectedVehicle == 0
# The objective waits for the opening flight; then the player picks the buttons.
seconds 3
click Level/Canvas/ObjectiveDialogue/ContinueButton
frames 2
click Level/Canvas/ControlDialogue/ButtonsButton
frames 2
axis Vertical 1
seconds 3
axis Vertical 0
# The demo skips the rest of the ride: the level is told its destination was reached.
call @GameControllerScript LevelClear
seconds 2
expect pref LevelsClearedAmature == 2
click Level/Canvas/LevelClearDialogue/MenuButton
frames 3
expect scene 0
)";
}

}  // namespace pw::runner
