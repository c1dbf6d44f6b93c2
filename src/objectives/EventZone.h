#pragma once
// What the level's trigger zones react to: a collider whose own object carries the tag
// "Player" (the player vehicle's root). Traffic and everything else pass through unnoticed.
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace pw {

inline bool enteredByPlayer(const Collider& other) { return other.gameObject().compareTag("Player"); }

}  // namespace pw
