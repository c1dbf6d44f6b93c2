#include "traffic/GiveWay.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/kits/airig/AIRig.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Registry.h"
#include "traffic/Traffic.h"

namespace pw {

PW_REGISTER(GiveWay) {
    using C = GiveWay;
    t.field("indicators", &C::indicators)
        .field("notice", &C::notice)
        .field("clearAhead", &C::clearAhead)
        .field("farBehind", &C::farBehind)
        .field("laneWidth", &C::laneWidth)
        .field("clearFor", &C::clearFor)
        .field("blinkPeriod", &C::blinkPeriod)
        .field("signalAfter", &C::signalAfter);
}

namespace {
Vec3 flat(Vec3 v) {
    v.y = 0;
    return v;
}

GameObject* lastBelow(GameObject* o) {
    while (o && !o->children().empty()) o = o->children().back();
    return o;
}
}  // namespace

Traffic* GiveWay::traffic() const {
    return gameObject().getComponent<Traffic>();
}

AIRig* GiveWay::rig() const {
    Traffic* t = traffic();
    GameObject* ai = t ? t->AI.get() : nullptr;
    return ai ? ai->getComponent<AIRig>() : nullptr;
}

void GiveWay::Start() {
    restTag_ = gameObject().tag();
    // Held from the first frame, whatever the scene left switched on.
    if (Traffic* t = traffic()) {
        t->setEnabled(false);
        t->isCarMoving = false;
        setActive(t->AI, false);
    }
    if (AIRig* r = rig()) {
        // The rig reads its route when its child first goes active: it must know the car by then.
        r->setBody(&gameObject());
        GameObject* route = r->route.get();
        // A looped route has no end to park at: the car drives it for good.
        end_ = route && !r->loop ? lastBelow(route) : nullptr;
    }
}

void GiveWay::Update() {
    const double now = world()->time();
    switch (state_) {
        case State::Waiting:
            blink(true);
            if (playerClear() && laneClear()) {
                if (clearSince_ < 0) clearSince_ = now;
                if (now - clearSince_ >= clearFor) pullOut();
            } else {
                clearSince_ = -1;
            }
            break;
        case State::Out: {
            blink(now - outAt_ < signalAfter);
            const GameObject* end = end_.get();
            const AIRig* r = rig();
            if (end && r && glm::length(flat(end->transform().position() - transform().position())) <= r->waypointRadius + 0.1f)
                park();
            break;
        }
        case State::Parked:
            break;
    }
}

bool GiveWay::playerClear() {
    GameObject* player = world()->findWithTag("Player");
    if (!player) return false;  // not spawned yet: nobody has gone by
    while (player->parent()) player = player->parent();
    const Vec3 rel = flat(player->transform().position() - transform().position());
    const float distance = glm::length(rel);
    if (distance < notice) noticed_ = true;
    // Until he has come near it waits for him: a car that left before he arrived would be one
    // more car ahead, not one that gives way.
    if (!noticed_) return false;
    const float along = glm::dot(rel, flat(transform().forward()));
    return along > clearAhead || distance > farBehind;
}

bool GiveWay::laneClear() const {
    const Vec3 at = transform().position();
    const Vec3 fwd = flat(transform().forward());
    const Vec3 left = -flat(transform().right());
    for (GameObject* o : world()->findAllWithTag("traffic")) {
        if (o == &gameObject() || !o->getComponent<Rigidbody>()) continue;
        // A car Load has switched off stands where it is; switched on, it looks ahead and sees us.
        if (const Traffic* t = o->getComponent<Traffic>(); t && !t->enabled()) continue;
        const Vec3 rel = flat(o->transform().position() - at);
        const float along = glm::dot(rel, fwd), side = glm::dot(rel, left);
        if (along > -notice && along < clearAhead && side > -1.5f && side < laneWidth) return false;
    }
    return true;
}

void GiveWay::pullOut() {
    state_ = State::Out;
    outAt_ = world()->time();
    gameObject().setTag("traffic");
    if (Traffic* t = traffic()) {
        t->isCarMoving = true;
        t->setEnabled(true);
        setActive(t->AI, true);
    }
}

void GiveWay::park() {
    state_ = State::Parked;
    blink(false);
    // Untagged again, as a parked car: a car driving by in the lane would stop for it for good.
    gameObject().setTag(restTag_);
    if (Traffic* t = traffic()) {
        t->setEnabled(false);
        t->isCarMoving = false;
        setActive(t->AI, false);
    }
}

void GiveWay::blink(bool on) {
    const bool lit = on && blinkPeriod > 0 && std::fmod(world()->time(), static_cast<double>(blinkPeriod)) < blinkPeriod / 2;
    for (const auto& lamp : indicators)
        if (GameObject* l = lamp.get(); l && l->activeSelf() != lit) l->setActive(lit);
}

}  // namespace pw
