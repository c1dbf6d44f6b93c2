#pragma once
// A fence of the pro-mode group: hitting it in pro mode loses the level.
#include "level/LevelOutcome.h"
#include "platform/core/Component.h"

namespace pw {

class fenceScript : public Component {
public:
    static constexpr float kFindDelay = 5.0f;  // the level controller is looked up this late

    void Start() override;
    void OnCollisionEnter(const Collision& c) override;

    void gettingPlayer();

private:
    LevelOutcome controller_;  // either kind of level controller
};

}  // namespace pw
