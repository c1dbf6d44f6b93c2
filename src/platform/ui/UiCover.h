#pragma once
// Marks a UI element that lies over others on purpose: a lock over the control it blocks, an
// overlay over the screen it hides, a dialog over the driving screen. The layout check
// (render/LayoutCheck) lets it overlap what it names. With `covers` empty it lies over
// everything drawn before it.
//
// It and what lies inside it are let off for what its rectangle covers whole, except that no
// text may sit on a text it covers: a lock's message still must not print over the label of
// the button below, and a panel must not cut a button in two.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class GameObject;

class UiCover : public Component {
public:
    std::vector<Weak<GameObject>> covers;

    // Whether this cover declares that it lies over `object` (or an ancestor of it).
    bool liesOver(const GameObject& object) const;
};

}  // namespace pw
