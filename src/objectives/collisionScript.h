#pragma once
// Diagnostic: logs the name of whatever its object collides with.
#include "platform/core/Component.h"

namespace pw {

class collisionScript : public Component {
public:
    void OnCollisionEnter(const Collision& c) override;
};

}  // namespace pw
