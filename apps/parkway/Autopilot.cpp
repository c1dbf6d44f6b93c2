#include "Autopilot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "AutopilotTraffic.h"
#include "Heading.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/reflect/Registry.h"

namespace pw::runner {
namespace {

constexpr float kDecel = 3.0f;         // units/s^2: braking a rider does without locking up
constexpr float kSlowSpeed = 3.0f;     // for sharp bends and turning round
constexpr float kCreepSpeed = 1.2f;    // the last metres into a stop
constexpr float kReverseSpeed = 2.5f;  // backing into a bay
// Below the kit's standing slack (0.5): pulling back here would start backing up, not brake.
constexpr float kStandSlack = 0.4f;
constexpr float kStaging = 7.0f;                        // how far in front of a reverse bay the vehicle lines up
constexpr float kNearEnough = 1.5f;                     // a goal without a trigger volume counts as reached this close
constexpr float kFullLock = 20.0f;                      // heading error (degrees) that asks for full steering
constexpr float kSlowForError = 40.0f;                  // heading error beyond which the vehicle slows right down
constexpr float kLinedUp = 0.82f;                       // cos 35 degrees: lined up to back in
constexpr float kStopMargin = 1.5f;                     // a stop counts this far inside the volume's edge
constexpr float kStallSpeed = 0.3f;                     // throttle on but slower than this: stuck
constexpr double kStallTime = 0.8, kBackOffTime = 1.2;  // seconds
// Traffic: lanes as offsets from the road's middle (roads are 10 wide, cars 1.8).
constexpr float kOwnLane = 0.6f;         // right of the middle, well clear of the cars parked at the kerb (3.6 out)
constexpr float kPassLane = -1.8f;       // clear of the car being passed
constexpr float kCarrot = 14.0f;         // how far ahead on our lane's line we steer
constexpr float kFollowGap = 6.0f;       // from our root to the back of the car ahead, standing
constexpr float kStopShort = 3.0f;       // from our root to a red barrier
constexpr float kPassRoom = 45.0f;       // road before the next bend that a pass needs: it is over before the bend
constexpr float kGentleBend = 20.0f;     // degrees: a pass goes on through a checkpoint that turns less
constexpr float kPassLaneMargin = 1.0f;  // the pass lane keeps this far inside the road's edge
constexpr float kPassLook = 45.0f;       // the other lane is clear this far ahead, to pass
constexpr float kCarReach = 2.5f;        // from a car's middle to just past its nose
constexpr float kRedBeyondCar = 8.0f;    // a red barrier this far past the nose holds the car
constexpr float kAcross = 0.5f;          // cos 60 degrees: a car headed further off the road is across it
constexpr float kPassedBy = 7.0f;        // the car passed is this far behind: back into our lane
constexpr double kWaitBehind = 5;        // seconds stood behind a car before going round it

// The first component of a registered type, by name; none when the type does not exist (yet).
Component* firstOfType(const World& world, const std::string& type) {
    if (!Registry::instance().find(type)) return nullptr;
    try {
        return resolveTarget(world, parseTarget("@" + type)).component;
    } catch (const TargetError&) {
        return nullptr;
    }
}

GameObject* objectField(Component& c, const char* name) {
    const TypeInfo* type = Registry::instance().typeOf(c);
    const FieldInfo* f = type ? type->field(name) : nullptr;
    if (!f || f->kind != FieldKind::ObjectRef) return nullptr;
    GameObject* o = static_cast<Weak<GameObject>*>(f->address(c))->get();
    return o && !o->removalPending() ? o : nullptr;
}

bool boolField(Component& c, const char* name) {
    const TypeInfo* type = Registry::instance().typeOf(c);
    const FieldInfo* f = type ? type->field(name) : nullptr;
    return f && f->kind == FieldKind::Bool && *static_cast<bool*>(f->address(c));
}

std::vector<Collider*> triggers(const GameObject& object) {
    std::vector<Collider*> out;
    for (Collider* c : object.getComponentsInChildren<Collider>(true))
        if (c->isTrigger) out.push_back(c);
    return out;
}

// Where to aim: the middle of the trigger volume, else the object itself.
Vec3 aimPoint(const GameObject& object) {
    for (Collider* c : triggers(object)) return c->transform().transformPoint(c->center);
    return object.transform().position();
}

// The checkpoint that follows this one on its route, if any.
GameObject* nextOnRoute(const GameObject& checkpoint) {
    const GameObject* route = checkpoint.parent();
    if (!route) return nullptr;
    const auto& kids = route->children();
    auto it = std::find(kids.begin(), kids.end(), &checkpoint);
    if (it == kids.end()) return nullptr;
    for (++it; it != kids.end(); ++it)
        if (!(*it)->removalPending()) return *it;
    return nullptr;
}

}  // namespace

void Autopilot::drive(World& world, const cmd::Drive& command) {
    mode_ = command.mode;
    target_ = command.target;
    speed_ = command.speed.value_or(kCruiseSpeed);
    fixedLane_ = command.lane;
    reached_.clear();
    reversingInto_ = nullptr;
    stalledSince_ = -1;
    backOffUntil_ = 0;
    trafficKnown_ = false;
    fromSet_ = false;
    lastGoal_ = nullptr;
    lane_ = 0;
    passing_ = nullptr;
    following_ = nullptr;
    heldSince_ = -1;
    if (!on()) {
        world.input().setAxis("Vertical", 0);
        world.input().setAxis("Horizontal", 0);
    }
}

bool Autopilot::insideVolume(const GameObject& object, const Vec3& position, float margin) {
    const auto volumes = triggers(object);
    if (volumes.empty()) return glm::length(flat(position - object.transform().position())) < kNearEnough;
    for (Collider* c : volumes) {
        const Vec3 local = c->transform().inverseTransformPoint(position) - c->center;
        if (auto* box = dynamic_cast<BoxCollider*>(c)) {
            const float hx = std::max(box->size.x * 0.5f - margin, box->size.x * 0.25f);
            const float hz = std::max(box->size.z * 0.5f - margin, box->size.z * 0.25f);
            if (std::abs(local.x) <= hx && std::abs(local.z) <= hz) return true;
        } else if (auto* sphere = dynamic_cast<SphereCollider*>(c)) {
            const Vec3 s = c->transform().lossyScale();
            const float r = sphere->radius * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
            if (glm::length(flat(c->transform().transformPoint(c->center) - position)) <= r) return true;
        }
    }
    return false;
}

bool Autopilot::reached(const GameObject& object) const {
    return std::any_of(reached_.begin(), reached_.end(), [&](const Weak<GameObject>& w) { return w.get() == &object; });
}

std::optional<Autopilot::Goal> Autopilot::currentGoal(World& world) {
    Goal g;
    if (mode_ == cmd::Drive::Mode::Target) {
        Resolved r = resolveTarget(world, target_);
        if (!r || r.object->removalPending()) return std::nullopt;
        g.object = r.object;
        g.point = aimPoint(*r.object);
        return g;
    }
    if (mode_ != cmd::Drive::Mode::Route) return std::nullopt;
    // The arrow's target while it has one that has not been driven through; then the destination.
    GameObject* checkpoint = nullptr;
    if (Component* arrow = firstOfType(world, "lookAtDest")) checkpoint = objectField(*arrow, "Target");
    if (checkpoint && reached(*checkpoint)) checkpoint = nullptr;
    Component* destination = firstOfType(world, "FinalDestination");
    if (checkpoint) {
        g.object = checkpoint;
        g.point = aimPoint(*checkpoint);
        g.stopHere = false;
        if (GameObject* next = nextOnRoute(*checkpoint))
            g.after = aimPoint(*next);
        else if (destination)
            g.after = aimPoint(destination->gameObject());
        return g;
    }
    if (!destination) return std::nullopt;
    g.object = &destination->gameObject();
    g.point = aimPoint(*g.object);
    g.reverse = boolField(*destination, "reverseParking");
    const Vec3 facing = -flat(g.object->transform().forward());
    if (glm::length(facing) > 1e-3f) g.reverseFacing = glm::normalize(facing);
    return g;
}

Autopilot::Axes Autopilot::hold(float fwdSpeed) {
    Axes a;
    if (fwdSpeed > kStandSlack)
        a.vertical = -std::min(1.0f, fwdSpeed);
    else if (fwdSpeed < -kStandSlack)
        a.vertical = std::min(1.0f, -fwdSpeed);
    return a;
}

Autopilot::Axes Autopilot::forward(const Goal& goal, const Vec3& pos, const Vec3& fwd, float fwdSpeed, bool inside,
                                   const std::optional<Vec3>& steerAt, float cap) const {
    if (goal.stopHere && inside) return hold(fwdSpeed);
    const Vec3 to = flat(goal.point - pos);
    const float d = glm::length(to);
    const float err = wrap(yawOf(steerAt ? flat(*steerAt - pos) : to) - yawOf(fwd));
    float want = std::min(speed_, cap);
    if (goal.stopHere) {
        want = std::min(want, std::max(kCreepSpeed, std::sqrt(2 * kDecel * std::max(d - 0.5f, 0.0f))));
    } else if (goal.after) {
        // Slow before a bend so that the turn to the next point stays on the road.
        const Vec3 next = flat(*goal.after - goal.point);
        const float turn = glm::length(next) > 0.1f && d > 0.1f ? std::abs(wrap(yawOf(next) - yawOf(to))) : 0.0f;
        const float corner = std::clamp(speed_ * (1.0f - turn / 110.0f), std::min(kSlowSpeed, speed_), speed_);
        want = std::min(want, std::sqrt(corner * corner + 2 * kDecel * std::max(d - 1.0f, 0.0f)));
    }
    if (std::abs(err) > kSlowForError) want = std::min(want, kSlowSpeed);
    if (cap < 0.3f) {
        // Held by the traffic: stand, wheels still turned the way we mean to go.
        Axes a = hold(fwdSpeed);
        a.horizontal = std::clamp(err / kFullLock, -1.0f, 1.0f);
        return a;
    }
    Axes a;
    a.vertical = std::clamp((want - fwdSpeed) * 0.5f, -1.0f, 1.0f);
    if (a.vertical < 0 && fwdSpeed < kStandSlack) a.vertical = 0;
    a.horizontal = std::clamp(err / kFullLock, -1.0f, 1.0f);
    return a;
}

Autopilot::Axes Autopilot::backward(const Goal& goal, const Vec3& pos, const Vec3& fwd, float fwdSpeed,
                                    bool inside) const {
    if (inside) return hold(fwdSpeed);
    const Vec3 to = flat(goal.point - pos);
    const float d = glm::length(to);
    // Rolling backwards, a wheel steered right swings the tail left: steer against the error.
    const float err = wrap(yawOf(to) - yawOf(-fwd));
    const float want = std::min(kReverseSpeed, std::max(kCreepSpeed, std::sqrt(2 * kDecel * std::max(d - 0.5f, 0.0f))));
    const float backSpeed = -fwdSpeed;
    Axes a;
    a.vertical = -std::clamp((want - backSpeed) * 0.6f, -1.0f, 1.0f);
    if (a.vertical > 0 && backSpeed < kStandSlack) a.vertical = 0;
    a.horizontal = -std::clamp(err / kFullLock, -1.0f, 1.0f);
    return a;
}

Autopilot::Axes Autopilot::unstick(World& world, Axes wanted, float fwdSpeed) {
    // Pressed against a wall or a kerb (a turn that ran out of road): back off on the other
    // lock for a moment, which also swings the nose further round, then carry on.
    const double now = world.time();
    if (now < backOffUntil_) return {-1.0f, -backOffSteer_};
    if (wanted.vertical > 0.3f && std::abs(fwdSpeed) < kStallSpeed) {
        if (stalledSince_ < 0) stalledSince_ = now;
        if (now - stalledSince_ > kStallTime) {
            backOffUntil_ = now + kBackOffTime;
            backOffSteer_ = wanted.horizontal >= 0 ? 1.0f : -1.0f;
            stalledSince_ = -1;
            return {-1.0f, -backOffSteer_};
        }
    } else {
        stalledSince_ = -1;
    }
    return wanted;
}

Vec3 Autopilot::laneAim(const Goal& goal, const Vec3& pos) const {
    // Into the bay down the middle; elsewhere on the line of our lane, a little ahead, up to the
    // checkpoint (turning in early would cut the bend's inside corner).
    const float lane = goal.stopHere ? 0.0f : lane_;
    Vec3 dir = flat(goal.point - from_);
    const float length = glm::length(dir);
    if (length < 0.5f) return goal.point;
    dir /= length;
    // Out to pass over a shorter run, so that we are beside the car before we reach it.
    const float ahead = passing_.get() ? kCarrot / 2 : kCarrot;
    const float s = std::clamp(glm::dot(flat(pos - from_), dir) + ahead, 0.0f, length);
    return from_ + dir * s + Vec3(dir.z, 0, -dir.x) * lane;
}

namespace {
// The next stretch, when the road runs on into it through a bend so gentle that a pass need not
// be over before it.
std::optional<Vec3> runsOnInto(const Autopilot::Goal& goal, const Vec3& dir) {
    if (!goal.after) return std::nullopt;
    const Vec3 next = flat(*goal.after - goal.point);
    if (glm::length(next) < 0.5f || std::abs(wrap(yawOf(next) - yawOf(dir))) > kGentleBend) return std::nullopt;
    return next;
}

// A red barrier just ahead of the car: it waits at the signal, and going round it would take us
// into the junction on the red.
bool heldAtRed(World& world, const GameObject& car, const Vec3& dir) {
    const Vec3 nose = car.transform().position() + dir * kCarReach;
    const std::optional<Ahead> next = lookAhead(world, nose, dir, kRedBeyondCar);
    return next && next->signal;
}

// The pass lane has road under it all the way, as far as a pass goes: a stretch's line is not the
// road's middle everywhere (level 8's from its south-east corner runs along the kerb).
bool passLaneOnRoad(World& world, const Autopilot::Goal& goal, const Vec3& pos, const Vec3& from, const Vec3& dir,
                    float toGoal, float road, const std::optional<Vec3>& next) {
    const float run = std::min(road, kPassRoom);
    const Vec3 start = from + dir * glm::dot(flat(pos - from), dir);
    if (!onRoad(world, start, dir, kPassLane, std::min(run, toGoal), kPassLaneMargin)) return false;
    return !next || run <= toGoal ||
           onRoad(world, goal.point, glm::normalize(*next), kPassLane, run - toGoal, kPassLaneMargin);
}

// A car coming toward us within 30 m, whichever stretch of road it is on (round the next bend
// the other lane's line is not ours).
bool oncomingNear(World& world, const Vec3& pos, const Vec3& dir, const GameObject* except) {
    for (GameObject* o : world.findAllWithTag("traffic")) {
        if (o == except) continue;
        const Vec3 rel = flat(o->transform().position() - pos);
        if (glm::length(rel) < 30.0f && glm::dot(rel, dir) > -3.0f && glm::dot(carVelocity(*o), rel) < -0.5f)
            return true;
    }
    return false;
}
}  // namespace

float Autopilot::traffic(World& world, const Goal& goal, const Vec3& pos, const Vec3& fwd, float fwdSpeed,
                         const Vec3& dir) {
    const double now = world.time();
    const float toGoal = glm::length(flat(goal.point - pos));
    // A pass under way: back into our lane once the car is behind us; give it up when the other
    // lane fills before we are by.
    if (GameObject* car = passing_.get()) {
        const float along = glm::dot(flat(car->transform().position() - pos), dir);
        if (along < -kPassedBy) {
            passing_ = nullptr;
            lane_ = kOwnLane;
        } else if (along > 4.0f &&
                   !laneClear(world, pos, from_, dir, -5.5f, -1.0f, 2.0f, along + 15.0f, fwdSpeed, car)) {
            // Still behind it: fall back in. Alongside, the pass is finished rather than cut into it.
            passing_ = nullptr;
            lane_ = kOwnLane;
        }
    } else {
        passing_ = nullptr;
        lane_ = goal.stopHere ? 0.0f : fixedLane_.value_or(kOwnLane);
    }
    const float range = std::max(15.0f, fwdSpeed * fwdSpeed / (2 * kDecel) + kFollowGap + 6.0f);
    std::optional<Ahead> ahead = lookAhead(world, pos, fwd, range);
    // The car we follow stays ahead of us round a bend, where the rays along our heading lose
    // it: without this the vehicle sped up and squeezed past it on the inside.
    if (GameObject* car = following_.get(); car && (!ahead || ahead->car != car)) {
        const Vec3 rel = flat(car->transform().position() - pos);
        // Measured along the road, not our heading, which swings in the bend.
        const float along = glm::dot(rel, dir), side = std::abs(glm::dot(rel, Vec3(dir.z, 0, -dir.x)));
        if (along > 0 && side < 3.5f && glm::length(rel) < range + 2.5f) {
            if (!ahead || glm::length(rel) - 2.5f < ahead->distance) {
                Ahead a;
                a.car = car;
                a.distance = std::max(glm::length(rel) - 2.5f, 0.0f);
                a.speed = glm::dot(carVelocity(*car), fwd);
                ahead = a;
            }
        } else {
            following_ = nullptr;
        }
    }
    if (ahead && ahead->car && ahead->car != passing_.get()) following_ = ahead->car;
    if (!ahead) {
        heldSince_ = -1;
        return 1e9f;
    }
    if (ahead->car && ahead->car == passing_.get()) return 1e9f;  // going round it
    // A car in the other lane seen across a bend passes us by in its own lane; one parked at the
    // kerb is not in our way either. One headed across the road is, wherever its middle is: its
    // nose or tail lies across our lane (a car crossing from the left, one slewed across).
    const bool across = ahead->car && std::abs(glm::dot(flat(ahead->car->transform().forward()), dir)) < kAcross;
    if (ahead->car && !across) {
        const Vec3 right(dir.z, 0, -dir.x);
        const float side = glm::dot(flat(ahead->car->transform().position() - from_), right);
        // Our lane: from 1.8 left of its line to 2.2 right of it (the kerb side).
        const float lo = fixedLane_ ? *fixedLane_ - 1.8f : -1.2f, hi = fixedLane_ ? *fixedLane_ + 2.2f : 2.8f;
        if (side < lo || side > hi) {
            heldSince_ = -1;
            return 1e9f;
        }
    }
    if (ahead->signal) {
        heldSince_ = -1;
        return std::sqrt(2 * kDecel * std::max(ahead->distance - kStopShort, 0.0f));
    }
    const float theirs = std::max(ahead->speed, 0.0f);
    const float room = std::max(ahead->distance - kFollowGap, 0.0f);
    const float cap = std::sqrt(theirs * theirs + 2 * kDecel * room);
    // Slower than we ride (or standing), with road enough before the bend and the other lane
    // clear: go round it.
    if (fwdSpeed < 0.5f && cap < 0.5f) {
        if (heldSince_ < 0) heldSince_ = now;
    } else {
        heldSince_ = -1;
    }
    // Only a car going our way, or standing, is passed: one coming at us in our lane is waited for.
    const bool slower = ahead->speed > -0.5f && ahead->speed < speed_ - 1.5f;
    const bool waitedLong = heldSince_ >= 0 && now - heldSince_ > kWaitBehind;
    // The road before the next bend that matters: the pass is over before it. Through a gentle
    // bend the other lane runs on along the next stretch, and must be clear there too.
    const std::optional<Vec3> next = runsOnInto(goal, dir);
    const float road = toGoal + (next ? glm::length(*next) : 0.0f);
    const float look = kPassLook + ahead->distance;
    // One across the road blocks the other lane too: it is waited for.
    if (ahead->car && !across && !goal.stopHere && !passing_ && !fixedLane_ && (slower || waitedLong) &&
        ahead->distance < 25.0f && (road > kPassRoom || waitedLong) &&
        laneClear(world, pos, from_, dir, -5.5f, -1.0f, 3.0f, look, speed_, ahead->car) &&
        (!next ||
         laneClear(world, pos, goal.point, glm::normalize(*next), -5.5f, -1.0f, 3.0f, look, speed_, ahead->car)) &&
        !oncomingNear(world, pos, dir, ahead->car) && !heldAtRed(world, *ahead->car, dir) &&
        passLaneOnRoad(world, goal, pos, from_, dir, toGoal, road, next)) {
        passing_ = ahead->car;
        following_ = nullptr;
        lane_ = kPassLane;
        heldSince_ = -1;
        return 1e9f;
    }
    return cap;
}

void Autopilot::steer(World& world) {
    if (!on()) return;
    Axes axes;
    GameObject* player = world.findWithTag("Player");
    if (player) {
        const Vec3 pos = player->transform().position();
        Vec3 fwd = flat(player->transform().forward());
        fwd = glm::length(fwd) > 1e-3f ? glm::normalize(fwd) : math::kForward;
        const Rigidbody* body = player->getComponent<Rigidbody>();
        const float fwdSpeed = body ? glm::dot(body->velocity(), fwd) : 0.0f;
        const std::optional<Goal> goal = currentGoal(world);
        if (!goal) {
            axes = hold(fwdSpeed);
        } else {
            const bool inside = insideVolume(*goal->object, pos, goal->stopHere ? kStopMargin : 0.0f);
            if (inside && !goal->stopHere) reached_.push_back(goal->object);
            // A new stretch begins where the last goal was, however it was passed (the game
            // takes a checkpoint away as the vehicle enters it).
            if (lastGoal_.get() != goal->object) {
                if (fromSet_) from_ = lastGoalPoint_;
                lastGoal_ = goal->object;
            }
            lastGoalPoint_ = goal->point;
            if (!trafficKnown_) {
                inTraffic_ = mode_ == cmd::Drive::Mode::Route && hasTraffic(world);
                trafficKnown_ = true;
                lane_ = inTraffic_ ? fixedLane_.value_or(kOwnLane) : 0.0f;
            }
            if (!fromSet_) {
                from_ = pos;
                fromSet_ = true;
            }
            if (!goal->reverse && inTraffic_) {
                Vec3 dir = flat(goal->point - from_);
                dir = glm::length(dir) > 0.5f ? glm::normalize(dir) : fwd;
                const float cap = traffic(world, *goal, pos, fwd, fwdSpeed, dir);
                axes = unstick(world, forward(*goal, pos, fwd, fwdSpeed, inside, laneAim(*goal, pos), cap), fwdSpeed);
            } else if (!goal->reverse) {
                axes = unstick(world, forward(*goal, pos, fwd, fwdSpeed, inside), fwdSpeed);
            } else {
                // Line up in front of the bay, nose out (turning round if need be), then back in.
                const Vec3 to = flat(goal->point - pos);
                const bool linedUp = glm::dot(fwd, goal->reverseFacing) > kLinedUp;
                const bool behind = glm::dot(to, fwd) < 0;
                if (reversingInto_.get() != goal->object && linedUp && behind && glm::length(to) < 3 * kStaging)
                    reversingInto_ = goal->object;
                if (reversingInto_.get() == goal->object) {
                    axes = backward(*goal, pos, fwd, fwdSpeed, inside);
                } else {
                    Goal staging = *goal;
                    staging.point = goal->point + goal->reverseFacing * (2 * kStaging);
                    staging.stopHere = false;
                    staging.after.reset();
                    axes = forward(staging, pos, fwd, fwdSpeed, false);
                }
            }
        }
    }
    world.input().setAxis("Vertical", axes.vertical);
    world.input().setAxis("Horizontal", axes.horizontal);
}

}  // namespace pw::runner
