#include "platform/physics/ContactTracker.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsRecords.h"

namespace pw {
namespace {
// A trigger overlaps once the shapes actually touch; a collision counts from a small gap, as
// resting contacts hover around zero distance.
constexpr float kTriggerSlop = 1e-4f;
constexpr float kContactSlop = 0.01f;

Weak<GameObject> bodyObjectOf(const ColliderRecord& r) {
    if (!r.body) return {};
    GameObject& o = r.body->body->gameObject();
    return &o == &r.collider->gameObject() ? Weak<GameObject>() : Weak<GameObject>(&o);
}

bool hasListener(const GameObject& o) {
    for (const Component* c : o.components())
        if (c->hearsCollisions()) return true;
    return false;
}

bool heard(ColliderRecord& r, uint64_t listeners) {
    if (r.heardVersion != listeners) {
        r.heardVersion = listeners;
        r.heard = hasListener(r.collider->gameObject()) || (r.body && hasListener(r.body->body->gameObject()));
    }
    return r.heard;
}

btVector3 velocityOf(const ProxyTag* tag) {
    return tag && tag->body ? tag->body->preStepVelocity : btVector3(0, 0, 0);
}

// While a tree is being deactivated the parents go inactive before their children hear of it.
template <class Fn>
void forEachReceiver(const ContactTracker::Side& side, Fn&& fn) {
    for (const Weak<GameObject>& w : {side.object, side.bodyObject}) {
        GameObject* o = w.get();
        if (!o || !o->activeInHierarchy()) continue;
        // Handlers may add or remove components: walk a copy, re-check each one.
        const std::vector<Component*> components = o->components();
        for (Component* c : components)
            if (!c->removalPending() && c->isActiveAndEnabled()) fn(*c);
    }
}
}  // namespace

ContactTracker::Key ContactTracker::keyOf(const Collider& a, const Collider& b, bool trigger, bool& swapped) {
    const uint64_t ka = creationOrder(a), kb = creationOrder(b);
    swapped = kb < ka;
    return swapped ? Key{kb, ka, trigger} : Key{ka, kb, trigger};
}

namespace {
// Marks a Bullet object as standing for one solid collider that nobody hears, as of a listener
// version. Read from the object itself, it spares the visit to the records behind it.
int quietStamp(uint64_t listeners) {
    return static_cast<int>(listeners & 0x3fffffffu) + 1;
}
}  // namespace

void ContactTracker::forgetQuiet(btCollisionObject& object) {
    object.setUserIndex(-1);
}

bool ContactTracker::quiet(const btCollisionObject& object, uint64_t listeners) {
    return object.getUserIndex() == quietStamp(listeners);
}

std::vector<ContactTracker::Event> ContactTracker::collect(btCollisionDispatcher& dispatcher, uint64_t listeners) {
    ++step_;
    const int quiet = quietStamp(listeners);
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getBody0()->getUserIndex() == quiet && m->getBody1()->getUserIndex() == quiet) continue;
        const ProxyTag* t0 = tagOf(m->getBody0());
        const ProxyTag* t1 = tagOf(m->getBody1());
        if (!t0 || !t1) continue;
        // Two single colliders nobody hears (a car on the ground): nothing to record, point by point.
        if (!t0->trigger && !t1->trigger && oneCollider(*t0) && oneCollider(*t1)) {
            ColliderRecord* c0 = colliderOf(m->getBody0(), 0);
            ColliderRecord* c1 = colliderOf(m->getBody1(), 0);
            if (c0 && c1 && !heard(*c0, listeners) && !heard(*c1, listeners)) {
                const_cast<btCollisionObject*>(m->getBody0())->setUserIndex(quiet);
                const_cast<btCollisionObject*>(m->getBody1())->setUserIndex(quiet);
                continue;
            }
        }
        // Somebody hears this pair, or it is a trigger's: its bodies stay in the step.
        if (t0->body) t0->body->heardStep = step_;
        if (t1->body) t1->body->heardStep = step_;
        // Neither side can have moved since the last step, nor has Bullet touched the manifold
        // (no narrow phase between them, no solver for a sleeping island): a pair read from it
        // then reads the same now, but for the velocities, which a body loses as it falls asleep.
        const bool still = !t0->trigger && !t1->trigger && !mayMove(m->getBody0(), *t0) &&
                           !mayMove(m->getBody1(), *t1) && oneCollider(*t0) && oneCollider(*t1);
        // Points of one manifold mostly belong to one collider pair: look it up once.
        ColliderRecord *last0 = nullptr, *last1 = nullptr;
        Pair* p = nullptr;
        bool swapped = false, trigger = false;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            ColliderRecord* r0 = colliderOf(m->getBody0(), pt.m_index0);
            ColliderRecord* r1 = colliderOf(m->getBody1(), pt.m_index1);
            if (!r0 || !r1 || r0 == r1) continue;
            const bool pairTrigger = r0->builtTrigger || r1->builtTrigger;
            if (pt.getDistance() > (pairTrigger ? kTriggerSlop : kContactSlop)) continue;
            if (!pairTrigger && !heard(*r0, listeners) && !heard(*r1, listeners)) continue;
            if (r0 != last0 || r1 != last1) {
                last0 = r0;
                last1 = r1;
                trigger = pairTrigger;
                const Key key = keyOf(*r0->collider, *r1->collider, trigger, swapped);
                auto [at, fresh] = index_.try_emplace(key, nullptr);
                if (fresh) at->second = &pairs_.try_emplace(key).first->second;
                p = at->second;
                ColliderRecord* ra = swapped ? r1 : r0;
                ColliderRecord* rb = swapped ? r0 : r1;
                if (still && p->still + 1 == step_ && p->seen + 1 == step_) {
                    p->seen = p->still = step_;
                    const btVector3 v0 = velocityOf(t0), v1 = velocityOf(t1);
                    (swapped ? p->b : p->a).collision.relativeVelocity = toGlm(v1 - v0);
                    (swapped ? p->a : p->b).collision.relativeVelocity = toGlm(v0 - v1);
                    break;
                }
                if (still) p->still = step_;
                if (fresh) {
                    p->trigger = trigger;
                    p->entered = step_;
                    p->a.collider = ra->collider;
                    p->b.collider = rb->collider;
                    p->a.object = &ra->collider->gameObject();
                    p->b.object = &rb->collider->gameObject();
                }
                if (p->seen != step_) {
                    p->seen = step_;
                    p->a.bodyObject = bodyObjectOf(*ra);
                    p->b.bodyObject = bodyObjectOf(*rb);
                    p->a.collision = Collision{};
                    p->b.collision = Collision{};
                    p->deepest = pt.getDistance() + 1.0f;
                }
            }
            if (trigger) continue;

            // The normal points toward body 0 of the manifold.
            const btVector3 n0 = pt.m_normalWorldOnB;
            const btVector3 point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
            const btVector3 v0 = velocityOf(t0), v1 = velocityOf(t1);
            Collision& c0 = swapped ? p->b.collision : p->a.collision;
            Collision& c1 = swapped ? p->a.collision : p->b.collision;
            c0.impulse += toGlm(n0 * pt.getAppliedImpulse());
            c1.impulse -= toGlm(n0 * pt.getAppliedImpulse());
            ++c0.contactCount;
            ++c1.contactCount;
            if (pt.getDistance() < p->deepest) {
                p->deepest = pt.getDistance();
                c0.point = c1.point = toGlm(point);
                c0.normal = toGlm(n0);
                c1.normal = -toGlm(n0);
                c0.relativeVelocity = toGlm(v1 - v0);
                c1.relativeVelocity = toGlm(v0 - v1);
            }
        }
    }

    std::vector<Event> enters, stays, exits;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        const Pair& p = it->second;
        if (p.seen != step_) {
            exits.push_back(eventOf(Kind::Exit, p, it->first));
            index_.erase(it->first);
            it = pairs_.erase(it);
            continue;
        }
        if (p.entered == step_)
            enters.push_back(eventOf(Kind::Enter, p, it->first));
        else if (p.trigger)
            stays.push_back(eventOf(Kind::Stay, p, it->first));
        ++it;
    }
    enters.insert(enters.end(), stays.begin(), stays.end());
    enters.insert(enters.end(), exits.begin(), exits.end());
    return enters;
}

std::vector<ContactTracker::Event> ContactTracker::drop(const Collider& collider) {
    const uint64_t k = creationOrder(collider);
    std::vector<Event> exits;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->first[0] == k || it->first[1] == k) {
            exits.push_back(eventOf(Kind::Exit, it->second, it->first));
            index_.erase(it->first);
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
    return exits;
}

ContactTracker::Event ContactTracker::eventOf(Kind kind, const Pair& p, const Key& key) {
    Event e;
    e.kind = kind;
    e.trigger = p.trigger;
    e.a = p.a;
    e.b = p.b;
    e.key = key;
    e.a.collision.collider = p.b.collider;
    e.a.collision.thisCollider = p.a.collider;
    e.b.collision.collider = p.a.collider;
    e.b.collision.thisCollider = p.b.collider;
    return e;
}

void ContactTracker::deliver(const std::vector<Event>& events) const {
    for (const Event& e : events) {
        for (int side = 0; side < 2; ++side) {
            // A handler may have ended the pair (disabled or removed a collider): its exit went out then.
            if (e.kind != Kind::Exit && !index_.count(e.key)) break;
            const Side& self = side == 0 ? e.a : e.b;
            const Side& far = side == 0 ? e.b : e.a;
            Collider* other = far.collider.get();
            if (!other || !self.collider.get()) continue;
            forEachReceiver(self, [&](Component& c) {
                if (e.trigger) {
                    if (e.kind == Kind::Enter)
                        c.OnTriggerEnter(*other);
                    else if (e.kind == Kind::Stay)
                        c.OnTriggerStay(*other);
                    else
                        c.OnTriggerExit(*other);
                } else if (e.kind == Kind::Enter) {
                    c.OnCollisionEnter(self.collision);
                } else if (e.kind == Kind::Exit) {
                    c.OnCollisionExit(self.collision);
                }
            });
        }
    }
}

}  // namespace pw
