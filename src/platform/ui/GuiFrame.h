#pragma once
// What one immediate-mode pass drew, in call order. Tests and the runner read it; the desktop
// client draws it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/reflect/Assets.h"
#include "platform/ui/Rect.h"

namespace pw {

enum class GuiKind { Label, Button, Texture };

struct GuiItem {
    GuiKind kind = GuiKind::Label;
    Rect rect;
    std::string text;      // labels and text buttons
    TextureRef texture;    // textures and image buttons
    Color color;           // the drawing colour at the call
    int depth = 0;         // the draw depth at the call: lower is in front
    int fontSize = 0;      // 0: the skin's default size
    bool pressed = false;  // buttons: the call returned true
};

struct GuiFrame {
    float width = 1280, height = 720;
    uint64_t pass = 0;  // 1 for the first pass of the world
    std::vector<GuiItem> items;
    // Presses queued by a driver that no button of this frame's pass took; dropped.
    std::vector<std::string> droppedPresses;

    std::vector<const GuiItem*> ofKind(GuiKind kind) const;
    std::vector<const GuiItem*> labels() const { return ofKind(GuiKind::Label); }
    std::vector<const GuiItem*> buttons() const { return ofKind(GuiKind::Button); }
    std::vector<const GuiItem*> textures() const { return ofKind(GuiKind::Texture); }
    // First item of the kind whose text (or, for textures and image buttons, texture name) matches.
    const GuiItem* find(GuiKind kind, std::string_view textOrTexture) const;
    // Back to front: higher depth first, call order within one depth.
    std::vector<const GuiItem*> drawOrder() const;
};

}  // namespace pw
