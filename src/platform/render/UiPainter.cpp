/*
 * Turns UI rectangles into window-pixel shapes in an ImGui draw list. Both entry points first fit
 * a reference screen to the window; paint then recurses through active objects, while paintGui
 * walks the frame's items in their draw order. Positions start in reference units and pass through
 * toWindow before drawing, and text sizes are multiplied by the same scale. Later shapes cover
 * earlier ones, so the order of calls within an object and the parent-before-child recursion
 * decide what ends up on top.
 */
#include "platform/render/UiPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/World.h"
#include "platform/kits/minimap/MiniMap.h"
#include "platform/ui/GuiFrame.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace pw::render {
namespace {

// Channels are clamped to 0..1 before scaling, so an overbright colour saturates instead of
// spilling into the neighbouring byte; 0.5 gives 127.5, rounded to 128. The extra alpha multiplies
// the colour's own.
ImU32 colour(const Color& c, float alpha = 1) {
    auto byte = [](float v) { return static_cast<int>(std::lround(math::clamp01(v) * 255)); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha));
}

ImVec2 im(Vec2 v) { return {v.x, v.y}; }

// The rectangle's corners turned by the object's z rotation and scaled about the pivot.
std::array<Vec2, 4> corners(const Rect& r, const GameObject& o, const ReferenceScreen& s) {
    const RectTransform* rt = o.getComponent<RectTransform>();
    const Vec2 pivot = rt ? rt->pivot : Vec2(0.5f, 0.5f);
    // The pivot is a fraction of the rectangle: x 100, width 40 and pivot 0.5 put it at 120.
    const Vec2 p(r.x + r.width * pivot.x, r.y + r.height * pivot.y);
    const Vec3 scale = o.transform().localScale();
    // Screen y points down, so a counter-clockwise z turn is clockwise on screen.
    const float a = -glm::radians(o.transform().localEulerAngles().z);
    const float c = std::cos(a), sn = std::sin(a);
    // The corners run around the outline from the top left, the order AddQuadFilled needs for an
    // uncrossed quad.
    std::array<Vec2, 4> out{Vec2(r.x, r.y), Vec2(r.x + r.width, r.y), Vec2(r.x + r.width, r.y + r.height),
                            Vec2(r.x, r.y + r.height)};
    for (Vec2& q : out) {
        // Scaling comes before the turn, so it acts along the object's own axes; the other order
        // would shear a rotated, unevenly scaled image.
        Vec2 d = (q - p) * Vec2(scale.x, scale.y);
        d = {d.x * c - d.y * sn, d.x * sn + d.y * c};
        q = s.toWindow(p + d);
    }
    return out;
}

// Centres one unwrapped line in r. Both r and size must already be in window pixels; a null font
// means ImGui's current one.
void text(ImDrawList& list, ImFont* font, const Rect& r, const std::string& s, float size, ImU32 col) {
    if (s.empty()) return;
    ImFont* f = font ? font : ImGui::GetFont();
    const ImVec2 extent = f->CalcTextSizeA(size, r.width > 0 ? r.width * 4 : 1e6f, 0, s.c_str());
    ImVec2 at(r.x + (r.width - extent.x) / 2, r.y + (r.height - extent.y) / 2);
    // A text wider than its box near the screen's edge stays on the screen.
    const float screenWidth = ImGui::GetIO().DisplaySize.x;
    // On an 800 wide screen a 200 wide text at 700 moves to 600. A 900 wide one gets -100 from the
    // min, and the outer max puts it at 0, so its beginning stays visible.
    if (screenWidth > 0) at.x = std::max(0.0f, std::min(at.x, screenWidth - extent.x));
    list.AddText(f, size, at, col, s.c_str());
}

void image(ImDrawList& list, const Image& img, const Rect& r, const GameObject& o, const ReferenceScreen& s) {
    const ImU32 col = colour(img.color);
    // An image that is not Filled, or is completely full, takes the quad path, which applies
    // rotation and scale. Partial fills below start from the upright window rectangle.
    if (img.type != ImageType::Filled || img.fill() >= 1) {
        const auto q = corners(r, o, s);
        list.AddQuadFilled(im(q[0]), im(q[1]), im(q[2]), im(q[3]), col);
        return;
    }
    const float fill = img.fill();
    if (fill <= 0) return;
    const Rect w = s.toWindow(r);
    switch (img.fillMethod) {
        case FillMethod::Horizontal:
            list.AddRectFilled({w.x, w.y}, {w.x + w.width * fill, w.y + w.height}, col);
            break;
        case FillMethod::Vertical:
            // Window y runs down, so filling from the bottom moves the top edge: height 100 and
            // fill 0.25 start 75 below the rectangle's top.
            list.AddRectFilled({w.x, w.y + w.height * (1 - fill)}, {w.x + w.width, w.y + w.height}, col);
            break;
        case FillMethod::Radial360: {
            const ImVec2 centre(w.x + w.width / 2, w.y + w.height / 2);
            // Minus a quarter turn is twelve o'clock, and with y pointing down growing angles run
            // clockwise, so a fill of 0.25 ends at three o'clock.
            const float start = -std::numbers::pi_v<float> / 2;
            list.PathLineTo(centre);
            list.PathArcTo(centre, std::min(w.width, w.height) / 2, start, start + 2 * std::numbers::pi_v<float> * fill, 32);
            list.PathFillConvex(col);
            break;
        }
    }
}

// Seen from above, north up, around the map's centre (the player): the roads, the marker items
// and the player as an arrow along its heading. Items past the map's radius (100 m when it has
// none) sit on its rim; roads are clipped at the map's edge.
void miniMap(ImDrawList& list, const MiniMap& map, const Rect& r, const ReferenceScreen& s) {
    const Rect w = s.toWindow(r);
    const Vec3 centre = map.middle();
    const float range = map.radius > 0 ? map.radius : 100.0f;
    const Vec2 mid(w.x + w.width / 2, w.y + w.height / 2);
    const float half = std::min(w.width, w.height) / 2;
    // North is +z but window y runs down, hence the minus. With range 100 and half 50, a point 50
    // m north of the centre lands 25 pixels above the middle.
    auto toMap = [&](float x, float z) { return mid + Vec2((x - centre.x) / range, -(z - centre.z) / range) * half; };
    // Intersects with the clip rectangle already in force; the PopClipRect at the end must stay
    // paired with it, or whatever is drawn later is cut to the map.
    list.PushClipRect({w.x, w.y}, {w.x + w.width, w.y + w.height}, true);
    for (const MiniMapRoad& road : map.roadPieces()) {
        const float a = glm::radians(road.yaw);
        // Yaw 0 runs along +z and yaw 90 along +x. The road's halfSize.x is measured across this
        // direction and halfSize.y along it.
        const Vec2 along(std::sin(a), std::cos(a)), across(std::cos(a), -std::sin(a));  // in x, z
        Vec2 q[4];
        const float sx[4] = {-1, 1, 1, -1}, sz[4] = {-1, -1, 1, 1};
        for (int k = 0; k < 4; ++k) {
            const Vec2 p = Vec2(road.centre.x, road.centre.z) + across * (road.halfSize.x * sx[k]) + along * (road.halfSize.y * sz[k]);
            q[k] = toMap(p.x, p.y);
        }
        list.AddQuadFilled(im(q[0]), im(q[1]), im(q[2]), im(q[3]), IM_COL32(120, 124, 132, 230));
    }
    for (const MiniMapIcon& icon : map.icons()) {
        // The offset is kept relative to the centre, not passed through toMap, so that its length
        // can be capped at 1, the rim.
        Vec2 d((icon.position.x - centre.x) / range, -(icon.position.z - centre.z) / range);
        if (glm::length(d) > 1) d = glm::normalize(d);
        // The factor 0.92 leaves room for the dot: with half 100 a rim item sits 92 pixels out
        // with radius 6, ending at 98. Items within range are drawn in by the same factor.
        list.AddCircleFilled(im(mid + d * half * 0.92f), std::max(3.0f, half * 0.06f), colour(icon.color));
    }
    if (const auto player = map.player()) {
        const Vec2 at = toMap(player->position.x, player->position.z);
        const float a = glm::radians(player->yaw), size = std::max(5.0f, half * 0.1f);
        // Yaw 0 gives ahead (0, -1), straight up the screen. The tip lies a full size ahead, and
        // the two tail corners 0.6 of it back and to either side.
        const Vec2 ahead(std::sin(a), -std::cos(a)), side(std::cos(a), std::sin(a));  // screen y runs down
        list.AddTriangleFilled(im(at + ahead * size), im(at - ahead * (size * 0.6f) + side * (size * 0.6f)),
                               im(at - ahead * (size * 0.6f) - side * (size * 0.6f)), IM_COL32(255, 230, 60, 255));
    }
    list.PopClipRect();
}

}  // namespace

void UiPainter::paint(World& world, ImDrawList& list, float windowWidth, float windowHeight) {
    const ReferenceScreen screen = ReferenceScreen::fit(windowWidth, windowHeight);
    // Skipping an inactive root leaves out everything below it.
    for (GameObject* root : world.roots())
        if (root->activeInHierarchy()) paintObject(*root, list, screen);
}

void UiPainter::paintObject(GameObject& o, ImDrawList& list, const ReferenceScreen& s) {
    const Image* img = o.getComponent<Image>();
    const Text* txt = o.getComponent<Text>();
    const Slider* slider = o.getComponent<Slider>();
    const Scrollbar* bar = o.getComponent<Scrollbar>();
    // The rectangle is worked out only for objects that may draw something; plain containers go
    // straight on to their children.
    if ((img && img->enabled()) || (txt && txt->enabled()) || slider || bar || o.getComponent<MiniMap>()) {
        const Rect r = RectTransform::screenRectOf(o);
        if (img && img->enabled()) image(list, *img, r, o, s);
        if (slider && slider->enabled()) {
            const Rect w = s.toWindow(r);
            // The same fraction ends the filled part of the track and centres the knob, so the two
            // meet at every value.
            const float t = slider->normalizedValue();
            list.AddRectFilled({w.x, w.y + w.height * 0.35f}, {w.x + w.width, w.y + w.height * 0.65f}, IM_COL32(60, 60, 60, 220));
            list.AddRectFilled({w.x, w.y + w.height * 0.35f}, {w.x + w.width * t, w.y + w.height * 0.65f}, IM_COL32(90, 170, 250, 255));
            list.AddCircleFilled({w.x + w.width * t, w.y + w.height / 2}, w.height * 0.45f, IM_COL32(240, 240, 240, 255));
        }
        if (bar && bar->enabled()) {
            const Rect w = s.toWindow(r);
            list.AddRectFilled({w.x, w.y}, {w.x + w.width, w.y + w.height}, IM_COL32(40, 40, 40, 160));
            const bool vertical = w.height > w.width;
            // The thumb keeps at least 5% of the track so it stays visible. Its travel is the
            // remaining length: a 200 high bar with size 0.25 has a 50 high thumb that starts at
            // 75 for value 0.5 and ends flush at 1.
            const float len = (vertical ? w.height : w.width) * std::max(bar->size, 0.05f);
            const float at = ((vertical ? w.height : w.width) - len) * bar->value;
            if (vertical)
                list.AddRectFilled({w.x, w.y + at}, {w.x + w.width, w.y + at + len}, IM_COL32(200, 200, 200, 230));
            else
                list.AddRectFilled({w.x + at, w.y}, {w.x + at + len, w.y + w.height}, IM_COL32(200, 200, 200, 230));
        }
        if (const MiniMap* map = o.getComponent<MiniMap>(); map && map->enabled()) miniMap(list, *map, r, s);
        // Text comes last so that a label on the same object as an image or slider is readable
        // over it. Font sizes below 6 are raised to 6 before scaling.
        if (txt && txt->enabled())
            text(list, font_, s.toWindow(r), txt->text, static_cast<float>(std::max(txt->fontSize, 6)) * s.scale,
                 colour(txt->color));
    }
    // Children are painted even when this object's own components are disabled; only inactivity
    // hides them.
    for (size_t i = 0; i < o.transform().childCount(); ++i) {
        GameObject& child = o.transform().child(i)->gameObject();
        if (child.activeInHierarchy()) paintObject(child, list, s);
    }
}

void UiPainter::paintGui(const GuiFrame& frame, ImDrawList& list, float windowWidth, float windowHeight) {
    // The fit uses the frame's own width and height, so item rectangles are read in the units they
    // were recorded in.
    const ReferenceScreen s = ReferenceScreen::fit(windowWidth, windowHeight, frame.width, frame.height);
    for (const GuiItem* item : frame.drawOrder()) {
        const Rect w = s.toWindow(item->rect);
        // A font size of zero or less means 14, before scaling.
        const float size = static_cast<float>(item->fontSize > 0 ? item->fontSize : 14) * s.scale;
        switch (item->kind) {
            case GuiKind::Label:
                text(list, font_, w, item->text, size, colour(item->color));
                break;
            case GuiKind::Button:
                // The backing follows the item's alpha: at 0.5 it is drawn with 0.4.
                list.AddRectFilled({w.x, w.y}, {w.x + w.width, w.y + w.height}, colour(Color{0.2f, 0.2f, 0.2f, 0.8f * item->color.a}), 4);
                // A button without text shows its texture's name as the caption.
                text(list, font_, w, item->text.empty() ? item->texture.name : item->text, size, colour(item->color));
                break;
            case GuiKind::Texture:
                list.AddRectFilled({w.x, w.y}, {w.x + w.width, w.y + w.height}, colour(item->color));
                break;
        }
    }
}

}  // namespace pw::render
