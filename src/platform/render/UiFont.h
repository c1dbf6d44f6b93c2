#pragma once
// The faces the window draws with, shared with the layout check so that both measure texts
// alike: the debug panel's small face first, then the larger one the game's texts scale.
struct ImFont;
struct ImFontAtlas;

namespace pw::render {

inline constexpr const char* kUiFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Adds the faces to the atlas and returns the one for the game's texts; with no face on the
// system, ImGui's own bitmap font and null (the painter then uses the current font).
ImFont* addUiFonts(ImFontAtlas& atlas);

}  // namespace pw::render
