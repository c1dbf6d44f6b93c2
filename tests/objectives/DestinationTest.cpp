// The destination on a small world: a kinematic "vehicle" with the light component is put into
// the volume at a heading; only the rules of the destination decide what counts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "objectives/FinalDestination.h"
#include "objectives/checkpointsoundtrigegrscript.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/LightController.h"

namespace pw::test {
namespace {

// Moves a tagged car into and out of trigger volumes and steps time by hand, to see when an
// arrival counts, when the sign shows and when the destination removes itself. DestinationRig owns
// the world and keeps raw pointers into it. Its enter and leave each take one step after the move,
// so the volume has reacted before a test reads a result, and run then passes time with the car in
// place. The sound zone test builds its own world in the same way.
constexpr float kFrame = 0.02f;

struct DestinationRig {
    World world;
    FinalDestination* dest = nullptr;
    GameObject* car = nullptr;
    GameObject* sign = nullptr;

    // Objects are created unbuilt so that the tag, colliders and sign reference are set before
    // activateTrees starts the components. The car waits at x = 20, far outside the volume, whose
    // half width is 3, so the first step runs without contact.
    explicit DestinationRig(bool reverse) {
        GameObject& d = world.createUnbuilt("Destination");
        auto& box = d.addComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = {6, 3, 7};
        dest = &d.addComponent<FinalDestination>();
        dest->desiredTag = "Player";
        dest->reverseParking = reverse;
        GameObject& s = world.createUnbuilt("Sign", &d);
        s.setActive(false);
        dest->parkingSign = &s;
        sign = &s;
        GameObject& c = world.createUnbuilt("Car");
        c.setTag("Player");
        c.transform().setPosition({20, 0, 0});
        c.addComponent<Rigidbody>().isKinematic = true;
        c.addComponent<BoxCollider>().size = {1, 1, 2};
        c.addComponent<LightController>().parkClip = std::make_shared<AudioClip>(AudioClip{"park", 0.5f});
        world.activateTrees({&d, &c});
        car = &c;
        world.step(kFrame);
    }
    // Into the volume at a heading (the destination faces +z).
    void enter(float yaw) { place({0, 0, 0}, yaw); }
    void leave() { place({20, 0, 0}, 0); }
    void place(const Vec3& at, float yaw) {
        Physics::moveObject(*car, at, math::fromEuler({0, yaw, 0}));
        world.step(kFrame);
    }
    void run(float seconds) {
        // Adding 0.5 rounds the step count; a quotient just below a whole number would otherwise
        // lose a step in the cast. 11.9 s gives 595 steps.
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) world.step(kFrame);
    }
    bool parkSoundPlayed() const { return car->findChild("parkSound") != nullptr; }
};

TEST(Destination, ReverseParkingCountsOnlyATailFirstArrival) {
    struct Case {
        const char* what;
        float yaw;  // vehicle heading; the bay faces 0, so tail first is 180
        bool counts;
    };
    // The limit lies between 44 and 46 degrees from tail first: 224 is 44 off and counts, 134 is
    // 46 off and does not.
    const Case cases[] = {
        {"tail first", 180, true},
        {"44 degrees off", 180 + 44, true},
        {"46 degrees off", 180 - 46, false},
        {"across the bay", 90, false},
        {"nose first", 0, false},
    };
    for (const Case& c : cases) {
        DestinationRig rig(true);
        rig.enter(c.yaw);
        EXPECT_EQ(rig.dest->startTimer, c.counts) << c.what;
        EXPECT_EQ(rig.parkSoundPlayed(), c.counts) << c.what;
    }
    DestinationRig plain(false);
    plain.enter(0);
    EXPECT_TRUE(plain.dest->startTimer) << "without reverse parking any heading counts";
    EXPECT_FALSE(plain.parkSoundPlayed());
}

TEST(Destination, TwelveSecondsWithoutLeavingRemoveItAndLeavingResetsTheCount) {
    DestinationRig rig(false);
    LogCapture log;
    rig.enter(0);
    rig.run(11.9f);
    EXPECT_NEAR(rig.dest->timer, 11.9f, 0.05f);
    rig.leave();
    EXPECT_FALSE(rig.dest->startTimer);
    EXPECT_EQ(rig.dest->timer, 0);
    rig.enter(0);
    // Without a reset, the 11.9 s of the first stay and these 11.5 s would together be far past
    // twelve, so finding the object here proves that leaving cleared the count. The next 0.6 s
    // bring this stay to about 12.1 s.
    rig.run(11.5f);
    EXPECT_NE(rig.world.find("Destination"), nullptr);
    rig.run(0.6f);
    // The rig's dest pointer is no longer valid once the object is removed, so the check looks it
    // up by name.
    EXPECT_EQ(rig.world.find("Destination"), nullptr);
    // No level controller is set: the clear is skipped with a warning, never a crash.
    EXPECT_TRUE(log.contains("Next Objective"));
}

TEST(Destination, TheSignShowsOnlyFromTheFirstCheckTenSecondsIn) {
    DestinationRig rig(false);
    rig.enter(0);
    rig.run(9.5f);
    EXPECT_FALSE(rig.sign->activeSelf());
    rig.run(1.0f);
    EXPECT_TRUE(rig.sign->activeSelf());
    rig.leave();
    rig.run(1.0f);
    EXPECT_FALSE(rig.sign->activeSelf());
}

TEST(SoundZone, PlaysOnceThenSwitchesItselfOff) {
    World world;
    GameObject& zone = world.createUnbuilt("Zone");
    auto& box = zone.addComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = {4, 4, 4};
    GameObject& sound = world.createUnbuilt("Sound", &zone);
    sound.setActive(false);
    zone.addComponent<checkpointsoundtrigegrscript>().pickupsound = &sound;
    GameObject& car = world.createUnbuilt("Car");
    car.setTag("Player");
    car.transform().setPosition({20, 0, 0});
    car.addComponent<Rigidbody>().isKinematic = true;
    car.addComponent<BoxCollider>();
    world.activateTrees({&zone, &car});
    world.step(kFrame);
    Physics::moveObject(car, {0, 0, 0}, Quat(1, 0, 0, 0));
    world.step(kFrame);
    EXPECT_TRUE(sound.activeSelf());
    auto run = [&](float s) {
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5f); ++i) world.step(kFrame);
    };
    run(1.4f);
    EXPECT_TRUE(sound.activeSelf());
    // The sound goes off between 1.4 and 1.6 s after the entry, while the zone itself is still
    // active; within one more second the zone is off too.
    run(0.2f);
    EXPECT_FALSE(sound.activeSelf());
    EXPECT_TRUE(zone.activeSelf());
    run(1.0f);
    EXPECT_FALSE(zone.activeSelf()) << "the zone reacts once";
}

}  // namespace
}  // namespace pw::test
