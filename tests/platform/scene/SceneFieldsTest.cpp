// Every field kind and object setting of a scene file reaches the built objects.
#include <gtest/gtest.h>

#include "SceneProbes.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"

namespace pw::test {
namespace {

const char* kContent = PARKWAY_TEST_DATA "/scene";

TEST(SceneFields, EveryKindLoads) {
    World world;
    SceneManager& scenes = world.system<SceneManager>();
    scenes.setContentRoot(kContent);
    const auto op = scenes.loadSceneNow(2);
    // The text after << is evaluated only if the check fails, and then error() holds a value, so
    // the dereference does not meet an empty one.
    ASSERT_FALSE(op->error()) << *op->error();
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(scenes.activeBuildIndex(), 2);

    GameObject* probe = world.find("Probe");
    // Holder is inactive, so find() returns it only with the second argument set.
    GameObject* holder = world.find("Holder", true);
    ASSERT_TRUE(probe && holder);
    GameObject* child = holder->findChild("Child");
    ASSERT_TRUE(child);

    // Object settings.
    EXPECT_EQ(probe->tag(), "Player");
    EXPECT_EQ(probe->layer(), 9);
    // 9 is the number that this project's settings give to the layer Traffic; the test below looks
    // it up by name.
    EXPECT_EQ(holder->layer(), 9);
    EXPECT_TRUE(probe->activeInHierarchy());
    EXPECT_FALSE(holder->activeSelf());
    // Child is inactive through its parent: activeInHierarchy() needs the ancestors to be active
    // too.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(probe->transform().localPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(probe->transform().localScale(), Vec3(2, 2, 2));
    EXPECT_NEAR(probe->transform().localEulerAngles().y, 90.0f, 1e-3);
    EXPECT_NEAR(probe->transform().forward().x, 1.0f, 1e-5);  // yaw 90 turns forward to +X
    auto* derived = holder->getComponent<ProbeTargetDerived>();
    ASSERT_TRUE(derived);
    EXPECT_FALSE(derived->enabled());
    EXPECT_EQ(derived->id, 2);

    const auto* k = probe->getComponent<ProbeKinds>();
    ASSERT_TRUE(k);
    EXPECT_TRUE(k->flag);
    EXPECT_EQ(k->count, -42);
    EXPECT_EQ(k->speed, 12.5f);
    EXPECT_EQ(k->label, "hello");
    // Parked has the number 7 although it is third in the enum, so a loader that used the
    // position, 2, would fail here.
    EXPECT_EQ(k->mode, ProbeMode::Parked);
    EXPECT_EQ(k->v2, Vec2(1, 2));
    EXPECT_EQ(k->v3, Vec3(1, 2, 3));
    EXPECT_EQ(k->v4, Vec4(1, 2, 3, 4));
    EXPECT_EQ(k->tint, (Color{0.5f, 0.25f, 1, 1}));
    // Each byte of a hex colour is divided by 255, so 128 gives about 0.502 and 64 about 0.251.
    EXPECT_EQ(k->hexTint, (Color{1, 128 / 255.0f, 0, 64 / 255.0f}));

    // References: scene objects by path, components by field type (derived types too) or by
    // name, templates by file, into templates by path.
    auto* childTarget = child->getComponent<ProbeTarget>();
    EXPECT_EQ(k->object.get(), child);
    EXPECT_EQ(k->target.get(), childTarget);  // skips ProbeOther before it
    EXPECT_EQ(k->derivedTarget.get(), derived);
    EXPECT_FALSE(k->none);
    GameObject& wheel = scenes.loadTemplate("prefabs/wheel.json");
    EXPECT_TRUE(wheel.isTemplate());
    // The field and loadTemplate() lead to the same object, so a template file is built once and
    // shared. Comparing addresses would fail if each use made its own copy.
    EXPECT_EQ(k->prefab.get(), &wheel);
    GameObject& car = scenes.loadTemplate("prefabs/car.json");
    ASSERT_TRUE(k->prefabTarget);
    // The reference goes to the component on the Body of the car template itself, not to one on an
    // instance in the scene.
    EXPECT_EQ(&k->prefabTarget->gameObject(), car.findChild("Body"));
    EXPECT_EQ(k->prefabTarget->id, 20);

    ASSERT_TRUE(k->clip);
    EXPECT_EQ(k->clip->name, "horn");
    EXPECT_EQ(k->clip->length, 1.5f);
    EXPECT_EQ(k->clip, scenes.clip("horn"));
    EXPECT_EQ(k->texture.name, "logo");

    ASSERT_EQ(k->onPress.size(), 2u);
    EXPECT_EQ(k->onPress[0].target.get(), childTarget);
    EXPECT_EQ(k->onPress[0].operation, "Ping");
    // No argument is kept apart from an argument of 0: Ping takes none, so the value stays empty.
    EXPECT_FALSE(k->onPress[0].argument);
    EXPECT_EQ(k->onPress[1].operation, "PingBy");
    EXPECT_EQ(k->onPress[1].argument, 5);

    // Lists of each kind.
    EXPECT_EQ(k->flags, (std::vector<bool>{true, false, true}));
    // 2147483647 is the largest int32_t, so the top of the range has to load without being refused
    // or wrapped.
    EXPECT_EQ(k->counts, (std::vector<int32_t>{1, -2, 2147483647}));
    EXPECT_EQ(k->speeds, (std::vector<float>{0.5f, 3}));
    EXPECT_EQ(k->labels, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(k->modes, (std::vector<ProbeMode>{ProbeMode::Driving, ProbeMode::Parked, ProbeMode::Idle}));
    EXPECT_EQ(k->points2, (std::vector<Vec2>{{1, 2}}));
    EXPECT_EQ(k->points, (std::vector<Vec3>{{0, 0, 1}, {0, 1, 0}}));
    EXPECT_EQ(k->points4, (std::vector<Vec4>{{1, 2, 3, 4}}));
    EXPECT_EQ(k->tints, (std::vector<Color>{{0, 0, 0, 1}, {1, 1, 1, 0.5f}}));
    ASSERT_EQ(k->objects.size(), 3u);
    EXPECT_EQ(k->objects[0].get(), holder);
    // A null element keeps its place in the list, so the wheel is still found at index 2. The same
    // holds for clips below.
    EXPECT_FALSE(k->objects[1]);
    EXPECT_EQ(k->objects[2].get(), &wheel);
    ASSERT_EQ(k->targets.size(), 2u);
    EXPECT_EQ(k->targets[0].get(), childTarget);
    // List elements follow the rule for single references: a field of ProbeTarget also takes a
    // ProbeTargetDerived.
    EXPECT_EQ(k->targets[1].get(), derived);
    ASSERT_EQ(k->clips.size(), 2u);
    EXPECT_EQ(k->clips[0], scenes.clip("click"));
    EXPECT_FALSE(k->clips[1]);
    EXPECT_EQ(k->textures, (std::vector<TextureRef>{{"button"}}));
}

TEST(SceneFields, ProjectSettingsReachTheWorld) {
    World world;
    SceneManager& scenes = world.system<SceneManager>();
    // No scene is loaded in this test, so setContentRoot() alone must read the project file and
    // pass its settings on to the world.
    scenes.setContentRoot(kContent);
    EXPECT_EQ(world.fixedDeltaTime(), 0.025f);
    EXPECT_EQ(world.maximumDeltaTime(), 0.25f);
    EXPECT_EQ(world.layerFromName("Traffic"), 9);
    EXPECT_EQ(world.layerFromName("Ignore Raycast"), 2);
    // -1 is the answer for a layer name that is not known.
    EXPECT_EQ(world.layerFromName("Water"), -1);  // the project's list replaces the defaults
    EXPECT_EQ(scenes.tags(), (std::vector<std::string>{"Untagged", "Player", "GameController"}));
    EXPECT_TRUE(scenes.hasBuildIndex(0));
    EXPECT_FALSE(scenes.hasBuildIndex(4));  // left empty
    EXPECT_FALSE(scenes.hasBuildIndex(7));
    EXPECT_FALSE(scenes.clip("missing"));
    EXPECT_EQ(scenes.texture("button"), (TextureRef{"button"}));
    EXPECT_FALSE(scenes.texture("missing"));
}

// The shipped content loads, and its buttons reach their targets.
TEST(SceneFields, ShippedContentLoads) {
    World world;
    SceneManager& scenes = world.system<SceneManager>();
    scenes.setContentRoot(PARKWAY_CONTENT_DIR);
    // Goes up from 0 and stops at the first index without a scene. Each scene is loaded over the
    // one before in the same world, so the switch between them is covered as well.
    for (int index = 0; scenes.hasBuildIndex(index); ++index) {
        const auto op = scenes.loadSceneNow(index);
        EXPECT_FALSE(op->error()) << *op->error();
        EXPECT_EQ(scenes.activeBuildIndex(), index);
        // Catches a scene that loads without an error but brings no objects.
        EXPECT_FALSE(world.roots().empty());
    }
    EXPECT_FALSE(scenes.takeError());
}

}  // namespace
}  // namespace pw::test
