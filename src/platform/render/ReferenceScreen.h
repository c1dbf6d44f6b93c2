#pragma once
// The 1280 x 720 reference screen fitted into a window with its aspect kept: scaled to the
// largest size that fits, centred, bars on the spare sides.
#include "platform/core/Math.h"
#include "platform/ui/Rect.h"

namespace pw::render {

struct ReferenceScreen {
    float scale = 1, offsetX = 0, offsetY = 0;

    static ReferenceScreen fit(float windowWidth, float windowHeight, float referenceWidth = 1280,
                               float referenceHeight = 720);
    Vec2 toWindow(Vec2 reference) const { return {offsetX + reference.x * scale, offsetY + reference.y * scale}; }
    Vec2 toReference(Vec2 window) const { return {(window.x - offsetX) / scale, (window.y - offsetY) / scale}; }
    Rect toWindow(const Rect& r) const { return {offsetX + r.x * scale, offsetY + r.y * scale, r.width * scale, r.height * scale}; }
};

}  // namespace pw::render
