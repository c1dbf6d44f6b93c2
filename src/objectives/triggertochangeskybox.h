#pragma once
// A snow zone: rain stops, snow starts, the sky turns to skybox2. Rain drops on the screen stay.
#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class SkyMaterial;

class triggertochangeskybox : public Component {
public:
    Weak<SkyMaterial> skybox2;
    Weak<GameObject> rain;
    Weak<GameObject> snow;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace pw
