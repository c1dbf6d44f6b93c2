#pragma once
// A checkpoint route: the route object's children, in order, are its checkpoints; the
// guidance arrow's Target is the current one. Passing it makes the next child current.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class lookAtDest;

class Checkpoints : public Component {
public:
    Weak<GameObject> pickupsound;    // plays while active
    Weak<lookAtDest> arrowScript;    // found in the scene at start when empty
    int32_t counter = 0;             // child index of the first checkpoint

    static constexpr float kPickupSoundTime = 2.5f;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    void changeTarget();

private:
    Routine pickupSoundOff();
};

}  // namespace pw
