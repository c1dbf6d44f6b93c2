// The same scene and input give the same trajectory: a hash of every body's pose each step.
#include <bit>
#include <cstring>

#include "PhysicsFixture.h"

namespace pw::test {
namespace {

// Each run builds its own World and returns only a hash, so two calls share no state that could
// make them agree or differ.
class PhysicsDeterminism : public ::testing::Test {
protected:
    // Boxes, spheres and capsules dropped in a heap, a driven car and a kinematic sweeper.
    static uint64_t run(float push) {
        World world;
        // The pieces are placed from the world's own generator, so equal runs rely on a new World
        // starting it alike. Adding or reordering a draw changes the whole heap.
        Random& rnd = world.random();
        auto add = [&](const std::string& name, const Vec3& p, GameObject* parent = nullptr) -> GameObject& {
            GameObject& o = world.createObject(name, parent);
            o.transform().setLocalPosition(p);
            return o;
        };
        add("Ground", {0, -0.5f, 0}).addComponent<BoxCollider>().size = {100, 1, 100};
        Physics::syncTransforms(world);
        std::vector<Rigidbody*> bodies;
        for (int i = 0; i < 24; ++i) {
            GameObject& o =
                add("Piece" + std::to_string(i), {rnd.range(-2.f, 2.f), 2.0f + i * 0.8f, rnd.range(-2.f, 2.f)});
            o.transform().setEulerAngles({rnd.range(0.f, 360.f), rnd.range(0.f, 360.f), 0});
            if (i % 3 == 0)
                o.addComponent<BoxCollider>().size = {1, 0.5f, 0.8f};
            else if (i % 3 == 1)
                o.addComponent<SphereCollider>().radius = 0.4f;
            else
                o.addComponent<CapsuleCollider>().height = 1.5f;
            bodies.push_back(&o.addComponent<Rigidbody>());
        }
        GameObject& car = add("Car", {8, 1, 0});
        add("Shell", {0, 0, 0}, &car).addComponent<BoxCollider>().size = {1.8f, 0.6f, 4};
        Rigidbody& carBody = car.addComponent<Rigidbody>();
        carBody.mass = 1200;
        bodies.push_back(&carBody);
        std::vector<WheelCollider*> wheels;
        for (float x : {-0.8f, 0.8f})
            for (float z : {1.4f, -1.4f}) {
                // x is the outer loop and z the inner, so wheels 0 and 2 are the pair at z = 1.4,
                // and the even-index test below steers just those.
                auto& w = add("Wheel", {x, -0.3f, z}, &car).addComponent<WheelCollider>();
                w.radius = 0.35f;
                wheels.push_back(&w);
            }
        GameObject& sweeper = add("Sweeper", {-6, 0.5f, 0});
        sweeper.addComponent<BoxCollider>().size = {0.5f, 1, 6};
        Rigidbody& sweep = sweeper.addComponent<Rigidbody>();
        sweep.isKinematic = true;
        Physics::syncTransforms(world);

        uint64_t hash = 1469598103934665603ull;
        // FNV-1a's constants, but fed a whole 32-bit word at a time. It takes the float's bits,
        // not a rounded value, so a difference in the last bit counts, and so does the order of
        // the calls.
        auto mix = [&](float f) { hash = (hash ^ std::bit_cast<uint32_t>(f)) * 1099511628211ull; };
        bodies[0]->AddForce({push, 0, 0}, ForceMode::Impulse);
        for (int frame = 0; frame < 300; ++frame) {
            for (size_t i = 0; i < wheels.size(); ++i) {
                wheels[i]->motorTorque = 200;
                // Driven by the frame number, not a clock, so the input repeats exactly. The angle
                // peaks at 10 near frame 31 (31 * 0.05 = 1.55) and a full swing takes about 126
                // frames.
                if (i % 2 == 0) wheels[i]->steerAngle = 10 * std::sin(frame * 0.05f);
            }
            sweep.MovePosition(sweeper.transform().position() + Vec3(0.03f, 0, 0));
            world.step(1.0f / 60);
            for (Rigidbody* b : bodies) {
                const Vec3 p = b->position();
                const Quat q = b->rotation();
                for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) mix(f);
            }
            for (WheelCollider* w : wheels) mix(w->rpm());
        }
        // A scene that never moved would also hash the same twice; the car must end over 3 m from
        // its start.
        EXPECT_GT(glm::length(carBody.position() - Vec3(8, 1, 0)), 3.0f);  // something happened
        return hash;
    }
};

TEST_F(PhysicsDeterminism, SameSceneAndInputGiveTheSameTrajectory) {
    const uint64_t first = run(1.0f);
    EXPECT_EQ(run(1.0f), first);
    EXPECT_NE(run(1.001f), first);  // and the hash does see a small change
}

}  // namespace
}  // namespace pw::test
