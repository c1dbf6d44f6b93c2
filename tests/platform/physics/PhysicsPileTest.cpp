// Bodies piled at one point: every pair overlaps, and the contact solver's work grows with the
// square of their number. One step must stay bounded, with a warning naming the objects.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/Rigidbody.h"

namespace pw::test {
namespace {

TEST(PhysicsPile, BodiesPiledAtOnePointAreCappedWithAWarningNamingThem) {
    World world;
    const int count = 400;  // 80,000 touching pairs, ten times the cap
    std::vector<GameObject*> crates;
    for (int i = 0; i < count; ++i) {
        GameObject& o = world.createObject("Crate " + std::to_string(i));
        o.addComponent<BoxCollider>();
        o.addComponent<Rigidbody>();
        crates.push_back(&o);
    }
    LogCapture log;
    for (int frame = 0; frame < 3; ++frame) world.step(1.0f / 50.0f);
    int warnings = 0;
    for (const LogLine& line : log.lines())
        if (line.level == LogLevel::Warning && line.text.find("piled at one place ('Crate ") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1) << "one warning for the spell, naming the crates";
    // The crates turned away stand still instead of each querying the whole pile every step.
    int still = 0;
    for (const GameObject* c : crates) still += c->transform().position() == Vec3(0, 0, 0);
    EXPECT_GT(still, count / 2);
}

// A town is not a pile: each of thousands of bodies spread over the ground meets only the ground,
// together more pairs than the fixed part of the cap.
TEST(PhysicsPile, ThousandsOfBodiesSpreadOverTheGroundAreAllSimulated) {
    World world;
    world.createObject("Ground").addComponent<PlaneCollider>();
    const int side = 92;  // 8,464 bodies, each touching the plane
    std::vector<GameObject*> boxes;
    for (int i = 0; i < side * side; ++i) {
        GameObject& o = world.createObject("Box " + std::to_string(i));
        o.transform().setPosition({(i % side) * 3.0f, 1, (i / side) * 3.0f});
        o.addComponent<BoxCollider>();
        o.addComponent<Rigidbody>();
        boxes.push_back(&o);
    }
    LogCapture log;
    for (int frame = 0; frame < 3; ++frame) world.step(1.0f / 50.0f);
    for (const LogLine& line : log.lines()) EXPECT_EQ(line.text.find("piled at one place"), std::string::npos);
    int falling = 0;
    for (const GameObject* b : boxes) falling += b->transform().position().y < 1;
    EXPECT_EQ(falling, side * side) << "every box falls toward the ground; none is stopped as if piled";
}

}  // namespace
}  // namespace pw::test
