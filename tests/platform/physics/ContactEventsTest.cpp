// ContactEvents: bound operations run for contacts of the tagged collider only, hits below the
// impact speed are ignored, and `once` limits each list to one run.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/physics/ContactEvents.h"
#include "platform/reflect/Registry.h"

namespace pw::test {
namespace {

// These tests count how often a contact runs the operations bound to it. The counter's methods are
// registered by name, bind ties such a name to one counter, and ContactEvents on a gate or wall
// runs the bindings when a collider with the wanted tag touches it. The tests move or launch a
// car, step the physics and compare the counts.
struct ContactCounter : Component {
    int32_t entered = 0, left = 0, hit = 0;
    void Enter() { ++entered; }
    void Leave() { ++left; }
    void Hit() { ++hit; }
};

// Bindings carry the operation as text, so the names here must match those passed to bind exactly.
PW_REGISTER(ContactCounter) {
    t.op("Enter", &ContactCounter::Enter).op("Leave", &ContactCounter::Leave).op("Hit", &ContactCounter::Hit);
}

ButtonBinding bind(ContactCounter& c, const char* op) {
    ButtonBinding b;
    b.target = &c;
    b.operation = op;
    return b;
}

TEST(ContactEvents, RunsTheBoundOperationsForTheTaggedColliderOnly) {
    // The car passes through twice, so a matching tag gives 2 entries and 2 exits. An empty wanted
    // tag accepts any car. With once set, entering and leaving are limited separately, which gives
    // 1 and 1 rather than a single run in total.
    struct Case {
        const char* name;
        const char* carTag;
        std::string wanted;
        bool once;
        int entered, left;
    };
    const Case cases[] = {
        {"tagged", "Player", "Player", false, 2, 2},
        {"other tag", "traffic", "Player", false, 0, 0},
        {"any tag", "traffic", "", false, 2, 2},
        {"once", "Player", "Player", true, 1, 1},
    };
    for (const Case& c : cases) {
        World world;
        GameObject& gate = world.createObject("Gate");
        auto& box = gate.addComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = {4, 4, 4};
        ContactCounter& counter = world.createObject("Counter").addComponent<ContactCounter>();
        auto& events = gate.addComponent<ContactEvents>();
        events.tag = c.wanted;
        events.once = c.once;
        events.onTriggerEnter = {bind(counter, "Enter")};
        events.onTriggerExit = {bind(counter, "Leave")};
        GameObject& car = world.createObject("Car");
        car.setTag(c.carTag);
        // The gate reaches only 2 units from its centre, so at x = 20 the car starts well outside
        // and the first entry is a real one.
        car.transform().setPosition({20, 0, 0});
        car.addComponent<Rigidbody>().isKinematic = true;
        car.addComponent<BoxCollider>();
        // Every move is followed by its own step, because overlaps are found while stepping.
        // Moving in and out again before a step would leave nothing to count.
        for (int pass = 0; pass < 2; ++pass) {
            Physics::moveObject(car, {0, 0, 0}, Quat(1, 0, 0, 0));
            world.step(0.02f);
            Physics::moveObject(car, {20, 0, 0}, Quat(1, 0, 0, 0));
            world.step(0.02f);
        }
        EXPECT_EQ(counter.entered, c.entered) << c.name;
        EXPECT_EQ(counter.left, c.left) << c.name;
    }
}

TEST(ContactEvents, AHitCountsOnlyFromTheImpactSpeed) {
    // One speed lies on each side of the limit of 4.
    for (float speed : {2.0f, 6.0f}) {
        World world;
        GameObject& wall = world.createObject("Wall");
        wall.addComponent<BoxCollider>().size = {1, 4, 4};
        ContactCounter& counter = world.createObject("Counter").addComponent<ContactCounter>();
        auto& events = wall.addComponent<ContactEvents>();
        events.minImpactSpeed = 4;
        events.onCollisionEnter = {bind(counter, "Hit")};
        GameObject& car = world.createObject("Car");
        car.setTag("Player");
        car.transform().setPosition({-3, 0, 0});
        auto& body = car.addComponent<Rigidbody>();
        // Without gravity the car flies level and meets the wall face on.
        body.useGravity = false;
        car.addComponent<BoxCollider>();
        body.setVelocity({speed, 0, 0});
        // 100 steps of 0.02 s make 2 s, in which even the slow car could cover 4 units. The wall's
        // face is 2.5 from the car's centre, so both cars reach it, and a count of 0 comes from
        // the speed limit and not from a miss.
        for (int i = 0; i < 100; ++i) world.step(0.02f);
        EXPECT_EQ(counter.hit, speed >= 4 ? 1 : 0) << speed;
    }
}

}  // namespace
}  // namespace pw::test
