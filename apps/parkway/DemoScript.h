#pragma once
// The scenario `parkway play` runs: it grows with the game's content.
#include <string_view>

namespace pw::runner {

std::string_view demoScript();
inline constexpr std::string_view kDemoScriptName = "<demo>";

}  // namespace pw::runner
