#pragma once
// Draws the 2D layers into a Dear ImGui draw list: the retained UI (images with their fill,
// texts, sliders, scrollbars) in hierarchy order, then the immediate-mode record of the last
// GUI pass back to front. Both are laid out on the reference screen and fitted to the window.
// Images have no pixels in the content yet, so an image is its colour.
#include "platform/render/ReferenceScreen.h"

struct ImDrawList;
struct ImFont;

namespace pw {
class World;
class GameObject;
struct GuiFrame;
}  // namespace pw

namespace pw::render {

class UiPainter {
public:
    explicit UiPainter(ImFont* font = nullptr) : font_(font) {}
    void paint(World& world, ImDrawList& list, float windowWidth, float windowHeight);
    void paintGui(const GuiFrame& frame, ImDrawList& list, float windowWidth, float windowHeight);

private:
    void paintObject(GameObject& object, ImDrawList& list, const ReferenceScreen& screen);
    ImFont* font_;
};

}  // namespace pw::render
