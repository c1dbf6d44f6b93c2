#pragma once
// A finger (or mouse button) that goes down at one point and comes up at another, a frame or
// more later: the Button under it at the press gets pointerDown, the same Button gets
// pointerUp at the lift, and a click when the lift is over it too. The window and the
// scenario runner (`pointer down|up X Y`) share this, so a recorded game replays the same.
#include "platform/core/Math.h"
#include "platform/core/Weak.h"
#include "platform/ui/Button.h"

namespace pw {

class World;

class PointerPress {
public:
    // Points are on the 1280 x 720 reference screen (y down).
    void down(World& world, Vec2 point);
    void up(World& world, Vec2 point);
    bool isDown() const { return pressed_.get() != nullptr; }

private:
    Weak<Button> pressed_;
};

}  // namespace pw
