#pragma once
// A path-following traffic car. Its "AI" child carries the rig that drives it; this component
// looks ahead with three short rays, stops the car (AI child off) for the player, other
// traffic or a blocking object, hoots, drives on after 10 s clear, spins the wheel meshes and
// puts a rolled car back on its wheels.
#include <optional>
#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Weak.h"
#include "platform/reflect/Assets.h"

namespace pw {

class AudioSource;
class BoxCollider;
class Rigidbody;
struct RaycastHit;

class Traffic final : public Component {
public:
    Weak<GameObject> AI;
    Weak<GameObject> raycastPoint;
    Weak<GameObject> raycastPoint2;
    Weak<GameObject> raycastPoint3;
    std::vector<Weak<GameObject>> WheelArrays;
    float WheelSpeed = 0;
    ClipRef horn;
    float tym = 10;
    float resetTime = 0;
    Weak<AudioSource> audSource;
    bool hornDelay = false;
    bool isCarMoving = true;
    // Seconds clear before a halted car drives on. A car at a signal must get through in one
    // green: a level whose phases are shorter than this sets it lower.
    float restartWait = 10;

    static constexpr float kRayLength = 5;

    void Start() override;
    void Update() override;

    Routine Horn();
    Routine CarMove();

private:
    void lookAhead();
    bool inTheWay(const RaycastHit& hit) const;  // a blocking hit, and on the car's path
    void stop(const char* line);
    void countDown(const char* expiryLine);
    // A point in the car's frame, from its box's middle, and the box's half size.
    struct InBox {
        Vec3 offset;
        Vec3 half;
    };
    InBox inBox(const Vec3& point) const;
    std::optional<InBox> playerInBox();  // the player's middle; empty without a player
    bool playerAtSide();                 // the player's middle within kBesideMargin of the car's box
    bool playerAtBumper();               // the player's middle in the strip just ahead of the car's nose
    // The car whose box lies in the strip just ahead of the nose that this one must wait for;
    // null when none. near: the bodies whose bounds meet the strip's.
    GameObject* carAtBumper(std::span<Rigidbody* const> near) const;
    const BoxCollider* ownBox() const;
    void pushOn();
    void spinWheels();
    void recoverRollOver();

    bool turning();  // the car's heading changed since the last frame, faster than kTurning
    static constexpr float kCarMoveDelay = 5;
    static constexpr float kTurning = 5;  // degrees a second
    static constexpr float kBesideMargin = 1.2f;
    // How far past its flank a side ray's hit on a car or a barrier still counts as on the path.
    static constexpr float kPathMargin = 0.5f;
    // The strip ahead of the nose that the rays fan out from too narrowly to cover: as deep as a
    // bike is long, and a bike's length wider than the car on either side.
    static constexpr float kBumperReach = 2.5f;
    static constexpr float kBumperMargin = 0.9f;
    // Another car in that strip: as far ahead as for the player, as wide as the car's path.
    static constexpr float kCarReach = kBumperReach;
    Weak<GameObject> player_;
    // The car's box, kept between frames: a search of its components for every car in every frame
    // reads every component it passes.
    mutable Weak<BoxCollider> box_;
    // The car in the strip ahead that this one stands for, while it does: a car that stands
    // for this one beside its path is not waited for in turn.
    Weak<GameObject> waitsFor_;
    double carMoveDue_ = 0;  // game time the pending CarMove comes due; a new one starts after it
    float lastYaw_ = 0;      // the heading in the last frame, once yawRead_
    bool yawRead_ = false;
};

}  // namespace pw
