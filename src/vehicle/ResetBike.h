#pragma once
// A reset zone: the player vehicle driving into it is put back at the nearest reset point.
#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class carReset;

class ResetBike : public Component {
public:
    Weak<carReset> CarReset;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace pw
