#pragma once
// A projector that hovers high over an object (the player) and follows it five times a second.
#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class ProjectorScript : public Component {
public:
    Weak<GameObject> targetTransform;

    static constexpr float kHeight = 250.0f;
    static constexpr float kInterval = 0.2f;

    // Attaches the projector to an object and starts following it.
    void followPlayer(GameObject& playerTransform);
    // One follow step: over the target at the height set when it was attached.
    void followPlayer();
};

}  // namespace pw
