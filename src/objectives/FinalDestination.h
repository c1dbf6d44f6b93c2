#pragma once
// The level's destination: the vehicle carrying desiredTag must stay inside the trigger volume
// for kParkTime seconds; in reverse-parking levels it must also have come in tail first.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class BackupGameControllerScript;
class GameControllerScript;

class FinalDestination : public Component {
public:
    std::string desiredTag;
    bool reverseParking = false;
    Weak<GameObject> parkingSign;
    std::vector<Weak<GameObject>> upDownCubes;
    Weak<GameControllerScript> gameManagerScript;
    Weak<BackupGameControllerScript> backupManagerScript;  // truck levels: their controller instead
    bool startTimer = false;
    float timer = 0;

    static constexpr float kParkTime = 12.0f;
    static constexpr float kReverseLimit = 45.0f;  // degrees off the tail-first heading
    static constexpr float kSignDelay = 10.0f, kSignInterval = 1.0f;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void CheckParking();
};

}  // namespace pw
