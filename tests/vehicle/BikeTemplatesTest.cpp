// Every shipped motorbike template is a drivable bike: it settles on its wheels, rides forward
// upright under throttle, and carries everything the level start wires.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/kits/motorbike/BikesViews.h"
#include "platform/kits/motorbike/MotorbikeController.h"
#include "platform/kits/motorbike/MotorbikeRider.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneManager.h"
#include "vehicle/BikeGUI.h"
#include "vehicle/LightController.h"

namespace pw::test {
namespace {

// Each template gets a fresh world, so nothing carries over between bikes, and k in the messages
// names the one that failed. A failed ASSERT leaves the whole test, so later bikes are then not
// tried.
TEST(BikeTemplates, EachOfTheEightRidesUprightAndCarriesItsParts) {
    for (int k = 0; k < 8; ++k) {
        World world;
        SceneManager& scenes = world.system<SceneManager>();
        // Must come before loadTemplate, whose path is relative to this root.
        scenes.setContentRoot(PARKWAY_CONTENT_DIR);
        const GameObject& model = scenes.loadTemplate("prefabs/bike" + std::to_string(k) + ".json");
        GameObject& ground = world.createObject("Ground");
        ground.addComponent<BoxCollider>().size = {400, 1, 400};
        // The box is 1 unit thick, so lowering it by half puts its top at y = 0. The bike starts
        // 0.3 above that and drops onto it.
        ground.transform().setPosition({0, -0.5f, 0});
        GameObject& bike = world.instantiate(model, {0, 0.3f, 0}, math::identity());

        EXPECT_EQ(bike.tag(), "Player") << k;
        EXPECT_NE(bike.getComponent<BikeGUI>(), nullptr) << k;
        EXPECT_NE(bike.getComponent<LightController>(), nullptr) << k;
        EXPECT_NE(bike.getComponentInChildren<MotorbikeRider>(), nullptr) << k;
        EXPECT_NE(bike.findChild("Cargo_Box/TrailerShadowPoint"), nullptr) << k;
        const auto* views = bike.getComponent<BikesViews>();
        ASSERT_NE(views, nullptr) << k;
        // Being set is not enough: each reference must point into this copy, so one still aimed at
        // the template's own parts fails.
        for (const auto* v : {&views->View1, &views->View2, &views->View3, &views->Pelvis})
            EXPECT_TRUE(v->get() && v->get()->isDescendantOf(bike)) << k;

        auto* controller = bike.getComponent<MotorbikeController>();
        ASSERT_NE(controller, nullptr) << k;
        // One second without throttle lets the drop settle, so the speed gained later comes from
        // the engine.
        for (int i = 0; i < 60; ++i) world.step(1.0f / 60);
        EXPECT_TRUE(controller->grounded) << k;
        EXPECT_LT(controller->speed, 0.5f) << k;
        world.input().setAxis("Vertical", 1);
        // The axis stays held for these 120 steps, two seconds of full throttle.
        for (int i = 0; i < 120; ++i) world.step(1.0f / 60);
        EXPECT_GT(controller->speed, 15.0f) << k;
        EXPECT_GT(bike.transform().position().z, 4.0f) << k;
        EXPECT_LT(math::angle(bike.transform().up(), math::kUp), 0.01f) << k;
        EXPECT_FALSE(scenes.takeError()) << k;
    }
}

}  // namespace
}  // namespace pw::test
