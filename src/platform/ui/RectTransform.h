#pragma once
// The screen rectangle of a UI element, on the 1280 x 720 reference screen, origin top left,
// y down. Every object that carries Text, Image, Button, Slider or Scrollbar carries one.
//
// Anchors are fractions of the parent's rectangle (the nearest ancestor with a RectTransform,
// else the whole reference screen): (0, 0) its top-left corner, (1, 1) its bottom-right corner.
// With anchorMin == anchorMax the element has a fixed size and its pivot sits at the anchor
// point plus position. With stretched anchors, size is added to the anchored span (negative
// shrinks it) and position moves the pivot from the span's pivot point, as in common engines.
// The object's Transform rotation (about z) and scale apply around the pivot when drawn.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Rect.h"

namespace pw {

class RectTransform : public Component {
public:
    static constexpr float kReferenceWidth = 1280;
    static constexpr float kReferenceHeight = 720;

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 position{0, 0};
    Vec2 size{100, 100};
    Vec2 pivot{0.5f, 0.5f};

    // The rectangle on the reference screen, through the chain of parents.
    Rect screenRect() const;
    // The rectangle inside a given parent rectangle.
    Rect rectIn(const Rect& parent) const;

    // The reference-screen rectangle of an object: its own RectTransform, else its parent's
    // area (a UI element without one fills its parent).
    static Rect screenRectOf(const GameObject& object);
};

}  // namespace pw
