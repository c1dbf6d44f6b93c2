#include "DemoScript.h"

namespace pw::runner {

std::string_view demoScript() {
    return R"(# A new player's first visit: the menu starts, career, level 1, the free vehicle, and the
# level loads once the hints have run.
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
seconds 1
)";
}

}  // namespace pw::runner
