#include "platform/physics/PhysicsSystem.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BodyBuilder.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/JointSolver.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/RayQuery.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/WheelSolver.h"

namespace pw {
namespace {
// Inside a deactivation the parents go inactive before their children hear of it.
bool effectivelyActive(const Component& c) {
    return c.enabled() && !c.removalPending() && c.gameObject().activeInHierarchy();
}

void worldPose(const Collider& c, Vec3& position, Quat& rotation) {
    const Transform& t = c.transform();
    position = t.transformPoint(c.center);
    rotation = t.rotation();
}
}  // namespace

// The nearest body in the world on the object or above it.
BodyRecord* PhysicsSystem::bodyAbove(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        for (Component* c : o->components())
            if (auto* rb = componentAs<Rigidbody>(c); rb && rb->record_ && !rb->removalPending()) return rb->record_;
    return nullptr;
}

PhysicsSystem::PhysicsSystem(World& world) : world_(world), scene_(std::make_unique<PhysicsScene>(world)) {
    scene_->fixedDt = world.fixedDeltaTime();
}

PhysicsSystem::~PhysicsSystem() {
    PhysicsScene& s = *scene_;
    for (auto& j : s.joints) {
        JointSolver::release(s, *j);
        j->joint->record_ = nullptr;
    }
    for (auto& c : s.colliders) {
        c->collider->record_ = nullptr;
        if (c->object && s.bullet.holds(*c->object)) s.bullet.remove(*c->object);
    }
    for (auto& b : s.bodies) {
        b->body->record_ = nullptr;
        if (b->inWorld) s.bullet.remove(*b->rb);
    }
    for (auto& w : s.wheels) w->wheel->record_ = nullptr;
}

uint64_t PhysicsSystem::stepCount() const {
    return scene_->steps;
}

// ---------------------------------------------------------------- membership

size_t PhysicsSystem::waitingColliders() const {
    return scene_->bullet.waiting();
}

size_t PhysicsSystem::contactPairs() const {
    return scene_->contacts.pairCount();
}

int PhysicsSystem::parkedBodies() const {
    return scene_->bullet.parkedCount();
}

int PhysicsSystem::boundsTreeDepth() {
    btDbvt& tree = scene_->bullet.broadphase().m_sets[0];
    return tree.m_root ? tree.maxdepth(tree.m_root) : 0;
}

void PhysicsSystem::addBody(Rigidbody& body) {
    if (body.record_) return;
    PhysicsScene& s = *scene_;
    auto owned = s.recordPool.make();
    BodyRecord& r = *owned;
    r.body = &body;
    r.system = this;
    r.index = s.bodies.size();
    r.tag.body = &r;
    s.bodies.push_back(std::move(owned));
    body.record_ = &r;
    BodyBuilder::rebuild(s, r);
    // Colliders and wheels below that belonged to a body further up (or to none) now belong here.
    for (Collider* c : body.gameObject().getComponentsInChildren<Collider>())
        if (c->record_) bindCollider(*c->record_);
    for (WheelCollider* w : body.gameObject().getComponentsInChildren<WheelCollider>())
        if (w->record_) w->record_->body = bodyAbove(w->gameObject());
    refreshWheels();
}

void PhysicsSystem::removeBody(Rigidbody& body, bool notify) {
    BodyRecord* r = body.record_;
    if (!r) return;
    PhysicsScene& s = *scene_;
    const std::vector<ColliderRecord*> members = [&] {
        std::vector<ColliderRecord*> all = r->solids;
        all.insert(all.end(), r->triggers.begin(), r->triggers.end());
        return all;
    }();
    btVector3 lo, hi;
    r->rb->getAabb(lo, hi);
    JointSolver::releaseBody(s, *r);  // the constraints must not outlive the Bullet body
    BodyBuilder::leaveWorld(s, *r);
    for (ColliderRecord* c : members) {
        c->body = nullptr;
        c->tag.body = nullptr;
        c->child = -1;
    }
    for (WheelRecord* w : r->wheels) w->body = nullptr;
    for (auto& w : s.wheels)
        if (w->groundBody == r) w->groundBody = nullptr;
    body.record_ = nullptr;
    eraseRecord(s.bodies, r);
    s.bullet.wakeIn(lo, hi);
    // Its colliders fall to the next body up, or become static; those going inactive leave.
    for (ColliderRecord* c : members) {
        if (notify && effectivelyActive(*c->collider))
            bindCollider(*c);
        else
            removeCollider(*c->collider, notify);
    }
    for (auto& w : s.wheels)
        if (!w->body) w->body = bodyAbove(w->wheel->gameObject());
    refreshWheels();
}

void PhysicsSystem::addCollider(Collider& collider) {
    if (collider.record_) return;
    PhysicsScene& s = *scene_;
    auto owned = std::make_unique<ColliderRecord>();
    ColliderRecord& r = *owned;
    r.collider = &collider;
    r.index = s.colliders.size();
    r.tag.single = &r;
    s.colliders.push_back(std::move(owned));
    collider.record_ = &r;
    bindCollider(r);
}

void PhysicsSystem::removeCollider(Collider& collider, bool notify) {
    ColliderRecord* r = collider.record_;
    if (!r) return;
    PhysicsScene& s = *scene_;
    unbindCollider(*r);
    collider.record_ = nullptr;
    eraseRecord(s.colliders, r);
    // Its pairs end now, while both sides are still there to hear it.
    auto exits = s.contacts.drop(collider);
    if (notify) s.contacts.deliver(exits);
}

void PhysicsSystem::bindCollider(ColliderRecord& r) {
    PhysicsScene& s = *scene_;
    BodyRecord* body = bodyAbove(r.collider->gameObject());
    const bool trigger = r.collider->isTrigger;
    r.builtParent = r.collider->gameObject().parent();
    r.heardVersion = ~uint64_t{0};  // its body, and so who hears it, may have changed
    if (r.object) ContactTracker::forgetQuiet(*r.object);
    if (r.body && r.body->rb) ContactTracker::forgetQuiet(*r.body->rb);
    if (body && body->rb) ContactTracker::forgetQuiet(*body->rb);
    if (r.body == body && r.builtTrigger == trigger && (body || r.object)) return;
    unbindCollider(r);
    r.builtTrigger = trigger;
    r.tag.trigger = trigger;
    if (body) {
        r.body = body;
        r.tag.body = body;
        r.tag.single = trigger ? &r : nullptr;
        (trigger ? body->triggers : body->solids).push_back(&r);
        body->shapeDirty = true;
        s.dirty = true;
        return;
    }
    r.tag.single = &r;
    BodyBuilder::refreshShape(r);
    r.object = std::make_unique<btCollisionObject>();
    r.object->setUserPointer(&r.tag);
    r.object->setCollisionShape(r.shape.get());
    r.object->setFriction(BodyBuilder::kFriction);
    if (trigger) r.object->setCollisionFlags(r.object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    worldPose(*r.collider, r.posePosition, r.poseRotation);
    r.object->setWorldTransform(toBt(r.posePosition, r.poseRotation));
    r.builtVersion = r.collider->transform().version();
    s.bullet.add(*r.object);
    s.bullet.wakeAround(*r.object);
}

void PhysicsSystem::unbindCollider(ColliderRecord& r) {
    PhysicsScene& s = *scene_;
    if (r.object && s.bullet.holds(*r.object)) {
        s.bullet.remove(*r.object);
        s.bullet.wakeAround(*r.object);  // reads only the object's own shape and pose
    }
    r.object.reset();
    if (BodyRecord* b = r.body) {
        std::erase(b->solids, &r);
        std::erase(b->triggers, &r);
        // The body still names this collider's shape (in its compound or directly): it waits outside until rebuilt.
        if (!r.builtTrigger) {
            BodyBuilder::leaveWorld(s, *b);
            // A body that held this shape directly gets an empty stand-in: the shape goes with the record.
            if (b->direct) {
                b->compound = std::make_unique<btCompoundShape>(false, 0);
                b->rb->setCollisionShape(b->compound.get());
                b->direct = false;
            }
            b->shapeDirty = true;
            s.dirty = true;
        }
    }
    r.body = nullptr;
    r.tag.body = nullptr;
    r.child = -1;
}

void PhysicsSystem::addWheel(WheelCollider& wheel) {
    if (wheel.record_) return;
    PhysicsScene& s = *scene_;
    auto owned = std::make_unique<WheelRecord>();
    owned->wheel = &wheel;
    owned->index = s.wheels.size();
    owned->body = bodyAbove(wheel.gameObject());
    wheel.record_ = owned.get();
    s.wheels.push_back(std::move(owned));
    refreshWheels();
}

void PhysicsSystem::removeWheel(WheelCollider& wheel) {
    WheelRecord* r = wheel.record_;
    if (!r) return;
    wheel.record_ = nullptr;
    eraseRecord(scene_->wheels, r);
    refreshWheels();
}

void PhysicsSystem::addJoint(HingeJoint& joint) {
    if (joint.record_) return;
    auto owned = std::make_unique<JointRecord>();
    owned->joint = &joint;
    owned->index = scene_->joints.size();
    joint.record_ = owned.get();
    scene_->joints.push_back(std::move(owned));
}

void PhysicsSystem::removeJoint(HingeJoint& joint) {
    JointRecord* r = joint.record_;
    if (!r) return;
    JointSolver::release(*scene_, *r);
    joint.record_ = nullptr;
    eraseRecord(scene_->joints, r);
}

// Each body's wheel list, in the order the wheels joined.
void PhysicsSystem::refreshWheels() {
    PhysicsScene& s = *scene_;
    // With no wheel anywhere there is nothing to list: a town of ten thousand plain bodies would
    // otherwise walk them all for each one that joins or leaves.
    if (s.wheels.empty() && !s.wheelsListed) return;
    for (auto& b : s.bodies) b->wheels.clear();
    for (auto& w : s.wheels)
        if (w->body) w->body->wheels.push_back(w.get());
    s.wheelBodies.clear();
    for (auto& b : s.bodies)
        if (!b->wheels.empty()) s.wheelBodies.push_back(b.get());
    s.wheelsListed = !s.wheels.empty();
}

BodyRecord* PhysicsSystem::prepare(Rigidbody& body, bool catchUp) {
    BodyRecord* r = body.record_;
    if (!r) return nullptr;
    BodyBuilder::applyFields(*scene_, *r);
    // Code that moved the object and then uses the body sees the move.
    if (catchUp)
        BodyBuilder::catchUp(*scene_, *r);
    else if (r->shapeDirty)
        BodyBuilder::rebuild(*scene_, *r);
    return r;
}

// ---------------------------------------------------------------- stepping

void PhysicsSystem::flush() {
    PhysicsScene& s = *scene_;
    if (!s.dirty) return;
    s.dirty = false;
    for (auto& b : s.bodies)
        if (b->shapeDirty) BodyBuilder::rebuild(s, *b);
}

void PhysicsSystem::syncTransforms() {
    PhysicsScene& s = *scene_;
    s.fixedDt = world_.fixedDeltaTime();
    flush();
    // Parked for nobody hearing them: a listener come or gone may hear them now, from the start
    // of their contacts, which only a step of them can give it.
    if (s.bullet.parkedCount() > 0 && s.parkedListeners != world_.collisionListenerVersion())
        for (auto& b : s.bodies)
            if (b->parked) s.bullet.unpark(*b->rb);
    std::vector<ColliderRecord*> rebind;
    for (auto& c : s.colliders) {
        if (c->body) continue;
        const Collider& col = *c->collider;
        const Transform& t = col.transform();
        const GameObject* parent = col.gameObject().parent();
        if (parent != c->builtParent || col.isTrigger != c->builtTrigger) {
            rebind.push_back(c.get());
            continue;
        }
        // A root that nobody wrote to since has not moved.
        if (!parent && t.version() == c->builtVersion && col.shape() == c->builtShape) continue;
        c->builtVersion = t.version();
        Vec3 p;
        Quat q;
        worldPose(col, p, q);
        const bool reshaped = BodyBuilder::shapeStale(*c);
        if (!reshaped && p == c->posePosition && q == c->poseRotation) continue;
        // Wake what rested on it where it was and as it was: a shrunk floor leaves nothing hovering.
        s.bullet.wakeAround(*c->object);
        if (reshaped) {
            s.bullet.remove(*c->object);
            BodyBuilder::refreshShape(*c);
        }
        c->posePosition = p;
        c->poseRotation = q;
        c->object->setWorldTransform(toBt(p, q));
        if (reshaped)
            s.bullet.add(*c->object);
        else
            s.bullet.updateAabb(*c->object);
        s.bullet.wakeAround(*c->object);
    }
    // One visit per body while no collider changes hands (a town of thousands walks them once);
    // a collider that does may change a body met before, so then they are all caught up again.
    // A parked body that a field, a move by code or a wake has woken goes back into the step.
    for (auto& b : s.bodies) {
        BodyBuilder::applyFields(s, *b);
        BodyBuilder::checkColliders(s, *b, rebind);
        if (rebind.empty()) BodyBuilder::catchUp(s, *b);
        if (b->parked && b->rb->isActive()) s.bullet.unpark(*b->rb);
    }
    if (!rebind.empty()) {
        for (ColliderRecord* c : rebind) bindCollider(*c);
        for (auto& b : s.bodies) {
            BodyBuilder::catchUp(s, *b);
            if (b->parked && b->rb->isActive()) s.bullet.unpark(*b->rb);
        }
    }
    s.bullet.unparkAsked();
    s.dirty = false;
}

namespace {
// Asleep, and nothing would notice it leave the step: no pair of it that somebody hears or that
// is a trigger's in the last contact pass, its one solid collider heard by nobody (see
// ContactTracker::forgetQuiet), and none of the parts the step must keep (wheels, triggers
// carried along, hinges).
bool parkable(const PhysicsScene& s, const BodyRecord& r, uint64_t listeners) {
    if (r.parked || !r.inWorld || r.rb->getActivationState() != ISLAND_SLEEPING) return false;
    if (r.motion != Motion::Dynamic || !r.wheels.empty() || !r.triggers.empty()) return false;
    if (!ContactTracker::quiet(*r.rb, listeners) || r.heardStep == s.contacts.step()) return false;
    for (const auto& j : s.joints)
        if (j->builtA == &r || j->builtB == &r) return false;
    return true;
}
}  // namespace

void PhysicsSystem::refreshAabbs() {
    PhysicsScene& s = *scene_;
    if (!s.aabbsStale) return;
    s.aabbsStale = false;
    s.bullet.dynamics().updateAabbs();
}

namespace {
std::string objectName(const btCollisionObject* object) {
    const ProxyTag* tag = object ? tagOf(object) : nullptr;
    const Component* c = !tag          ? nullptr
                         : tag->body   ? static_cast<const Component*>(tag->body->body)
                         : tag->single ? static_cast<const Component*>(tag->single->collider)
                                       : nullptr;
    return c ? "'" + c->gameObject().name() + "'" : std::string("an object");
}

void warnCrowded(const BulletWorld::Crowding& crowd) {
    Log::warning("Physics: more than " + std::to_string(crowd.limit) + " touching pairs, objects piled at one place (" +
                 objectName(crowd.a) + " and " + objectName(crowd.b) + " among them): " +
                 std::to_string(crowd.refused) + " pairs beyond the cap were turned away and their bodies stopped");
}
}  // namespace

void PhysicsSystem::fixedStep(float dt) {
    PhysicsScene& s = *scene_;
    syncTransforms();
    if (!s.wheels.empty()) refreshAabbs();
    if (!s.joints.empty()) JointSolver::beforeStep(s);
    for (BodyRecord* b : s.wheelBodies) WheelSolver::beforeStep(s, *b, dt);
    for (auto& b : s.bodies) {
        if (!b->inWorld) continue;
        btRigidBody& rb = *b->rb;
        // Drag beyond what Bullet's damping can hold.
        if (b->extraLinearFactor < 1) rb.setLinearVelocity(rb.getLinearVelocity() * b->extraLinearFactor);
        if (b->extraAngularFactor < 1) rb.setAngularVelocity(rb.getAngularVelocity() * b->extraAngularFactor);
        b->preStepVelocity = rb.getLinearVelocity();
    }
    s.bullet.dynamics().stepSimulation(dt, 0, dt);
    ++s.steps;
    if (const auto crowd = s.bullet.takeNewCrowding()) warnCrowded(*crowd);
    // The write-back brings the bounds of each body the step moved up to date.
    const uint64_t listeners = world_.collisionListenerVersion();
    for (auto& b : s.bodies) {
        BodyBuilder::writeBack(s, *b);
        if (parkable(s, *b, listeners)) s.parking.push_back(b->rb.get());
    }
    if (!s.parking.empty()) {
        s.bullet.park(s.parking);
        s.parking.clear();
        s.parkedListeners = listeners;
    }
    s.aabbsStale = false;
    for (BodyRecord* b : s.wheelBodies) WheelSolver::afterStep(s, *b, dt);
    s.contacts.deliver(s.contacts.collect(s.bullet.dispatcher(), listeners));
}

// ---------------------------------------------------------------- queries

std::optional<RaycastHit> PhysicsSystem::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 uint32_t mask) {
    return castOne(origin, direction, maxDistance, mask, false);
}

std::optional<RaycastHit> PhysicsSystem::raycastBullet(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                       uint32_t mask) {
    return castOne(origin, direction, maxDistance, mask, true);
}

std::optional<RaycastHit> PhysicsSystem::castOne(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 uint32_t mask, bool stock) {
    const float len = glm::length(direction);
    if (!(len > 1e-12f) || !(maxDistance > 0)) return std::nullopt;
    flush();
    refreshAabbs();
    const float distance = std::min(maxDistance, Physics::kMaxRayDistance);
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + direction / len * distance);
    RayFilter filter;
    filter.mask = mask;
    auto r = stock ? RayQuery::bullet(scene_->bullet.dynamics(), from, to, filter)
                   : RayQuery::closest(scene_->bullet.dynamics(), from, to, filter);
    if (!r) return std::nullopt;
    return RaycastHit{r->collider->collider, toGlm(r->point), toGlm(r->normal), r->fraction * distance};
}

void PhysicsSystem::raycastFan(const Vec3& origin, std::span<const Vec3> directions, float maxDistance,
                               std::span<std::optional<RaycastHit>> hits, uint32_t mask, Physics::NearBodies* near) {
    size_t n = std::min(directions.size(), hits.size());
    for (auto& h : hits) h.reset();
    if (near) near->bodies.clear();
    if (!(maxDistance > 0)) n = 0;
    if (n == 0 && !near) return;
    flush();
    refreshAabbs();
    const float distance = std::min(maxDistance, Physics::kMaxRayDistance);
    thread_local std::vector<btVector3> ends;
    thread_local std::vector<std::optional<RayResult>> results;
    ends.resize(n);
    results.resize(n);
    const btVector3 from = toBt(origin);
    for (size_t i = 0; i < n; ++i) {
        const float len = glm::length(directions[i]);
        // A zero direction gets a zero-length ray, which hits nothing.
        ends[i] = len > 1e-12f ? toBt(origin + directions[i] / len * distance) : from;
    }
    RayFilter filter;
    filter.mask = mask;
    if (!near) {
        RayQuery::fan(scene_->bullet.dynamics(), from, std::span(ends.data(), n), filter, std::span(results.data(), n));
    } else {
        thread_local std::vector<const btCollisionObject*> found;
        RayQuery::NearBox box{toBt(near->min), toBt(near->max), &found};
        RayQuery::fan(scene_->bullet.dynamics(), from, std::span(ends.data(), n), filter, std::span(results.data(), n),
                      &box);
        for (const btCollisionObject* o : found) near->bodies.push_back(tagOf(o)->body->body);
    }
    for (size_t i = 0; i < n; ++i)
        if (results[i] && ends[i] != from)
            hits[i] = RaycastHit{results[i]->collider->collider, toGlm(results[i]->point), toGlm(results[i]->normal),
                                 results[i]->fraction * distance};
}

Vec3 PhysicsSystem::gravity() const {
    return toGlm(scene_->bullet.dynamics().getGravity());
}

void PhysicsSystem::setGravity(const Vec3& g) {
    scene_->bullet.dynamics().setGravity(toBt(g));
    for (auto& b : scene_->bodies) b->rb->activate(true);
}

}  // namespace pw
