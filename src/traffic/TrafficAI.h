#pragma once
// A traffic car moved by a navigation-mesh agent: it loops its waypoints (the direct children of
// waypointsPerent), stops and hoots while the player is ahead, and in cut-scene use drives the
// route once and then parks.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Weak.h"

namespace pw {

class AudioSource;
class NavMeshAgent;
class Rigidbody;

class TrafficAI : public Component {
public:
    Weak<NavMeshAgent> nav;
    Weak<GameObject> raycastPoint;
    std::vector<Weak<GameObject>> currentNode;
    int32_t lap = 0;
    int32_t currentWaypoint = 0;
    int32_t totalWaypointPassed = 0;
    int32_t nextWaypointPassRadius = 40;
    Weak<AudioSource> aud;
    Weak<GameObject> waypointsPerent;
    Weak<Rigidbody> rig;
    bool isShow = false;
    bool isCarActive = false;
    bool isIfCutScene = false;
    int32_t closeIndex = 0;

    static constexpr float kRayLength = 25;
    static constexpr float kDriveSpeed = 8;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void ClosePoint();
    void assignNode(std::vector<Weak<GameObject>> waypoints) { currentNode = std::move(waypoints); }
    Vec3 randPos();
    Routine StopCar();
};

}  // namespace pw
