// Templates: loaded once per file, copied with references inside the copy pointed into it and
// references outside kept; placed instances in a file are copies with overrides.
#include <gtest/gtest.h>

#include "SceneProbes.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"

namespace pw::test {
namespace {

const char* kContent = PARKWAY_TEST_DATA "/scene";

// Gives each test a new world and the scene manager that belongs to it. The world is declared
// first because members are initialised in that order and scenes is taken from it.
class SceneTemplates : public ::testing::Test {
protected:
    // The content root has to be set before the first load, since the tests name files relative to
    // it, such as prefabs/car.json.
    void SetUp() override { scenes.setContentRoot(kContent); }
    World world;
    SceneManager& scenes = world.system<SceneManager>();
};

TEST_F(SceneTemplates, LoadedOncePerFileAndKeptAcrossLoads) {
    GameObject& car = scenes.loadTemplate("prefabs/car.json");
    // Another spelling of the same path has to give the same object, so the check compares
    // addresses and not contents.
    EXPECT_EQ(&scenes.loadTemplate("./prefabs//car.json"), &car);
    EXPECT_TRUE(car.isTemplate());
    EXPECT_FALSE(car.activeInHierarchy());
    // A template stays out of name and tag searches; otherwise a search could return the pattern
    // instead of a placed car.
    EXPECT_FALSE(world.find("Car", true));
    EXPECT_FALSE(world.findWithTag("Player"));
    EXPECT_TRUE(car.findChild("Body")->isTemplate());
    // Two scene loads come between the first request and the next one. The same address and the
    // Body id of 20 show that the template outlives scene changes.
    ASSERT_FALSE(scenes.loadSceneNow(0)->error());
    ASSERT_FALSE(scenes.loadSceneNow(1)->error());
    EXPECT_EQ(&scenes.loadTemplate("prefabs/car.json"), &car);
    EXPECT_EQ(car.findChild("Body")->getComponent<ProbeTarget>()->id, 20);
    // This path names the same file, since the root itself ends in /scene, but it steps out of the
    // root on the way and is refused.
    EXPECT_THROW(scenes.loadTemplate("../scene/prefabs/car.json"), SceneLoadError);
    EXPECT_THROW(scenes.loadTemplate("prefabs/missing.json"), SceneLoadError);
}

TEST_F(SceneTemplates, CopiesPointInsideThemselvesAndKeepOutsideTargets) {
    GameObject& car = scenes.loadTemplate("prefabs/car.json");
    GameObject& wheel = scenes.loadTemplate("prefabs/wheel.json");
    GameObject& outside = world.createObject("Outside");
    auto& outsideTarget = outside.addComponent<ProbeTarget>();
    auto* tk = car.getComponent<ProbeKinds>();
    tk->derivedTarget = &outsideTarget;  // a template is live: this shows in later copies

    GameObject& copy = world.instantiate(car, Vec3(3, 0, 0), math::identity());
    GameObject* body = copy.findChild("Body");
    ASSERT_TRUE(body);
    auto* k = copy.getComponent<ProbeKinds>();
    auto* bodyTarget = body->getComponent<ProbeTarget>();
    EXPECT_FALSE(copy.isTemplate());
    EXPECT_EQ(k->object.get(), body);
    EXPECT_EQ(k->target.get(), bodyTarget);
    ASSERT_EQ(k->onPress.size(), 1u);
    EXPECT_EQ(k->onPress[0].target.get(), bodyTarget);
    ASSERT_EQ(k->objects.size(), 2u);
    // The first entry refers to the copied root itself, so the root is remapped as well as its
    // child.
    EXPECT_EQ(k->objects[0].get(), &copy);
    EXPECT_EQ(k->objects[1].get(), body);
    // Outside the copied tree: the other template, its component, the scene object.
    EXPECT_EQ(k->prefab.get(), &wheel);
    EXPECT_EQ(k->prefabTarget.get(), wheel.getComponent<ProbeTarget>());
    EXPECT_EQ(k->derivedTarget.get(), &outsideTarget);
    // The template's own references still point into the template.
    EXPECT_EQ(tk->object.get(), car.findChild("Body"));

    // The change comes after the first copy was made: the later copy gets 99, while the earlier
    // one keeps its own count of 1.
    tk->count = 99;
    GameObject& later = world.instantiate(car);
    EXPECT_EQ(later.getComponent<ProbeKinds>()->count, 99);
    EXPECT_EQ(later.getComponent<ProbeKinds>()->target.get(), later.findChild("Body")->getComponent<ProbeTarget>());
    EXPECT_EQ(k->count, 1);
}

TEST_F(SceneTemplates, PlacedInstancesAreCopiesWithOverrides) {
    const auto op = scenes.loadSceneNow(5);
    ASSERT_FALSE(op->error()) << *op->error();
    GameObject& wheel = scenes.loadTemplate("prefabs/wheel.json");
    GameObject* marker = world.find("Marker");
    GameObject* a = world.find("CarA");
    GameObject* b = world.find("CarB");
    GameObject* parked = world.find("Garage/ParkedCar");
    ASSERT_TRUE(marker && a && b && parked);

    auto* ka = a->getComponent<ProbeKinds>();
    GameObject* bodyA = a->findChild("Body");
    EXPECT_EQ(ka->count, 7);              // overridden
    EXPECT_EQ(ka->object.get(), marker);  // overridden with an object of the scene
    // This reference is not overridden, so it follows the copy rule and ends at CarA's own Body.
    EXPECT_EQ(ka->target.get(), bodyA->getComponent<ProbeTarget>());
    EXPECT_FALSE(bodyA->getComponent<ProbeTarget>()->enabled());
    EXPECT_EQ(ka->prefab.get(), &wheel);
    EXPECT_EQ(a->transform().position(), Vec3(10, 0, 0));
    EXPECT_EQ(a->tag(), "Player");  // from the template
    ASSERT_TRUE(a->getComponent<ProbeOther>());
    EXPECT_EQ(a->getComponent<ProbeOther>()->value, 3);
    // Extra is added behind the template's own child, so Body keeps index 0.
    ASSERT_EQ(a->children().size(), 2u);
    EXPECT_EQ(a->children()[0], bodyA);
    EXPECT_EQ(a->children()[1]->name(), "Extra");

    // CarB comes from the same load and shows that CarA's overrides stay with CarA: count is still
    // 1 and the target on Body is still enabled.
    auto* kb = b->getComponent<ProbeKinds>();
    EXPECT_EQ(kb->count, 1);
    EXPECT_EQ(b->tag(), "Untagged");
    EXPECT_EQ(kb->object.get(), b->findChild("Body"));
    EXPECT_EQ(kb->onPress[0].target.get(), b->findChild("Body")->getComponent<ProbeTarget>());
    EXPECT_TRUE(b->findChild("Body")->getComponent<ProbeTarget>()->enabled());

    // A template placed inside a template.
    auto* kp = parked->getComponent<ProbeKinds>();
    EXPECT_EQ(kp->target.get(), parked->findChild("Body")->getComponent<ProbeTarget>());
    // The subtraction works out to (5, 0, 0).
    EXPECT_EQ(parked->transform().position(), Vec3(5, 1, 0) - Vec3(0, 1, 0));
    EXPECT_TRUE(world.find("Garage/Door"));
}

}  // namespace
}  // namespace pw::test
