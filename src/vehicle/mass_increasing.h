#pragma once
// Makes the player vehicle heavy (5000 kg) when it drives in; nothing makes it light again
// but a later addingmasstoplayer exit.
#include "platform/core/Component.h"

namespace pw {

class mass_increasing : public Component {
public:
    static constexpr float kMass = 5000;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace pw
