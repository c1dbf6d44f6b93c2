#pragma once
// The immediate-mode UI pass, a world system. OnGUI calls record what they draw; just before
// the pass it calls beginFrame(1280, 720), which starts a new record and resets the drawing
// colour (white) and depth (0), and before each component's OnGUI it resets colour and depth
// again. Between two world steps lastFrame() is the record of the last step's OnGUI pass.
//
// A driver (test, scenario runner) presses a GUI button with pressGuiButton(label): the next
// button call whose label text, or for an image button its texture name, equals label returns
// true. A press waits through one whole pass; if no such button is drawn there, it is dropped
// with a warning and listed in that frame's droppedPresses.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/WorldSystem.h"
#include "platform/reflect/Assets.h"
#include "platform/ui/GuiFrame.h"
#include "platform/ui/Rect.h"

namespace pw {

struct GuiStyle {
    int fontSize = 0;  // 0: the skin's default size
};

class GuiPass : public WorldSystem {
public:
    static constexpr float kReferenceWidth = 1280.0f, kReferenceHeight = 720.0f;

    void guiPassBegin() override { beginFrame(kReferenceWidth, kReferenceHeight); }
    // Colour and depth are per component, as each script's GUI state starts fresh.
    void beforeOnGUI() override { resetState(); }

    void beginFrame(float screenWidth, float screenHeight);
    float screenWidth() const { return width_; }
    float screenHeight() const { return height_; }

    // Drawing state, as GUI.color and GUI.depth: it applies to the calls that follow.
    const Color& color() const { return color_; }
    void setColor(const Color& c) { color_ = c; }
    int depth() const { return depth_; }
    void setDepth(int d) { depth_ = d; }
    // Back to white and depth 0 (beginFrame does this).
    void resetState();

    void label(const Rect& rect, std::string_view text, const GuiStyle& style = {});
    // True when the button was pressed this frame.
    bool button(const Rect& rect, std::string_view text, const GuiStyle& style = {});
    bool button(const Rect& rect, const TextureRef& image);
    void drawTexture(const Rect& rect, const TextureRef& texture);

    // ---- drivers
    void pressGuiButton(std::string label);
    size_t pendingPresses() const { return presses_.size(); }
    const GuiFrame& lastFrame() const { return frame_; }

private:
    struct Press {
        std::string label;
        bool waited = false;  // a whole pass has gone by since it was queued
    };
    GuiItem& record(GuiKind kind, const Rect& rect);
    bool takePress(const GuiItem& item);

    float width_ = 1280, height_ = 720;
    Color color_;
    int depth_ = 0;
    uint64_t passes_ = 0;
    GuiFrame frame_;
    std::vector<Press> presses_;
};

}  // namespace pw
