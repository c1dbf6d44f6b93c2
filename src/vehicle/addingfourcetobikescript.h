#pragma once
// A push zone: every physics step the player vehicle stays inside, its body gets an impulse of
// thrust along world X, so the total push grows with the time spent in the zone.
#include "platform/core/Component.h"

namespace pw {

class addingfourcetobikescript : public Component {
public:
    float thrust = 0;

    void OnTriggerStay(Collider& other) override;
};

}  // namespace pw
