#include "traffic/carStopScript.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/kits/aidriver/AICarDriver.h"
#include "platform/kits/aidriver/AntiRollBar.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/reflect/Registry.h"
#include "traffic/LookPast.h"

namespace pw {

PW_REGISTER(carStopScript) {
    using C = carStopScript;
    t.field("raycastPoint", &C::raycastPoint)
        .field("VelocityScript", &C::VelocityScript)
        .field("WheelRollScript", &C::WheelRollScript)
        .field("temp", &C::temp)
        .field("layerGround", &C::layerGround)
        .field("layerTraffic", &C::layerTraffic)
        .op("Sensor", &C::Sensor);
}

void carStopScript::Start() {
    VelocityScript = gameObject().getComponent<AICarDriver>();
    WheelRollScript = gameObject().getComponent<AntiRollBar>();
    if (AICarDriver* d = VelocityScript.get()) temp = d->engineTorque;
    // What kBrake on every wheel does to this car: the sensor has to see that far ahead.
    const Rigidbody* body = gameObject().getComponentInParent<Rigidbody>();
    float force = 0;
    for (const WheelCollider* w : gameObject().getComponentsInChildren<WheelCollider>(true))
        if (w->radius > 0) force += kBrake / w->radius;
    if (body && body->mass > 0) braking_ = force / body->mass;
    // The outer rays run just outside the body's flanks: a bike whose corner stood in the car's
    // width between the outer ray and the flank was not seen, and the car's wing hit it.
    if (const BoxCollider* box = body ? body->gameObject().getComponent<BoxCollider>() : nullptr)
        halfWidth_ = box->size.x * 0.5f + kFlankMargin;
    layerGround = world()->layerFromName("Player");
    layerTraffic = world()->layerFromName("Traffic");
    InvokeRepeating("Sensor", 3, 0.1f);
}

float carStopScript::sensorRange(float speed) const {
    speed = std::max(speed, 0.0f);
    // Tyres that lock give less than the brakes ask for: count on 70 %, and on no more than 7 m/s^2.
    const float decel = std::min(braking_ * 0.7f, 7.0f);
    if (decel <= 0) return kRayLength;
    constexpr float kPoll = 0.1f, kSpare = 4.0f;
    return std::max(kRayLength, speed * kPoll + speed * speed / (2 * decel) + kSpare);
}

bool carStopScript::seesAlong(const Vec3& from, const Vec3& dir, float length) {
    // Rays across the car's width, closer together than a bike is wide: a bike standing off the
    // car's centre line slipped past the single ray of old into the car's wing.
    const Vec3 across = glm::normalize(glm::cross(Vec3(0, 1, 0), dir));
    const int perSide = static_cast<int>(std::ceil(halfWidth_ / kRaySpacing));
    const auto stopsFor = [&](const RaycastHit& h) {
        const int layer = h.gameObject() ? h.gameObject()->layer() : -1;
        return layer >= 0 && (layer == layerGround || layer == layerTraffic);
    };
    for (int i = -perSide; i <= perSide; ++i) {
        const float side = perSide > 0 ? halfWidth_ * static_cast<float>(i) / static_cast<float>(perSide) : 0.0f;
        auto hit = Physics::raycast(*world(), from + across * side, dir, length);
        // A trigger it does not stop for (level 10's brake zones across the road) is seen past.
        lookPast(*world(), dir, length, hit, [&](const RaycastHit& h) { return onTrigger(h) && !stopsFor(h); });
        if (hit && stopsFor(*hit)) return true;
    }
    return false;
}

bool carStopScript::seesOnRoute(const Vec3& from, float range) {
    // Round a bend the rays straight ahead look off the road and see a bike standing past it
    // only a few metres short: the route's next points show where the car is about to drive.
    const AICarDriver* driver = VelocityScript.get();
    if (!driver || driver->waypoints().empty()) return false;
    const auto& points = driver->waypoints();
    const size_t first = static_cast<size_t>(std::max(0, driver->currentWaypoint()));
    Vec3 at = from;
    float left = range, routeY = 0;
    bool firstPoint = true;
    for (size_t n = 0; n < points.size() && left > 0; ++n) {
        size_t i = first + n;
        if (i >= points.size()) {
            if (!driver->loop) break;
            i %= points.size();
        }
        const GameObject* p = points[i].get();
        if (!p) break;
        Vec3 next = p->transform().position();
        // At the sensor's height over the route, whatever height the points were laid at.
        if (firstPoint) routeY = next.y;
        firstPoint = false;
        next.y = from.y + (next.y - routeY);
        Vec3 leg = next - at;
        const float length = glm::length(Vec3(leg.x, 0, leg.z));
        if (length < 0.01f) continue;
        leg /= glm::length(leg);
        const float cast = std::min(length, left);
        if (seesAlong(at, leg, cast)) return true;
        left -= cast;
        at = next;
    }
    return false;
}

bool carStopScript::seesOnPath(const Transform& sensor, const Vec3& level, float range, float speed) {
    // Round a bend the driver makes for its next point once it is within its radius of the one
    // before, so the car runs metres inside the line between them, where neither the rays straight
    // ahead nor those along that line look: level 8's ring cars came round a bend on a bike
    // standing there and saw it 4.6 m short. So the rays also follow the path the driver is
    // about to take the car's nose along.
    const AICarDriver* driver = VelocityScript.get();
    if (!driver) return false;
    constexpr float kStep = 0.5f;
    constexpr float kBow = 0.15f;  // how far the path may bow away from one straight cast
    const auto path = driver->pathAhead(range, kStep, speed);
    if (path.size() < 2) return false;
    // Where the sensor sits on the car, carried along the path.
    const Vec3 f0 = path.front().forward, r0(f0.z, 0, -f0.x);
    const Vec3 off = sensor.position() - path.front().position;
    const float ahead = glm::dot(off, f0), aside = glm::dot(off, r0);
    std::vector<Vec3> nose;
    nose.reserve(path.size());
    for (const auto& p : path) {
        Vec3 q = p.position + p.forward * ahead + Vec3(p.forward.z, 0, -p.forward.x) * aside;
        q.y = sensor.position().y;
        nose.push_back(q);
    }
    // One cast per stretch that bows less than kBow from straight: a straight road is one cast,
    // and that one the rays straight ahead have just made.
    size_t a = 0;
    while (a + 1 < nose.size()) {
        size_t b = a + 1;
        while (b + 1 < nose.size()) {
            const Vec3 chord = nose[b + 1] - nose[a];
            const float len = glm::length(chord);
            bool straight = len > 1e-4f;
            for (size_t k = a + 1; straight && k <= b; ++k)
                straight = glm::length(glm::cross(nose[k] - nose[a], chord)) / len <= kBow;
            if (!straight) break;
            ++b;
        }
        const Vec3 leg = nose[b] - nose[a];
        const float len = glm::length(leg);
        const bool castAlready = a == 0 && glm::length(glm::cross(leg, level)) <= kBow;
        if (len > 1e-3f && !castAlready && seesAlong(nose[a], leg / len, len)) return true;
        a = b;
    }
    return false;
}

void carStopScript::Sensor() {
    AICarDriver* driver = VelocityScript.get();
    const GameObject* point = raycastPoint.get();
    if (!point) return;
    const Transform& t = point->transform();
    // The 15 m of old let a car at 11 m/s see a standing bike too late to stop before it.
    float speed = 0;
    if (const Rigidbody* body = gameObject().getComponentInParent<Rigidbody>())
        speed = glm::dot(body->velocity(), t.forward());
    const float range = sensorRange(speed);
    // Level, not along the body: braking dips the nose, and the rays then passed under a bike's
    // body (0.5 m off the ground) before they reached it, so the car let go and ran on.
    Vec3 level = t.forward();
    level.y = 0;
    const bool flat = glm::length(level) > 1e-3f;
    if (flat) level = glm::normalize(level);
    const bool ahead = (flat && seesAlong(t.position(), level, range)) ||
                       (flat && seesOnPath(t, level, range, speed)) || seesOnRoute(t.position(), range);
    if (!driver) return;
    // The driver's brake and torque are only ours while we hold the car: with the way clear a
    // brake zone's setting stands (written over ten times a second, it never slowed the car).
    if (ahead) {
        driver->brakePower = kBrake;
        driver->engineTorque = 0;
    } else if (holding_) {
        driver->brakePower = 0;
        driver->engineTorque = temp;
    }
    holding_ = ahead;
}

void carStopScript::OnCollisionEnter(const Collision& c) {
    const GameObject* other = c.gameObject();
    if (!other || !other->compareTag("Player")) return;
    // For good: nothing turns them back on, and the sensor's writes no longer matter.
    if (AICarDriver* d = VelocityScript.get()) d->setEnabled(false);
    if (AntiRollBar* a = WheelRollScript.get()) a->setEnabled(false);
    // A car has a bar per axle: one left on would hold the car up on one end only.
    for (AntiRollBar* a : gameObject().getComponents<AntiRollBar>()) a->setEnabled(false);
    // Stalled with its brakes on: with the driver off its wheels ran free, and a car that had
    // touched the player coasted on, shoving him down the road.
    for (WheelCollider* w : gameObject().getComponentsInChildren<WheelCollider>(true)) w->brakeTorque = kBrake;
}

}  // namespace pw
