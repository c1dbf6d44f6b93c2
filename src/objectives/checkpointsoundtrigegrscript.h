#pragma once
// A one-shot sound zone: the player driving in plays the sound for a moment, then the zone
// switches itself off for good.
#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class checkpointsoundtrigegrscript : public Component {
public:
    Weak<GameObject> pickupsound;  // plays while active

    static constexpr float kSoundTime = 1.5f, kZoneOffAfter = 1.0f;

    void OnTriggerEnter(Collider& other) override;

private:
    Routine playOnce();
};

}  // namespace pw
