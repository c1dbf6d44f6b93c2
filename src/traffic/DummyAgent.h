#pragma once
// A navigation agent that chases a target object.
#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class NavMeshAgent;

class DummyAgent : public Component {
public:
    Weak<GameObject> target;
    Weak<NavMeshAgent> agent;

    void Start() override;
    void Update() override;
};

}  // namespace pw
