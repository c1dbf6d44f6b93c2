#pragma once
// A fence of the pro-mode group: hitting it in pro mode loses the level.
#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class GameControllerScript;

class fenceScript : public Component {
public:
    static constexpr float kFindDelay = 5.0f;  // the level controller is looked up this late

    void Start() override;
    void OnCollisionEnter(const Collision& c) override;

    void gettingPlayer();

private:
    Weak<GameControllerScript> controller_;
};

}  // namespace pw
