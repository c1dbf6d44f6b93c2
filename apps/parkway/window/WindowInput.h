#pragma once
// The window's keyboard and mouse as the engine's input. Arrows and WASD are keys and the
// "Vertical" / "Horizontal" axes; Q and E tilt the device (the "Tilt" axis, eased as a phone
// would be turned); Escape is the back key. A left press is a pointer press on the UI: the GUI
// button under it, else what PointerInput's touch rule reaches (the topmost raycast target,
// passing it to its button). The button hears pointer down and up, so on-screen pedals are
// held with the mouse; releasing over the same button clicks it.
#include <SDL_scancode.h>

#include <functional>
#include <set>

#include "platform/core/Math.h"
#include "platform/ui/PointerPress.h"

namespace pw {
class World;
class Button;
}  // namespace pw

namespace pw::runner {

class WindowInput {
public:
    void key(SDL_Scancode code, bool down);
    void pointer(World& world, float x, float y, bool down, float windowWidth, float windowHeight);
    // Before each frame: keys, axes and the eased tilt.
    void apply(World& world);
    // Told of every press and lift on the retained UI, at its reference-screen point (a
    // recording writes them down).
    void onPointer(std::function<void(bool down, Vec2 point)> hook) { pointerHook_ = std::move(hook); }

private:
    std::set<SDL_Scancode> held_;
    float tilt_ = 0;
    bool driving_ = false;
    PointerPress press_;
    std::function<void(bool, Vec2)> pointerHook_;
};

}  // namespace pw::runner
