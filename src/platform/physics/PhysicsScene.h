#pragma once
// Internal: everything one PhysicsSystem owns. Records live in vectors in the order they joined
// (removal swaps the last one in), so every run walks them in the same order.
#include <memory>
#include <vector>

#include "platform/physics/BulletWorld.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/PhysicsRecords.h"

namespace pw {

class World;

struct PhysicsScene {
    explicit PhysicsScene(World& w) : world(w) {}
    World& world;
    // The pools outlive what they hold: the records, their Bullet bodies and the Bullet world.
    BodyPool bodyPool;
    SlotPool<BodyRecord> recordPool;
    BulletWorld bullet;
    ContactTracker contacts;
    std::vector<SlotPool<BodyRecord>::Ptr> bodies;
    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    std::vector<std::unique_ptr<WheelRecord>> wheels;
    std::vector<std::unique_ptr<JointRecord>> joints;
    uint64_t steps = 0;
    bool dirty = false;                    // some body waits for a rebuild
    bool aabbsStale = false;               // a body turned in place since the step; bounds are refreshed before a query
    bool wheelsListed = false;             // some body's wheel list may hold a wheel
    std::vector<BodyRecord*> wheelBodies;  // the bodies with wheels, in the order of bodies
    std::vector<btRigidBody*> parking;     // bodies found parkable in this step's write-back
    uint64_t parkedListeners = 0;          // the listener version the parked bodies were parked under
    float fixedDt = 0.02f;
};

template <class List, class R>
void eraseRecord(List& list, R* record) {
    const size_t i = record->index;
    if (i + 1 != list.size()) {
        list[i] = std::move(list.back());
        list[i]->index = i;
    }
    list.pop_back();
}

}  // namespace pw
