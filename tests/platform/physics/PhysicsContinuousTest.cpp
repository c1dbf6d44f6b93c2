// Continuous collision: a fast body rammed into another's flank stops where it touches it, not a
// step deep inside it.
#include <cmath>

#include "PhysicsFixture.h"

namespace pw::test {
namespace {

float depthOf(const BoxCollider& a, const BoxCollider& b) {
    auto box = [](const BoxCollider& c) {
        const Transform& t = c.gameObject().transform();
        return math::orientedBox(t.transformPoint(c.center), t.rotation(), c.size);
    };
    return math::overlapDepth(box(a), box(b));
}

enum class Target { Resting, Kinematic, Crossing, Asleep };

struct Ram {
    const char* name;
    float speed;    // the bike's, m/s, along its own length into the car's flank
    float offsetX;  // where along the car's flank the nose meets it (0 the middle, 1.8 its end)
    Target target;
    bool compound;  // the rammer is two boxes with a centre of mass of its own, as the truck
};

class PhysicsContinuous : public PhysicsTest {
protected:
    // A car lying across the rammer's way, its flank at z = 0; the rammer's nose starts a little
    // over 2 m short of it, at a start that differs with the phase so that some step begins just
    // short of the flank.
    float ram(const Ram& r, bool continuous, float phase, Vec3* carVelocity = nullptr) {
        World w;
        GameObject& car = w.createObject("Car");
        car.transform().setPosition({0, 0.75f, 0.9f});
        auto& carBox = car.addComponent<BoxCollider>();
        carBox.size = {4, 1.1f, 1.8f};
        Rigidbody& carBody = car.addComponent<Rigidbody>();
        carBody.mass = 1000;
        carBody.useGravity = false;
        carBody.isKinematic = r.target == Target::Kinematic;

        GameObject& bike = w.createObject("Bike");
        const float length = 1.8f;
        bike.transform().setPosition({r.offsetX, 0.75f, -length / 2 - 2.0f - phase});
        std::vector<BoxCollider*> boxes;
        if (r.compound) {
            for (float z : {-0.45f, 0.45f}) {
                GameObject& part = w.createObject("Part", &bike);
                part.transform().setLocalPosition({0, 0, z});
                auto& b = part.addComponent<BoxCollider>();
                b.size = {0.5f, 0.5f, length / 2};
                boxes.push_back(&b);
            }
        } else {
            auto& b = bike.addComponent<BoxCollider>();
            b.size = {0.5f, 0.5f, length};
            boxes.push_back(&b);
        }
        Rigidbody& rb = bike.addComponent<Rigidbody>();
        rb.mass = 220;
        rb.useGravity = false;
        rb.continuousCollision = continuous;
        if (r.compound) rb.centerOfMassSetting = {0, -0.1f, 0.2f};
        const float dt = w.fixedDeltaTime();
        w.step(dt);
        rb.setVelocity({0, 0, r.speed});
        if (r.target == Target::Crossing) carBody.setVelocity({7, 0, 0});
        if (r.target == Target::Asleep) carBody.Sleep();
        float deepest = 0;
        for (int i = 0; i < 40; ++i) {
            if (r.target == Target::Kinematic)
                carBody.MovePosition(car.transform().position() + Vec3(3 * dt, 0, 0));
            w.step(dt);
            for (BoxCollider* b : boxes) deepest = std::max(deepest, depthOf(*b, carBox));
        }
        if (carVelocity) *carVelocity = carBody.velocity();
        return deepest;
    }
};

const Ram kRams[] = {
    {"middle at 15 m/s", 15, 0, Target::Resting, false},
    {"middle at 20 m/s", 20, 0, Target::Resting, false},
    {"rear corner at 25 m/s", 25, 1.8f, Target::Resting, false},
    {"middle at 40 m/s", 40, 0, Target::Resting, false},
    {"a kinematic car at 20 m/s", 20, 0.5f, Target::Kinematic, false},
    {"a car crossing at 7 m/s, at 20 m/s", 20, -1.0f, Target::Crossing, false},
    {"a car asleep at 25 m/s", 25, 0, Target::Asleep, false},
    {"two boxes at 25 m/s", 25, 0.8f, Target::Resting, true},
};

// Before, the first step of contact carried the nose up to a step's travel into the car.
TEST_F(PhysicsContinuous, AFastBodyRammedIntoAFlankStopsAtIt) {
    for (const Ram& r : kRams) {
        SCOPED_TRACE(r.name);
        float worstDiscrete = 0;
        for (float phase : {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f}) {
            SCOPED_TRACE(phase);
            Vec3 carVelocity;
            // No deeper than the penetration Bullet's contacts allow (0.04 m).
            EXPECT_LT(ram(r, true, phase, &carVelocity), 0.05f);
            if (r.target != Target::Kinematic) {
                EXPECT_GT(carVelocity.z, 1.0f);  // and pushed the car away
            }
            worstDiscrete = std::max(worstDiscrete, ram(r, false, phase));
        }
        // The fixture shows the fault without the sweep.
        EXPECT_GT(worstDiscrete, std::min(0.3f, 0.5f * r.speed * dt()));
    }
}

// A heavy rammer goes on pushing the car it hit: moving with it, it is not stopped again, so it
// travels at its speed every step rather than standing still every other one.
TEST_F(PhysicsContinuous, ABodyPushingTheCarItHitMovesOnEveryStep) {
    GameObject& car = object("Car", {0, 0.75f, 0.9f});
    box(car, {4, 1.1f, 1.8f});
    body(car, 1000, false);
    GameObject& truck = object("Truck", {0, 0.75f, -6});
    box(truck, {2.4f, 1.2f, 6});
    Rigidbody& rb = body(truck, 4000, false);
    rb.continuousCollision = true;
    steps(1);
    rb.setVelocity({0, 0, 20});
    int touching = 0;
    for (int i = 0; i < 40; ++i) {
        const float before = truck.transform().position().z;
        steps(1);
        const float moved = truck.transform().position().z - before;
        const float speed = rb.velocity().z;
        ASSERT_GT(speed, 10.0f);  // 4000 kg into 1000 kg: 16 m/s together
        if (speed < 19.0f) {
            ++touching;
            EXPECT_NEAR(moved, speed * dt(), 0.05f) << "step " << i;
        }
    }
    EXPECT_GT(touching, 10);  // it did hit the car and push it
}

// A sweep that meets nothing, or meets only static colliders, changes nothing: the vehicle rides
// the ground, kerbs and walls as it did.
TEST_F(PhysicsContinuous, ItChangesNothingWhereNoBodyIsMet) {
    auto run = [](bool continuous) {
        World w;
        GameObject& ground = w.createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().size = {200, 1, 200};
        GameObject& wall = w.createObject("Wall");
        wall.transform().setPosition({0, 1, 12});
        wall.addComponent<BoxCollider>().size = {10, 2, 0.5f};
        // A car beside the path, 0.3 m off it.
        GameObject& car = w.createObject("Car");
        car.transform().setPosition({1.45f, 0.75f, 5});
        car.addComponent<BoxCollider>().size = {1.8f, 1.1f, 4};
        car.addComponent<Rigidbody>().mass = 1000;
        GameObject& bike = w.createObject("Bike");
        bike.transform().setPosition({0, 0.26f, -5});
        bike.addComponent<BoxCollider>().size = {0.5f, 0.5f, 1.8f};
        Rigidbody& rb = bike.addComponent<Rigidbody>();
        rb.mass = 220;
        rb.continuousCollision = continuous;
        std::vector<Vec3> path;
        w.step(w.fixedDeltaTime());
        rb.setVelocity({0, 0, 25});
        for (int i = 0; i < 60; ++i) {
            w.step(w.fixedDeltaTime());
            path.push_back(bike.transform().position());
        }
        return path;
    };
    const std::vector<Vec3> discrete = run(false);
    EXPECT_EQ(run(true), discrete);
    EXPECT_GT(discrete.back().z, 9.0f);  // it got to the wall
    EXPECT_LT(discrete.back().z, 11.5f);
}

}  // namespace
}  // namespace pw::test
