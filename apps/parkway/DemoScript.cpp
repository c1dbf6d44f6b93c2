#include "DemoScript.h"

namespace pw::runner {

std::string_view demoScript() {
    return R"(# Boot the menu, press the sample button, and let the game run on for a few seconds.
start 0
expect scene 0
click Canvas/ClickButton
frames 1
expect pref DemoClicks >= 1
seconds 3
expect scene 0
)";
}

}  // namespace pw::runner
