#pragma once
// A car carried on the transporter: when its trigger volume meets a zone tagged
// "transporterCube" (it fell off), the level is lost.
#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class BackupGameControllerScript;
class GameControllerScript;

class carOnTransporter : public Component {
public:
    static constexpr float kFindDelay = 2.0f;  // the level controller is looked up this late

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    void afterPlayerInstantiate();

private:
    Weak<GameControllerScript> controller_;
    Weak<BackupGameControllerScript> truckController_;  // transporter levels run the truck levels' controller
};

}  // namespace pw
