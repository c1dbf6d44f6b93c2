#pragma once
// The window's keyboard and mouse as the engine's input. Arrows and WASD are keys and the
// "Vertical" / "Horizontal" axes; Q and E tilt the device (the "Tilt" axis, eased as a phone
// would be turned); Escape is the back key. A left press is a pointer press on the UI: the GUI
// button under it, else what PointerInput's touch rule reaches (the topmost raycast target,
// passing it to its button). The button hears pointer down and up, so on-screen pedals are
// held with the mouse; releasing over the same button clicks it.
//
// Presses and lifts are queued as they arrive and handed to the world a frame at a time: a
// key or button that goes down and up between two frames is down for one frame and up the
// next, so every press counts once however short it was.
#include <SDL_scancode.h>

#include <deque>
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
    // Queue a key or left-button edge; the window's size is the one at the event.
    void key(SDL_Scancode code, bool down);
    void pointer(float x, float y, bool down, float windowWidth, float windowHeight);
    // The window minimised (the app goes to the background, as a phone's would) or restored.
    void background(bool background);
    // Before each frame: the queued edges this frame can take (each key and the button change
    // at most once a frame; the rest wait, in order), then keys, axes and the eased tilt.
    void apply(World& world);
    // Told of every press and lift on the retained UI, at its reference-screen point (a
    // recording writes them down). Each press it is told of is followed by its lift.
    void onPointer(std::function<void(bool down, Vec2 point)> hook) { pointerHook_ = std::move(hook); }
    // Told when the app goes to the background and comes back (a recording writes it down).
    void onBackground(std::function<void(bool background)> hook) { backgroundHook_ = std::move(hook); }

private:
    struct Edge {
        enum Kind { Key, Pointer, Background } kind;
        bool down;  // key or button down; in the background
        SDL_Scancode code;
        Vec2 at;  // window pixels
        float windowWidth, windowHeight;
    };
    void deliverPointer(World& world, const Edge& e);

    std::deque<Edge> pending_;
    std::set<SDL_Scancode> held_;
    float tilt_ = 0;
    bool driving_ = false;
    bool buttonDown_ = false;  // the left button as the world last heard it
    bool guiPress_ = false;    // ... and that press went to a GUI button
    bool pressTold_ = false;   // ... or to the retained UI, and the hook heard it
    PointerPress press_;
    std::function<void(bool, Vec2)> pointerHook_;
    std::function<void(bool)> backgroundHook_;
};

}  // namespace pw::runner
