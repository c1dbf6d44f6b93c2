#pragma once
// Water: the player vehicle driving into its trigger volume loses the level.
#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class GameControllerScript;

class waterDestroy : public Component {
public:
    Weak<GameControllerScript> s;  // the level controller, set on the object

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace pw
