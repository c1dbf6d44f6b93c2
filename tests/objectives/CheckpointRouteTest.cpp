// The checkpoint route on a small world: which checkpoint is current, what passing it does,
// and who may pass it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objectives/Checkpoints.h"
#include "objectives/enterCheckpoint.h"
#include "objectives/lookAtDest.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleEmitter.h"
#include "platform/kits/minimap/MiniMap.h"
#include "platform/kits/minimap/MiniMapItem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Renderer.h"

namespace pw::test {
namespace {

constexpr float kFrame = 0.02f;  // one physics step a frame

// A route of checkpoints 10 apart along +Z, the arrow, and a kinematic "vehicle" whose body
// carries one or two colliders tagged as given.
struct RouteRig {
    World world;
    GameObject* route = nullptr;
    GameObject* arrow = nullptr;
    GameObject* car = nullptr;
    Checkpoints* checkpoints = nullptr;
    std::vector<std::string> names;

    RouteRig(std::vector<std::string> checkpointNames, int32_t counter, const char* carTag = "Player",
             int colliders = 1)
        : names(std::move(checkpointNames)) {
        GameObject& a = world.createUnbuilt("Arrow");
        a.addComponent<lookAtDest>();
        GameObject& r = world.createUnbuilt("Route");
        checkpoints = &r.addComponent<Checkpoints>();
        checkpoints->counter = counter;
        for (size_t i = 0; i < names.size(); ++i) {
            GameObject& cp = world.createUnbuilt(names[i], &r);
            cp.transform().setPosition({0, 0, 10.0f * static_cast<float>(i + 1)});
            auto& box = cp.addComponent<BoxCollider>();
            box.isTrigger = true;
            box.size = {6, 4, 2};
            cp.addComponent<Renderer>();
            cp.addComponent<ParticleEmitter>();
            cp.addComponent<enterCheckpoint>();
            world.createUnbuilt("Marker", &cp).addComponent<MiniMapItem>();
        }
        GameObject& c = world.createUnbuilt("Car");
        c.transform().setPosition({30, 0, 0});  // well away from the route
        auto& body = c.addComponent<Rigidbody>();
        body.isKinematic = true;
        for (int i = 0; i < colliders; ++i) {
            GameObject& part = world.createUnbuilt("Part" + std::to_string(i), &c);
            part.setTag(carTag);
            part.transform().setLocalPosition({0, 0, 0.3f * static_cast<float>(i)});
            part.addComponent<BoxCollider>().size = {1, 1, 1};
        }
        c.setTag(carTag);
        world.activateTrees({&a, &r, &c});
        route = &r;
        arrow = &a;
        car = &c;
        world.step(kFrame);
    }
    GameObject* target() const { return arrow->getComponent<lookAtDest>()->Target.get(); }
    std::string targetName() const { return target() ? target()->name() : std::string("none"); }
    GameObject* checkpoint(const std::string& name) const { return route->findChild(name); }
    // Puts the vehicle in the middle of a checkpoint's volume (or anywhere) and runs frames.
    void driveTo(const Vec3& at, int frames = 3) {
        Physics::moveObject(*car, at, Quat(1, 0, 0, 0));
        for (int i = 0; i < frames; ++i) world.step(kFrame);
    }
    void driveThrough(const std::string& name) { driveTo(checkpoint(name)->transform().position()); }
    void leave() { driveTo({30, 0, 0}, 10); }  // and let a passed checkpoint's 0.1 s run out
    bool live(const std::string& name) const { return checkpoint(name) != nullptr; }
};

TEST(CheckpointRoute, PassingEachCurrentCheckpointInTurnEndsTheRoute) {
    RouteRig rig({"A", "B", "C"}, 0);
    EXPECT_EQ(rig.targetName(), "A");
    MiniMapItem* markerA = rig.checkpoint("A")->findChild("Marker")->getComponent<MiniMapItem>();
    rig.driveThrough("A");
    EXPECT_EQ(rig.targetName(), "B");
    EXPECT_FALSE(markerA->visible) << "the passed checkpoint's mini-map icon goes at once";
    EXPECT_TRUE(rig.live("A")) << "removed only 0.1 s after the pass";
    rig.leave();
    EXPECT_FALSE(rig.live("A"));
    // Only the current checkpoint shows its marker and takes the vehicle.
    EXPECT_TRUE(rig.checkpoint("B")->getComponent<Renderer>()->enabled());
    EXPECT_TRUE(rig.checkpoint("B")->getComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(rig.checkpoint("C")->getComponent<Renderer>()->enabled());
    EXPECT_TRUE(rig.checkpoint("B")->getComponent<ParticleEmitter>()->playing);
    EXPECT_FALSE(rig.checkpoint("C")->getComponent<ParticleEmitter>()->playing);
    EXPECT_FALSE(rig.checkpoint("C")->getComponent<BoxCollider>()->enabled());

    rig.driveThrough("B");
    rig.leave();
    EXPECT_EQ(rig.targetName(), "C");
    rig.driveThrough("C");
    rig.leave();
    EXPECT_EQ(rig.targetName(), "none");
    EXPECT_EQ(rig.route->children().size(), 0u);
}

TEST(CheckpointRoute, CheckpointsBeforeTheCounterNeverBecomeCurrent) {
    RouteRig rig({"X", "Y", "A", "B"}, 2);
    EXPECT_EQ(rig.targetName(), "A");
    // X and Y are inert: driving through them changes nothing.
    for (const char* inert : {"X", "Y"}) {
        rig.driveThrough(inert);
        rig.leave();
        EXPECT_EQ(rig.targetName(), "A") << inert;
        EXPECT_TRUE(rig.live(inert)) << inert;
    }
    // Driving through B before A: B is not current, so nothing happens.
    rig.driveThrough("B");
    rig.leave();
    EXPECT_EQ(rig.targetName(), "A");
    EXPECT_TRUE(rig.live("B"));

    rig.driveThrough("A");
    rig.leave();
    EXPECT_EQ(rig.targetName(), "B");
    EXPECT_FALSE(rig.live("A"));
    rig.driveThrough("B");
    rig.leave();
    EXPECT_EQ(rig.targetName(), "none");
    EXPECT_TRUE(rig.live("X"));
    EXPECT_TRUE(rig.live("Y"));
}

TEST(CheckpointRoute, TwoCollidersEnteringInOneStepAdvanceTheRouteOnce) {
    RouteRig rig({"A", "B", "C"}, 0, "Player", 2);
    rig.driveTo(rig.checkpoint("A")->transform().position(), 1);
    EXPECT_EQ(rig.targetName(), "B");
    rig.leave();
    EXPECT_EQ(rig.targetName(), "B");
    EXPECT_TRUE(rig.live("C"));
}

TEST(CheckpointRoute, OnlyThePlayerPassesACheckpoint) {
    RouteRig rig({"A", "B"}, 0, "traffic");
    rig.driveThrough("A");
    rig.leave();
    EXPECT_EQ(rig.targetName(), "A");
    EXPECT_TRUE(rig.live("A"));
}

TEST(CheckpointRoute, LaterCheckpointsWaitInactiveUntilTheyBecomeCurrent) {
    RouteRig rig({"A", "B"}, 0);
    rig.checkpoint("B")->setActive(false);
    rig.driveThrough("A");
    EXPECT_TRUE(rig.checkpoint("B")->activeSelf());
    EXPECT_EQ(rig.targetName(), "B");
}

TEST(CheckpointRoute, APickupSoundEntryPlaysTheRouteSoundFor2Point5Seconds) {
    RouteRig rig({"A"}, 0, "pickupsound");
    GameObject& sound = rig.world.createObject("PickupSound");
    rig.checkpoints->pickupsound = &sound;
    auto& zone = rig.route->addComponent<BoxCollider>();
    zone.isTrigger = true;
    zone.size = {4, 4, 4};
    rig.world.step(kFrame);
    auto run = [&](float s) {
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5f); ++i) rig.world.step(kFrame);
    };
    rig.driveTo({0, 0, 0}, 1);  // the route object stands at the origin
    EXPECT_TRUE(sound.activeSelf());
    rig.driveTo({30, 0, 0}, 1);
    run(1.0f - 2 * kFrame);
    rig.driveTo({0, 0, 0}, 1);  // a second entry 1 s after the first
    rig.driveTo({30, 0, 0}, 1);
    run(1.4f - 2 * kFrame);
    EXPECT_TRUE(sound.activeSelf());
    run(0.2f);
    EXPECT_FALSE(sound.activeSelf()) << "off 2.5 s after the first entry";
    sound.setActive(true);  // the second routine's switch-off finds it on again and ends it
    run(1.0f);
    EXPECT_FALSE(sound.activeSelf());
    EXPECT_EQ(rig.targetName(), "A") << "the pickup tag never passes a checkpoint";
}

TEST(MiniMapKit, ListsVisibleItemsAndDropsAHiddenOneAtOnce) {
    RouteRig rig({"A", "B"}, 0);
    MiniMap& map = rig.world.createObject("Map").addComponent<MiniMap>();
    auto names = [&] {
        std::vector<std::string> out;
        for (const MiniMapIcon& i : map.icons()) out.push_back(i.item->gameObject().parent()->name());
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B"}));
    EXPECT_FLOAT_EQ(map.icons()[1].position.z, 20.0f);
    rig.checkpoint("A")->findChild("Marker")->getComponent<MiniMapItem>()->Hide();
    EXPECT_EQ(names(), (std::vector<std::string>{"B"}));
    map.center = rig.car;
    map.radius = 5;
    EXPECT_TRUE(names().empty()) << "B lies 36 away from the car";
}

TEST(GuidanceArrow, TurnsAboutTheVerticalTowardItsTargetAndHoldsWithoutOne) {
    RouteRig rig({"A"}, 0);
    lookAtDest* arrow = rig.arrow->getComponent<lookAtDest>();
    GameObject& high = rig.world.createObject("High");
    high.transform().setPosition({10, 8, 0});
    arrow->Target = &high;
    for (int i = 0; i < 120; ++i) rig.world.step(kFrame);
    const Vec3 f = rig.arrow->transform().forward();
    EXPECT_NEAR(f.x, 1.0f, 1e-3f);
    EXPECT_NEAR(f.y, 0.0f, 1e-4f) << "the smooth arrow never tilts";
    arrow->smooth = false;
    rig.world.step(kFrame);
    EXPECT_GT(rig.arrow->transform().forward().y, 0.5f) << "a hard arrow looks straight at the target";
    arrow->smooth = true;
    rig.world.destroy(high);
    rig.world.step(kFrame);
    const Quat held = rig.arrow->transform().rotation();
    rig.world.step(kFrame);
    EXPECT_EQ(rig.arrow->transform().rotation(), held);
}

}  // namespace
}  // namespace pw::test
