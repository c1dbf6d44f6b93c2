// Clips and the animator, authored in scene JSON the way levels author them.
#include <gtest/gtest.h>

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"

namespace pw {
namespace {

constexpr float kFrame = 0.02f;  // whole fixed steps keep times exact

class AnimationFixture : public testing::Test {
protected:
    void SetUp() override { scenes.setContentRoot(PARKWAY_CONTENT_DIR); }
    void build(const std::string& objects) { scenes.buildSceneNow(R"({"objects": [)" + objects + "]}", "scenes/t.json", 1); }
    void run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) world.step(kFrame);
    }
    Vec3 at(const char* path) { return world.find(path, true)->transform().localPosition(); }
    float yaw(const char* path) { return world.find(path, true)->transform().localEulerAngles().y; }

    World world;
    SceneManager& scenes = world.system<SceneManager>();
};

// A sign that bobs 0.5 up and back every 2 s, wherever it is placed.
const char* kSign = R"({"name": "Sign", "transform": {"position": [3, 1, 7]}, "components": [
    {"type": "Animation", "fields": {"playAutomatically": "UpDownAnim"}},
    {"type": "AnimationClip", "fields": {"clip": "UpDownAnim", "loop": true,
      "positionKeys": [[2, 0, 0, 0], [0, 0, 0, 0], [1, 0, 0.5, 0]]}}]})";

TEST_F(AnimationFixture, LoopingClipBobsAroundTheRestPoseOnGameTime) {
    build(kSign);
    struct Step {
        float seconds;  // run this much more
        float y;        // then the sign stands here
    } steps[] = {{0.5f, 1.25f}, {0.5f, 1.5f}, {0.5f, 1.25f}, {0.5f, 1.0f}, {0.5f, 1.25f}};
    for (const Step& s : steps) {
        run(s.seconds);
        SCOPED_TRACE(world.time());
        EXPECT_NEAR(at("Sign").x, 3.0f, 1e-4f);
        EXPECT_NEAR(at("Sign").y, s.y, 1e-3f);
        EXPECT_NEAR(at("Sign").z, 7.0f, 1e-4f);
    }
    // Game time: a paused world holds the sign where it is.
    world.setTimeScale(0);
    const float held = at("Sign").y;
    run(1);
    EXPECT_FLOAT_EQ(at("Sign").y, held);
    EXPECT_TRUE(world.find("Sign")->getComponent<Animation>()->isPlaying("UpDownAnim"));
}

// A helicopter: one clip moves the body up on a child path and turns it, once.
const char* kHeli = R"({"name": "Heli", "components": [
    {"type": "Animation"},
    {"type": "AnimationClip", "fields": {"clip": "fly", "path": "Body", "relative": false,
      "positionKeys": [[0, 0, 0, 0], [2, 0, 10, 0]], "rotationKeys": [[0, 0, 0, 0], [2, 0, 90, 0]]}},
    {"type": "AnimationClip", "fields": {"clip": "idle", "path": "Body/Rotor", "loop": true,
      "rotationKeys": [[0, 0, 0, 0], [1, 0, 360, 0]]}}],
  "children": [{"name": "Body", "children": [{"name": "Rotor", "transform": {"position": [0, 2, 0]}}]}]})";

TEST_F(AnimationFixture, OnceClipHoldsItsLastPoseAndPlayRestartsIt) {
    build(kHeli);
    auto* anim = world.find("Heli")->getComponent<Animation>();
    EXPECT_FLOAT_EQ(anim->clipLength("fly"), 2.0f);
    EXPECT_FALSE(anim->isPlaying("fly"));
    ASSERT_TRUE(anim->Play("fly"));
    ASSERT_TRUE(anim->Play("idle"));
    run(1);
    EXPECT_NEAR(at("Heli/Body").y, 5.0f, 1e-3f);
    EXPECT_NEAR(yaw("Heli/Body"), 45.0f, 1e-2f);
    run(0.2f);
    EXPECT_NEAR(yaw("Heli/Body/Rotor"), 72.0f, 1e-2f);  // 1.2 s into a 1 s loop
    EXPECT_NEAR(at("Heli/Body/Rotor").y, 2.0f, 1e-4f);  // a rotation-only track leaves the position
    run(2);
    EXPECT_NEAR(at("Heli/Body").y, 10.0f, 1e-3f);
    EXPECT_FALSE(anim->isPlaying("fly"));
    EXPECT_TRUE(anim->isPlaying("idle"));

    // Played again it starts from its first key at once, and speed scales its clock.
    anim->speed = 2;
    anim->Play("fly");
    EXPECT_NEAR(at("Heli/Body").y, 0.0f, 1e-4f);
    run(0.5f);
    EXPECT_NEAR(at("Heli/Body").y, 5.0f, 1e-3f);
    anim->Stop("fly");
    run(0.5f);
    EXPECT_NEAR(at("Heli/Body").y, 5.0f, 1e-3f);

    LogCapture logs;
    EXPECT_FALSE(anim->Play("land"));
    EXPECT_TRUE(logs.contains("Animation: no clip \"land\""));
}

const char* kDoor = R"({"name": "Container", "components": [
    {"type": "Animation"},
    {"type": "AnimationClip", "fields": {"clip": "DoorOpen", "path": "Door", "rotationKeys": [[0, 0, 0, 0], [1, 0, -100, 0]]}},
    {"type": "Animator", "fields": {"parameters": ["open", "closed"], "clips": ["DoorOpen"]}}],
  "children": [{"name": "Door"}]})";

TEST_F(AnimationFixture, AnimatorParameterSelectsItsClip) {
    build(kDoor);
    auto* animator = world.find("Container")->getComponent<Animator>();
    auto* anim = world.find("Container")->getComponent<Animation>();
    EXPECT_FALSE(animator->GetBool("open"));
    run(0.5f);
    EXPECT_NEAR(yaw("Container/Door"), 0.0f, 1e-3f);  // nothing plays before the parameter

    LogCapture logs;
    animator->SetBool("Open", true);  // names are exact
    EXPECT_TRUE(logs.contains("Animator: no parameter \"Open\""));
    EXPECT_FALSE(anim->isPlaying("DoorOpen"));

    animator->SetBool("open", true);
    EXPECT_TRUE(animator->GetBool("open"));
    run(0.5f);
    animator->SetBool("open", true);  // already true: the clip does not start over
    run(1);
    EXPECT_NEAR(yaw("Container/Door"), 260.0f, 1e-2f);
    EXPECT_FALSE(anim->isPlaying("DoorOpen"));

    animator->SetBool("closed", true);  // a flag without a clip plays nothing
    EXPECT_TRUE(animator->GetBool("closed"));
    EXPECT_FALSE(anim->isPlaying("DoorOpen"));
}

TEST_F(AnimationFixture, ParameterSetBeforeTheObjectWakesStillPlays) {
    LogCapture logs;
    build(std::string(kDoor).replace(1, 0, R"("active": false, )") +
          R"(, {"name": "Missing", "components": [{"type": "Animation"},
               {"type": "AnimationClip", "fields": {"clip": "x", "path": "Nope", "positionKeys": [[0, 0, 0, 0]]}}]})");
    EXPECT_TRUE(logs.contains("Animation: clip \"x\" names no child \"Nope\""));
    GameObject* container = world.find("Container", true);
    container->getComponent<Animator>()->SetBool("open", true);
    run(0.5f);
    EXPECT_NEAR(yaw("Container/Door"), 0.0f, 1e-3f);  // inactive: no time passes for it
    container->setActive(true);
    run(1);
    EXPECT_NEAR(yaw("Container/Door"), 260.0f, 1e-2f);
}

}  // namespace
}  // namespace pw
