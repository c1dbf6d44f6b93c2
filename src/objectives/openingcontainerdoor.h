#pragma once
// A zone before a container: the player vehicle drives in and the door's animator gets "open".
#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class Animator;

class openingcontainerdoor : public Component {
public:
    Weak<Animator> anim;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace pw
