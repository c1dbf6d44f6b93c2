#pragma once
// Level wiring for physics contacts: runs bound operations when a collider whose object carries
// `tag` enters or leaves this object's trigger volume, or hits it at `minImpactSpeed` or more.
// Designers use it to start a clock at a gate or to shake the view at a crash barrier.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/reflect/Registry.h"

namespace pw {

class ContactEvents : public Component {
public:
    std::string tag = "Player";  // empty: any collider
    std::vector<ButtonBinding> onTriggerEnter, onTriggerExit, onCollisionEnter;
    float minImpactSpeed = 0;  // units per second of relative speed a hit needs
    bool once = false;         // each list runs at most once

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnCollisionEnter(const Collision& c) override;

private:
    bool matches(const GameObject* other) const;
    void fire(const std::vector<ButtonBinding>& list, const char* name, bool& done);
    bool enterDone_ = false, exitDone_ = false, hitDone_ = false;
};

}  // namespace pw
