/*
 * Records what an immediate-mode pass draws and matches queued presses to the buttons it draws.
 * beginFrame ages the press queue and starts an empty frame; each drawing call then appends an
 * item through record, and button calls consult takePress. The press queue outlives the frame, so
 * a press can be queued between passes.
 */
#include "platform/ui/GuiPass.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace pw {

void GuiPass::beginFrame(float screenWidth, float screenHeight) {
    // A press that sat through a whole pass without meeting its button would fire at some
    // unrelated later moment; drop it instead.
    std::vector<std::string> dropped;
    std::erase_if(presses_, [&](Press& p) {
        // A press queued between passes survives the first beginFrame, can be taken during that
        // pass, and goes at the second.
        if (!p.waited) {
            p.waited = true;
            return false;
        }
        Log::warning("GUI button \"" + p.label + "\" was not drawn; its press was dropped");
        dropped.push_back(std::move(p.label));
        return true;
    });

    width_ = screenWidth;
    height_ = screenHeight;
    resetState();
    // Replacing the record destroys its items, so item pointers obtained from the previous frame
    // end here.
    frame_ = GuiFrame{};
    frame_.width = screenWidth;
    frame_.height = screenHeight;
    frame_.pass = ++passes_;
    // The drop happened while this pass began; a reader of the previous frame has had its turn.
    frame_.droppedPresses = std::move(dropped);
}

void GuiPass::resetState() {
    color_ = Color{};
    depth_ = 0;
}

// The returned reference holds only until the next call, since growing the vector may move the
// items.
GuiItem& GuiPass::record(GuiKind kind, const Rect& rect) {
    GuiItem& item = frame_.items.emplace_back();
    item.kind = kind;
    item.rect = rect;
    item.color = color_;
    item.depth = depth_;
    return item;
}

void GuiPass::label(const Rect& rect, std::string_view text, const GuiStyle& style) {
    GuiItem& item = record(GuiKind::Label, rect);
    item.text = std::string(text);
    item.fontSize = style.fontSize;
}

bool GuiPass::button(const Rect& rect, std::string_view text, const GuiStyle& style) {
    GuiItem& item = record(GuiKind::Button, rect);
    item.text = std::string(text);
    item.fontSize = style.fontSize;
    item.pressed = takePress(item);
    return item.pressed;
}

bool GuiPass::button(const Rect& rect, const TextureRef& image) {
    GuiItem& item = record(GuiKind::Button, rect);
    item.texture = image;
    item.pressed = takePress(item);
    return item.pressed;
}

void GuiPass::drawTexture(const Rect& rect, const TextureRef& texture) {
    GuiItem& item = record(GuiKind::Texture, rect);
    item.texture = texture;
}

void GuiPass::pressGuiButton(std::string label) {
    presses_.push_back({std::move(label), false});
}

// Takes one press per call, oldest match first: two queued presses of one label need two matching
// button calls. The item's text or texture must be filled in beforehand.
bool GuiPass::takePress(const GuiItem& item) {
    auto it = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) {
        return item.texture.empty() ? p.label == item.text : p.label == item.texture.name;
    });
    if (it == presses_.end()) return false;
    presses_.erase(it);
    return true;
}

}  // namespace pw
