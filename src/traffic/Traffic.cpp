#include "traffic/Traffic.h"

#include <array>
#include <cmath>
#include <optional>
#include <string_view>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/kits/airig/AIRig.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Registry.h"
#include "traffic/LookPast.h"
#include "traffic/PlayerRoot.h"

namespace pw {

PW_REGISTER(Traffic) {
    using C = Traffic;
    t.field("AI", &C::AI)
        .field("raycastPoint", &C::raycastPoint)
        .field("raycastPoint2", &C::raycastPoint2)
        .field("raycastPoint3", &C::raycastPoint3)
        .field("WheelArrays", &C::WheelArrays)
        .field("WheelSpeed", &C::WheelSpeed)
        .field("horn", &C::horn)
        .field("tym", &C::tym)
        .field("resetTime", &C::resetTime)
        .field("audSource", &C::audSource)
        .field("hornDelay", &C::hornDelay)
        .field("isCarMoving", &C::isCarMoving)
        .field("restartWait", &C::restartWait);
}

namespace {
bool blocking(const RaycastHit& hit) {
    const GameObject* o = hit.gameObject();
    if (!o) return false;
    const std::string& tag = o->tag();
    return tag == "Player" || tag == "obs" || tag == "Block-Player" || tag == "traffic";
}

// A marker's pose from its local one and its parent's, the same sums a world read does. The
// markers' own world poses stay unread, so the car, moved every step, finds no child to mark
// stale and its move stops at itself.
Vec3 leftOf(const GameObject* o) {
    if (!o) return Vec3(0);
    const GameObject* p = o->parent();
    const Quat& local = o->transform().localRotation();
    return -((p ? glm::normalize(p->transform().rotation() * local) : local) * math::kRight);
}

// A car's box's half size; a car without one counts as a small car.
Vec3 halfSizeOf(const BoxCollider* box) {
    return box ? box->size * 0.5f : Vec3(1, 0.5f, 2);
}

bool isCar(const GameObject& o) {
    return o.compareTag("traffic") || o.compareTag("AI");
}

// Another car's box seen from above, in a car's frame: its middle and its half sides (its half
// size along its own right and forward axes).
struct Footprint {
    Vec2 centre, side, length;
};

// Whether the footprint meets the strip across x in [-halfX, halfX] and z in [z0, z1] (the same
// frame): they are apart only along the normal of one of their sides.
bool meets(const Footprint& f, float halfX, float z0, float z1) {
    const float halfZ = (z1 - z0) / 2;
    const Vec2 d = f.centre - Vec2(0, (z0 + z1) / 2);
    const Vec2 normals[4] = {{1, 0}, {0, 1}, {-f.side.y, f.side.x}, {-f.length.y, f.length.x}};
    for (const Vec2& n : normals) {
        if (glm::dot(n, n) < 1e-8f) continue;
        const float reach = halfX * std::abs(n.x) + halfZ * std::abs(n.y) + std::abs(glm::dot(f.side, n)) +
                            std::abs(glm::dot(f.length, n));
        if (std::abs(glm::dot(d, n)) >= reach) return false;
    }
    return true;
}

Vec3 pointOf(const GameObject& marker) {
    const GameObject* p = marker.parent();
    const Vec3& local = marker.transform().localPosition();
    return p ? p->transform().transformPoint(local) : local;
}
}  // namespace

void Traffic::Start() {
    // The rig drives this car: the object this component is on (its parent may be the Load group).
    if (GameObject* ai = AI.get())
        if (AIRig* rig = ai->getComponent<AIRig>()) rig->setBody(&gameObject());
    audSource = gameObject().getComponent<AudioSource>();
}

void Traffic::Update() {
    lookAhead();
    if (isCarMoving) spinWheels();
    recoverRollOver();
}

void Traffic::lookAhead() {
    const GameObject* origin = raycastPoint.get();
    if (!origin) return;
    // The rays fan out from the middle of the nose: a bike standing across a front corner, a
    // metre ahead, lies between them, and an oncoming car shoved one standing at its kerb.
    // Turning, the rig swings the car about its middle, the nose to one side and the tail to the
    // other: level 10's cross-street car swung into a bike riding up beside it as it turned back.
    // A car that turns with the player at its side stands until he is clear of it.
    const bool turns = turning();
    if (playerAtBumper() || (turns && isCarMoving && playerAtSide())) {
        stop(nullptr);
        return;
    }
    const Vec3 o = pointOf(*origin);
    const std::array<Vec3, 3> dirs = {leftOf(origin), leftOf(raycastPoint2.get()), leftOf(raycastPoint3.get())};
    std::array<std::optional<RaycastHit>, 3> hits;
    // The strip ahead of the nose, where another car's box lies beside the rays: on level 24 a
    // car crossing the junction and an oncoming car set off from their halts at once, and the
    // oncoming car's front corner drove into the crossing car's flank before a ray met it.
    thread_local Physics::NearBodies near;
    const BoxCollider* box = ownBox();
    const Vec3 half = halfSizeOf(box);
    const Quat turn = transform().rotation();
    const Vec3 mid = transform().transformPoint((box ? box->center : Vec3(0)) + Vec3(0, 0, half.z + kCarReach / 2));
    const Vec3 reach = glm::abs(turn * math::kRight) * (half.x + kPathMargin) + glm::abs(turn * math::kUp) * half.y +
                       glm::abs(turn * math::kForward) * (kCarReach / 2);
    near.min = mid - reach;
    near.max = mid + reach;
    // One broadphase query for the three rays and the strip; only the first ray that hits is
    // read, as if the later ones were cast only after the earlier ones missed.
    Physics::raycastFan(*world(), o, dirs, kRayLength, hits, near);
    if (GameObject* car = carAtBumper(near.bodies)) {
        waitsFor_ = car;
        stop(nullptr);
        return;
    }
    waitsFor_ = nullptr;
    // A trigger nobody stops for is looked through: on level 18 a car halted for a standing bike
    // inside a sound zone, and the car behind read the zone as a clear road and drove into it.
    for (size_t i = 0; i < hits.size(); ++i)
        lookPast(*world(), dirs[i], kRayLength, hits[i],
                 [](const RaycastHit& h) { return onTrigger(h) && !blocking(h); });
    if (hits[0]) {
        if (inTheWay(*hits[0]))
            stop(nullptr);
        else
            countDown(nullptr);
    } else if (hits[1]) {
        if (inTheWay(*hits[1])) {
            Log::info("Block Traffic", &gameObject());
            stop("stop2");
        } else {
            countDown("Go2");
        }
    } else if (hits[2]) {
        if (inTheWay(*hits[2])) {
            stop("stop3");
        } else {
            countDown("Go3");
            // A car or a barrier off the path is passed at the pace of the count down.
            if (!blocking(*hits[2])) pushOn();
        }
    } else {
        countDown(nullptr);
    }
}

bool Traffic::inTheWay(const RaycastHit& hit) const {
    if (!blocking(hit)) return false;
    // The side rays reach past the car's path: they took the next lane's red barrier, or a car
    // coming the other way round a bend, for something in the way, and the car stood in a
    // junction until the other lane's green. The player counts wherever a ray meets him.
    if (hit.gameObject()->compareTag("Player")) return true;
    const InBox at = inBox(hit.point);
    return std::abs(at.offset.x) <= at.half.x + kPathMargin;
}

const BoxCollider* Traffic::ownBox() const {
    return keptComponent(box_, gameObject());
}

Traffic::InBox Traffic::inBox(const Vec3& point) const {
    const BoxCollider* box = ownBox();
    return {transform().inverseTransformPoint(point) - (box ? box->center : Vec3(0)), halfSizeOf(box)};
}

GameObject* Traffic::carAtBumper(std::span<Rigidbody* const> near) const {
    const BoxCollider* box = nullptr;
    for (Rigidbody* body : near) {
        GameObject& car = body->gameObject();
        if (&car == &gameObject() || !isCar(car)) continue;
        const BoxCollider* other = car.getComponent<BoxCollider>();
        if (!other || other->isTrigger) continue;
        if (!box) box = ownBox();
        const Vec3 half = halfSizeOf(box);
        const Transform& them = car.transform();
        const Vec3 at = inBox(them.transformPoint(other->center)).offset;
        const Vec3 right = transform().inverseTransformDirection(them.right());
        const Vec3 ahead = transform().inverseTransformDirection(them.forward());
        const Vec3 size = other->size * glm::abs(them.lossyScale()) * 0.5f;
        const Footprint f{{at.x, at.z}, Vec2(right.x, right.z) * size.x, Vec2(ahead.x, ahead.z) * size.z};
        // In the car's own path: it would drive into it. Beside it, within the rays' margin: it
        // waits too, unless that car stands waiting for this one (the two would wait for each
        // other for good) or for a third car (a ring of cars each waiting beside the next
        // would too). Both pass clear of each other on their paths.
        if (meets(f, half.x, half.z, half.z + kCarReach)) return &car;
        if (!meets(f, half.x + kPathMargin, half.z, half.z + kCarReach)) continue;
        const Traffic* t = car.getComponent<Traffic>();
        if (t && !t->isCarMoving && t->waitsFor_.get()) continue;
        return &car;
    }
    return nullptr;
}

void Traffic::stop(const char* line) {
    setActive(AI, false);
    if (line) Log::info(line, &gameObject());
    tym = restartWait;
    isCarMoving = false;
    if (!hornDelay) {
        if (AudioSource* a = audSource.get()) a->PlayOneShot(horn, 1.0f);
        hornDelay = true;
        StartCoroutine(Horn());
    }
}

std::optional<Traffic::InBox> Traffic::playerInBox() {
    const GameObject* player = playerRoot(*world(), player_);
    if (!player) return std::nullopt;
    return inBox(player->transform().position());
}

bool Traffic::playerAtSide() {
    const std::optional<InBox> p = playerInBox();
    if (!p) return false;
    return std::abs(p->offset.x) < p->half.x + kBesideMargin && std::abs(p->offset.z) < p->half.z + kBesideMargin;
}

bool Traffic::turning() {
    const Vec3 f = transform().forward();
    const float yaw = glm::degrees(std::atan2(f.x, f.z));
    const float dt = world()->deltaTime();
    const bool read = yawRead_;
    const float turned = std::abs(math::wrapDegrees(yaw - lastYaw_ + 180) - 180);
    lastYaw_ = yaw;
    yawRead_ = true;
    return read && dt > 0 && turned > kTurning * dt;
}

bool Traffic::playerAtBumper() {
    const std::optional<InBox> p = playerInBox();
    if (!p) return false;
    const Vec3& at = p->offset;
    return std::abs(at.x) < p->half.x + kBumperMargin && at.z > p->half.z && at.z < p->half.z + kBumperReach;
}

void Traffic::countDown(const char* expiryLine) {
    // A halted car waits while the player stands at its side: it turns about its middle, and
    // driving off round a bend it swept its tail into a bike standing at its rear door.
    if (!isCarMoving && playerAtSide()) {
        tym = restartWait;
        return;
    }
    tym -= world()->deltaTime();
    if (tym <= 0) {
        // tym keeps falling: the resume repeats, harmlessly, until the next stop sets it back.
        if (expiryLine) Log::info(expiryLine, &gameObject());
        isCarMoving = true;
        setActive(AI, true);
    }
}

void Traffic::pushOn() {
    // One delayed push at a time: this runs in every frame ray 3 grazes something.
    if (world()->time() >= carMoveDue_) {
        carMoveDue_ = world()->time() + kCarMoveDelay;
        StartCoroutine(CarMove());
    }
    isCarMoving = true;
    setActive(AI, true);
    hornDelay = true;
}

Routine Traffic::Horn() {
    co_await WaitSeconds(3);
    hornDelay = false;
}

Routine Traffic::CarMove() {
    co_await WaitSeconds(kCarMoveDelay);
    // A car halted since, for the player or a car ahead, waits for its own count down: switched
    // on here it crept on into what it had stopped for (level 22's car ahead, which had passed a
    // parked car, pushed a bike standing in its lane). One that Load has switched off since stays
    // off: switched on here it drove with its look-ahead off.
    if (!isCarMoving || !enabled()) co_return;
    setActive(AI, true);
}

void Traffic::spinWheels() {
    // An absolute angle from the physics clock, not an accumulated one.
    const float angle = static_cast<float>(world()->fixedTime()) * WheelSpeed;
    for (size_t i = 0; i < WheelArrays.size() && i < 4; ++i)
        if (GameObject* w = WheelArrays[i].get()) w->transform().setLocalEulerAngles({angle, 0, 0});
}

void Traffic::recoverRollOver() {
    Transform& t = transform();
    // Upright enough for no roll past 60 degrees, read without the angles: the car's up axis
    // keeps a height of cos(pitch) * cos(roll), and the pitch read back never passes 90.
    const Quat q = t.rotation();
    const float upHeight = 1 - 2 * (q.x * q.x + q.z * q.z) / glm::dot(q, q);
    if (upHeight > 0.51f) return;
    const Vec3 e = t.eulerAngles();
    // Angles read back from a rotation carry float noise: a car set to exactly 60 degrees is not rolled over.
    constexpr float kNoise = 1e-3f;
    if (!(e.z > 60 + kNoise && e.z < 300 - kNoise)) return;
    resetTime += world()->deltaTime();
    if (resetTime > 1) {
        // Upright with the heading kept, a little above where it lay.
        Physics::moveObject(gameObject(), t.position() + Vec3(0, 3, 0), math::fromEuler({0, e.y, 0}));
        resetTime = 0;
    }
}

}  // namespace pw
