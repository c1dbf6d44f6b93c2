/*
 * Holds the built-in demo as text: a one-line title and a command script that clicks through the
 * menu and rides two levels. Both functions return views of string literals, so the views stay
 * valid for the whole run and nothing has to be freed.
 */
#include "DemoScript.h"

namespace pw::runner {

std::string_view demoTitle() {
    return "a new player's first rides: the menu, levels 1 and 2 on the free bike, each ridden to its bay, back to the menu";
}

// The order matters: each click needs its screen already up, which the waits before it allow for.
// The progress expected is 2 after the first ride and 3 after the second.
std::string_view demoScript() {
    return R"(# A new player's first visit: the menu starts, career, level 1 on the free bike, ridden along its
# route to the bay and parked for 12 s, the clear and its pay, on to level 2 (a bay to back
# into), cleared the same way, and back to the menu.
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
# The objective waits for the opening flight; then the player picks the buttons and rides.
seconds 3
click Level/Canvas/ObjectiveDialogue/ContinueButton
frames 2
click Level/Canvas/ControlDialogue/ButtonsButton
frames 2
drive route
seconds 45
expect pref LevelsClearedAmature == 2
drive off
seconds 2
click Level/Canvas/LevelClearDialogue/NextButton
seconds 12
expect scene 2
seconds 1
click Level/Canvas/ControlDialogue/ButtonsButton
frames 2
drive route
seconds 50
expect pref LevelsClearedAmature == 3
drive off
seconds 2
click Level/Canvas/LevelClearDialogue/MenuButton
seconds 12
expect scene 0
)";
}

}  // namespace pw::runner
