#include "traffic/TrafficAI.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/kits/navigation/NavMeshAgent.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(TrafficAI) {
    using C = TrafficAI;
    t.field("nav", &C::nav)
        .field("raycastPoint", &C::raycastPoint)
        .field("currentNode", &C::currentNode)
        .field("lap", &C::lap)
        .field("currentWaypoint", &C::currentWaypoint)
        .field("totalWaypointPassed", &C::totalWaypointPassed)
        .field("nextWaypointPassRadius", &C::nextWaypointPassRadius)
        .field("aud", &C::aud)
        .field("waypointsPerent", &C::waypointsPerent)
        .field("rig", &C::rig)
        .field("isShow", &C::isShow)
        .field("isCarActive", &C::isCarActive)
        .field("isIfCutScene", &C::isIfCutScene)
        .field("closeIndex", &C::closeIndex)
        .op("ClosePoint", &C::ClosePoint);
}

void TrafficAI::Start() {
    aud = gameObject().getComponent<AudioSource>();
    nav = gameObject().getComponent<NavMeshAgent>();
    rig = gameObject().getComponent<Rigidbody>();
    currentNode.clear();
    if (GameObject* p = waypointsPerent.get())
        for (GameObject* c : p->children()) currentNode.emplace_back(c);
}

void TrafficAI::Update() {
    if (const GameObject* point = raycastPoint.get()) {
        const Transform& t = point->transform();
        const auto hit = Physics::raycast(*world(), t.position(), -t.right(), kRayLength);
        NavMeshAgent* agent = nav.get();
        AudioSource* horn = aud.get();
        if (!hit) {
            if (agent) agent->setSpeed(kDriveSpeed);
        } else if (const GameObject* o = hit->gameObject(); o && o->compareTag("Player")) {
            if (agent) agent->setSpeed(0);
            if (horn) horn->Play();  // restarts the horn every frame while the player stays ahead
        } else {
            if (agent) agent->setSpeed(kDriveSpeed);
            if (horn) horn->Stop();
        }
    }
    if (isShow)
        if (Rigidbody* body = rig.get(); body && glm::length(body->velocity()) > 0) body->setVelocity({0, -1, -1});
}

void TrafficAI::FixedUpdate() {
    if (isCarActive || currentNode.empty()) return;
    if (currentWaypoint < 0 || currentWaypoint >= static_cast<int32_t>(currentNode.size())) currentWaypoint = 0;
    const GameObject* target = currentNode[static_cast<size_t>(currentWaypoint)].get();
    if (!target) return;
    const Transform& t = transform();
    const Vec3 tp = target->transform().position();
    // The waypoint at the car's own height, in the car's frame: a horizontal offset.
    const Vec3 offset = t.inverseTransformPoint({tp.x, t.position().y, tp.z});
    if (NavMeshAgent* agent = nav.get()) agent->setDestination(tp);
    if (glm::length(offset) < static_cast<float>(nextWaypointPassRadius)) {
        ++currentWaypoint;
        ++totalWaypointPassed;
        if (currentWaypoint >= static_cast<int32_t>(currentNode.size())) {
            if (isIfCutScene) {
                isCarActive = true;
                if (NavMeshAgent* agent = nav.get()) agent->setSpeed(0);
                StartCoroutine(StopCar());
            } else {
                ++lap;
                currentWaypoint = 0;
            }
        }
    }
}

Routine TrafficAI::StopCar() {
    co_await WaitSeconds(2);
    if (NavMeshAgent* agent = nav.get()) agent->setEnabled(false);
}

void TrafficAI::ClosePoint() {
    float best = 1e10f;
    const Vec3 at = transform().position();
    for (size_t i = 0; i < currentNode.size(); ++i) {
        const GameObject* n = currentNode[i].get();
        if (!n) continue;
        const float d = glm::length(n->transform().position() - at);
        if (d < best) {  // ties keep the earlier waypoint
            best = d;
            closeIndex = static_cast<int32_t>(i);
        }
    }
    currentWaypoint = closeIndex;
}

Vec3 TrafficAI::randPos() {
    if (currentNode.empty()) return transform().position();
    currentWaypoint = world()->random().range(0, static_cast<int32_t>(currentNode.size()));
    const GameObject* n = currentNode[static_cast<size_t>(currentWaypoint)].get();
    return (n ? n->transform().position() : transform().position()) + Vec3(0, 5, 0);
}

}  // namespace pw
