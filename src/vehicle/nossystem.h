#pragma once
// The boost button's nitro: nosOn/nosOff come from the button's press and release; Left Shift
// also boosts, but only while the button is held. Points drain while boosting and refill per
// frame otherwise; the push goes along the vehicle's own forward.
#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class AudioSource;
class Image;
class Rigidbody;

class nossystem : public Component {
public:
    float nospoints = 100;
    float maxnospoints = 100;
    float nosfillrate = 0.03f;
    float nosuserate = 30;
    bool nitroboost = false;
    bool engine = false;  // the boost button is held
    float nitropower = 50;
    bool applyforce = false;
    Weak<Rigidbody> car;
    float NosRegenarationRate = 0;
    Weak<Image> nosUI;
    Weak<GameObject> Lnitro;
    Weak<AudioSource> aud;

    static constexpr float kFillScale = 10;  // points per whole fill of nosUI

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void nosOn();
    void nosOff();
};

}  // namespace pw
