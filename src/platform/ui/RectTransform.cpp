/*
 * Turns anchors, pivot, position and size into reference-screen rectangles. screenRectOf recurses
 * to the root and applies rectIn at each level on the way back down; nothing is cached, so changes
 * show at the next call.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(RectTransform) {
    t.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("position", &RectTransform::position)
        .field("size", &RectTransform::size)
        .field("pivot", &RectTransform::pivot);
}

Rect RectTransform::rectIn(const Rect& parent) const {
    const float left = parent.x + anchorMin.x * parent.width;
    const float right = parent.x + anchorMax.x * parent.width;
    const float top = parent.y + anchorMin.y * parent.height;
    const float bottom = parent.y + anchorMax.y * parent.height;
    Rect r;
    // Across a 1280 wide parent at x 0, anchors 0 and 1 with size -20 and pivot 0.5 give width
    // 1260, pivotX 640 and x 10.
    r.width = (right - left) + size.x;
    r.height = (bottom - top) + size.y;
    const float pivotX = left + pivot.x * (right - left) + position.x;
    const float pivotY = top + pivot.y * (bottom - top) + position.y;
    r.x = pivotX - pivot.x * r.width;
    r.y = pivotY - pivot.y * r.height;
    return r;
}

Rect RectTransform::screenRect() const {
    return screenRectOf(gameObject());
}

Rect RectTransform::screenRectOf(const GameObject& object) {
    const Rect parent =
        object.parent() ? screenRectOf(*object.parent()) : Rect{0, 0, kReferenceWidth, kReferenceHeight};
    const RectTransform* own = object.getComponent<RectTransform>();
    // Without its own RectTransform an object hands its parent's area on to its children.
    return own ? own->rectIn(parent) : parent;
}

}  // namespace pw
