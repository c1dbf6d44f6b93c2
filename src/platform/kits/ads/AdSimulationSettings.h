#pragma once
// Fill of the simulated networks as a scene setting: which ad kinds have an ad to give.
// Applied when the object wakes; the scenario runner and tests may change it afterwards.
#include "platform/core/Component.h"

namespace pw {

class AdSimulationSettings : public Component {
public:
    bool admobBanner = true;
    bool admobInterstitial = true;
    bool admobRewarded = true;
    bool videoDefault = true;
    bool videoRewarded = true;

    void Awake() override;
};

}  // namespace pw
