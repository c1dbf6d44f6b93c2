/*
 * Sends a navigation agent after a moving target by renewing its destination on every update.
 */
#include "traffic/DummyAgent.h"

#include "platform/core/GameObject.h"
#include "platform/kits/navigation/NavMeshAgent.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(DummyAgent) {
    t.field("target", &DummyAgent::target).field("agent", &DummyAgent::agent);
}

void DummyAgent::Start() {
    // This replaces whatever agent was loaded through the registered field.
    agent = gameObject().getComponent<NavMeshAgent>();
}

void DummyAgent::Update() {
    NavMeshAgent* a = agent.get();
    const GameObject* t = target.get();
    if (a && t) a->setDestination(t->transform().position());
}

}  // namespace pw
