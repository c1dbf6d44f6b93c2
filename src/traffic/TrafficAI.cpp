#include "traffic/TrafficAI.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/kits/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Registry.h"
#include "traffic/PlayerRoot.h"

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
        // The ray is one line at chest height down the car's middle: it passed beside a bike
        // standing half a metre off that line, and over one where the mesh lifts the car at a
        // junction. The player's box is looked at too, across the car's width and out to where
        // the car can stand short of him.
        const Way player = lookAtPlayer();
        const GameObject* o = hit ? hit->gameObject() : nullptr;
        // Cars ahead, looked at the same way, are followed, not driven into: with one agent car
        // standing for the player, the other came up behind it and into it, round a corner
        // where the ray had not met it.
        const Way car = lookAtCars();
        if (player != Way::Clear || (o && o->compareTag("Player"))) {
            if (agent) {
                agent->setSpeed(0);
                // Closer than it can brake for (he cut in ahead): a kinematic car would drive
                // on into him, so it stands where it is.
                if (player == Way::AtBumper || car == Way::AtBumper) agent->setVelocity(Vec3(0));
            }
            if (horn) horn->Play();  // restarts the horn every frame while the player stays ahead
        } else if (car != Way::Clear) {
            if (agent) {
                agent->setSpeed(0);
                if (car == Way::AtBumper) agent->setVelocity(Vec3(0));
            }
        } else if (!hit) {
            if (agent) agent->setSpeed(kDriveSpeed);
        } else {
            if (agent) agent->setSpeed(kDriveSpeed);
            if (horn) horn->Stop();
        }
    }
    if (isShow)
        if (Rigidbody* body = rig.get(); body && glm::length(body->velocity()) > 0) body->setVelocity({0, -1, -1});
}

namespace {
// A box on the ground: its middle and turn about the vertical, and a height every box shares,
// so that two of them overlap where their footprints do.
math::OrientedBox footprint(const Vec3& centre, float yaw, const Vec3& half) {
    return math::orientedBox({centre.x, 0, centre.z}, math::fromEuler({0, yaw, 0}), {2 * half.x, 10, 2 * half.z});
}

float yawOf(const Transform& t) {
    const Vec3 f = t.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}
}  // namespace

float TrafficAI::stoppingReach() const {
    const NavMeshAgent* agent = nav.get();
    if (!agent) return kStandOff;
    const Vec3 v = agent->velocity();
    const float speed = glm::length(Vec3(v.x, 0, v.z));
    return speed * speed / (2 * std::max(agent->acceleration, 0.1f)) + speed * world()->deltaTime() + kStandOff;
}

TrafficAI::Way TrafficAI::lookAtPlayer() {
    const GameObject* player = playerRoot(*world(), player_);
    return player ? wayTo(*player, kPlayerLookAhead) : Way::Clear;
}

TrafficAI::Way TrafficAI::lookAtCars() {
    Way way = Way::Clear;
    for (const char* tag : {"traffic", "AI"})
        for (GameObject* o : world()->findAllWithTag(tag)) {
            while (o->parent()) o = o->parent();
            if (o != &gameObject() && o->activeInHierarchy()) way = std::max(way, wayTo(*o, 0));
        }
    return way;
}

TrafficAI::Way TrafficAI::wayTo(const GameObject& other, float lookAhead) {
    const BoxCollider* box = keptComponent(box_, gameObject());
    const Transform& t = transform();
    const float yaw = yawOf(t);
    const Vec3 half = box ? box->size * 0.5f : Vec3(0.9f, 0.5f, 2);
    const Vec3 middle = t.transformPoint(box ? box->center : Vec3(0));
    const Vec3 ahead = math::fromEuler({0, yaw, 0}) * math::kForward;

    const Transform& ot = other.transform();
    const BoxCollider* obox = other.getComponent<BoxCollider>();
    const Vec3 ohalf = obox ? obox->size * 0.5f : Vec3(0.3f, 0.5f, 1);
    const Vec3 omiddle = ot.transformPoint(obox ? obox->center : Vec3(0));
    if (glm::length(omiddle - middle) > 60) return Way::Clear;
    const float oyaw = yawOf(ot);
    const Rigidbody* obody = other.getComponent<Rigidbody>();
    Vec3 ov = obody && lookAhead > 0 ? obody->velocity() : Vec3(0);
    ov.y = 0;

    NavMeshAgent* agent = nav.get();
    Vec3 v = agent ? agent->velocity() : Vec3(0);
    v.y = 0;
    const float dt = world()->deltaTime();
    const float speed = glm::length(v);
    const float accel = agent ? agent->acceleration : 8.0f;

    // The next frame's move, and the sweep of the car's corners as it turns, round the car's box.
    const float turn = agent ? glm::radians(agent->angularSpeed) * dt * glm::length(Vec3(half.x, 0, half.z)) : 0;
    const float grow = (speed + accel * dt) * dt + turn + kTouchGap;
    const Vec3 next = middle + v * dt;
    if (math::overlapDepth(footprint(next, yaw, half + Vec3(grow, 0, grow)), footprint(omiddle, oyaw, ohalf)) > 0)
        return Way::AtBumper;

    // Ahead: the strip as wide as the car and a margin, from its middle to where it can stop
    // plus a stand-off, against where the other is now and is heading within lookAhead seconds.
    const float to = half.z + stoppingReach();
    const math::OrientedBox strip = footprint(middle + ahead * (to / 2), yaw, {half.x + kSideMargin, 0, to / 2});
    for (const float s : {0.0f, lookAhead / 2, lookAhead})
        if (math::overlapDepth(strip, footprint(omiddle + ov * s, oyaw, ohalf)) > 0) return Way::Ahead;
    return Way::Clear;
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
