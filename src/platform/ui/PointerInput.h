#pragma once
// Presses at a point of the 1280 x 720 reference screen, as a finger or a mouse makes them.
//
// The press goes to the topmost element there: the one drawn last (hierarchy order) among the
// active objects whose enabled Image, Text or Button is a raycast target and whose screen
// rectangle holds the point. From that element it goes to the Button on the element's object,
// or else on its nearest ancestor (a button's label and icons pass presses to the button).
// Only a Button takes clicks: an element with no Button above it (a panel, a cover) swallows
// the press, and so does a Button that cannot be pressed now. Lock overlays that are Buttons
// without bindings block the controls below them this way.
#include <string>

#include "platform/core/Math.h"

namespace pw {

class World;
class GameObject;
class Button;

struct PointerHit {
    GameObject* element = nullptr;  // the topmost raycast target at the point; none: bare screen
    Button* button = nullptr;       // the enabled Button it belongs to; none: the press is swallowed

    // The object that took the press: the button's object, else the element.
    GameObject* receiver() const;
};

class PointerInput {
public:
    // What a press at the point would reach, without pressing.
    static PointerHit raycast(const World& world, Vec2 point);
    // A tap at the point: the Button reached runs its onClick bindings in the next frame when
    // it can be pressed. Returns what was hit.
    static PointerHit tap(const World& world, Vec2 point);

    // The centre of an object's screen rectangle, where a finger aims at it.
    static Vec2 centreOf(const GameObject& object);
    // Whether the object's own element is hit at the point (its rectangle, its scale and its
    // z rotation about the pivot, as it is drawn), ignoring what lies above it.
    static bool elementContains(const GameObject& object, Vec2 point);
};

}  // namespace pw
