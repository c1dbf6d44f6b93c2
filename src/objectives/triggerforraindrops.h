#pragma once
// A rain zone: rain and the rain drops on the screen start, snow stops, the sky turns to skybox2.
#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class SkyMaterial;

class triggerforraindrops : public Component {
public:
    Weak<SkyMaterial> skybox2;
    Weak<GameObject> rain;
    Weak<GameObject> snow;
    Weak<GameObject> raindrops;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace pw
