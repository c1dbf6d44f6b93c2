/*
 * Probes the file with fopen before ImGui sees it, because AddFontFromFileTTF raises an assertion
 * when it cannot open one.
 */
#include "platform/render/UiFont.h"

#include <imgui.h>

#include <cstdio>

namespace pw::render {

ImFont* addUiFonts(ImFontAtlas& atlas) {
    if (std::FILE* f = std::fopen(kUiFontFile, "rb")) {
        std::fclose(f);
        atlas.AddFontFromFileTTF(kUiFontFile, 15.0f);
        return atlas.AddFontFromFileTTF(kUiFontFile, 32.0f);
    }
    atlas.AddFontDefault();
    return nullptr;
}

}  // namespace pw::render
