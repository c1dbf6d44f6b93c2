#pragma once
// One checkpoint of a route: only while it is the arrow's target does it show its marker and
// take the vehicle; driving through it then hides its mini-map icon, advances the route and
// removes the checkpoint a moment later.
#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class Checkpoints;
class lookAtDest;

class enterCheckpoint : public Component {
public:
    Weak<lookAtDest> arrowScript;  // found in the scene at start when empty
    Weak<Checkpoints> checkpoints;  // found in the scene at start when empty

    static constexpr float kRemoveDelay = 0.1f;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    bool isCurrent() const;
};

}  // namespace pw
