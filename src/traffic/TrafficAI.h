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
class BoxCollider;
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

    // Where the car stands short of a player in its way, and how far it looks at where he is
    // going: a bike rolling into the lane is stopped for before it gets there.
    static constexpr float kStandOff = 2.0f;
    static constexpr float kSideMargin = 0.5f;
    static constexpr float kPlayerLookAhead = 1.0f;  // s
    // The gap the car keeps to the player's box when he turns up closer than it can brake for.
    static constexpr float kTouchGap = 0.15f;

private:
    // How another body stands to the car: clear of it, in the strip it stops short of, or so
    // close that the car's next move would take it within kTouchGap.
    enum class Way { Clear, Ahead, AtBumper };
    Way lookAtPlayer();
    Way lookAtCars();  // the worst way of the bodies tagged "traffic" or "AI" but this car
    Way wayTo(const GameObject& other, float lookAhead);
    float stoppingReach() const;  // from the nose: the braking distance at its speed, a frame and kStandOff
    Weak<GameObject> player_;
    Weak<BoxCollider> box_;
};

}  // namespace pw
