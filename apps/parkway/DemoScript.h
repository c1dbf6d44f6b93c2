#pragma once
// The scenario `parkway play` runs: it grows with the game's content.
#include <string_view>

namespace pw::runner {

std::string_view demoScript();
// One line saying what the demo does, printed before it runs.
std::string_view demoTitle();
inline constexpr std::string_view kDemoScriptName = "<demo>";

}  // namespace pw::runner
