#pragma once
// A heavy zone: while the player vehicle stays inside, its body has amountofmass and
// amountofdrag; leaving puts it back to 2000 kg without drag, whatever it had before.
#include "platform/core/Component.h"

namespace pw {

class addingmasstoplayer : public Component {
public:
    float amountofmass = 8000;
    float amountofdrag = 0;

    static constexpr float kMassAfter = 2000;

    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace pw
