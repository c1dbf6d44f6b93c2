// The dashboard gauges: the read-out rules, and one frame of the component on a bike.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/kits/motorbike/MotorbikeController.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "vehicle/BikeGUI.h"

namespace pw::test {
namespace {

// Speed is judged first: at 1 or below the read-out is a white N whatever the gear, so gear 1
// shows N at 1 and a green 1 at 1.01. Above that, gear 0 and negative gears show a red R.
TEST(BikeGUI, GearIndicatorTable) {
    struct Case {
        int32_t gear;
        float speed;
        const char* text;
        Color color;
    };
    const Color green{0, 1, 0, 1}, red{1, 0, 0, 1}, white{1, 1, 1, 1};
    const Case cases[] = {
        {3, 40, "3", green}, {1, 1.01f, "1", green}, {1, 1, "N", white},     {4, 0, "N", white},
        {0, 5, "R", red},    {-1, 12, "R", red},     {-1, 0.5f, "N", white}, {12, 200, "12", green},
    };
    for (const Case& c : cases) {
        const auto shown = BikeGUI::gearIndicator(c.gear, c.speed);
        EXPECT_EQ(shown.text, c.text) << c.gear << " at " << c.speed;
        EXPECT_EQ(shown.color, c.color) << c.gear << " at " << c.speed;
    }
}

TEST(BikeGUI, SpeedNeedleAndBarTables) {
    // Fractions are cut towards zero, not rounded: 12.9 reads 12 and -3.5 reads -3. A speed too
    // large for a 32-bit integer stops at its maximum.
    const std::pair<float, const char*> speeds[] = {{12.9f, "12"},  {0.7f, "0"},   {0, "0"},
                                                    {99.99f, "99"}, {-3.5f, "-3"}, {1e12f, "2147483647"}};
    for (const auto& [speed, text] : speeds) EXPECT_EQ(BikeGUI::speedReadout(speed), text) << speed;

    // The needle angle before it is negated into the rotation.
    const std::pair<float, float> needles[] = {{0, -175},  {10000, 90}, {-200, -180},
                                               {5300, 90}, {3500, 0},   {100, -170}};
    // The rows fit rpm / 20 - 175, held between -180 and 90. So 3500 gives 175 - 175 = 0, 5300
    // gives exactly 90, 10000 would give 325 and stops at 90, and -200 would give -185 and stops
    // at -180.
    for (const auto& [rpm, angle] : needles) EXPECT_FLOAT_EQ(BikeGUI::needleAngle(rpm), angle) << rpm;

    // The width is the value divided by 100, a scale factor from 0 to 1 over the tested range.
    EXPECT_FLOAT_EQ(BikeGUI::barWidth(50), 0.5f);
    EXPECT_FLOAT_EQ(BikeGUI::barWidth(0), 0.0f);
    EXPECT_FLOAT_EQ(BikeGUI::barWidth(100), 1.0f);
}

// Members are initialised in the order declared, so world must stay first: all the references
// below are made from it.
struct Dashboard {
    World world;
    // Left unbuilt so that a test can fill in the gauge links, or leave them empty, before
    // activateTree brings the bike to life.
    GameObject& bike = world.createUnbuilt("Bike");
    MotorbikeController& controller = bike.addComponent<MotorbikeController>();  // no body: fields as set
    BikeGUI& gui = bike.addComponent<BikeGUI>();
    GameObject& needleObj = world.createObject("Needle");
    GameObject& barObj = world.createObject("Bar");
    Image& needle = needleObj.addComponent<Image>();
    Image& bar = barObj.addComponent<Image>();
    Text& speed = world.createObject("Speed").addComponent<Text>();
    Text& gear = world.createObject("Gear").addComponent<Text>();
};

TEST(BikeGUI, EveryFrameShowsTheControllerOnItsOwnObject) {
    Dashboard d;
    d.gui.tachometerNeedle = &d.needle;
    d.gui.barShiftGUI = &d.bar;
    d.gui.speedText = &d.speed;
    d.gui.GearText = &d.gear;
    d.world.activateTree(d.bike);
    d.controller.currentGear = 2;
    d.controller.speed = 37.6f;
    d.controller.motorRPM = 0;
    // Half of 100, which the bar shows below as an x scale of 0.5.
    d.controller.shiftPower = 50;
    d.world.step(0.02f);
    EXPECT_EQ(d.speed.text, "37");
    EXPECT_EQ(d.gear.text, "2");
    EXPECT_EQ(d.gear.color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(d.gui.gearst, 2);
    // The stored angle keeps its sign; the negation happens only on the way into the rotation.
    EXPECT_FLOAT_EQ(d.gui.thisAngle, -175);
    // At 0 rpm the needle stands at 175 degrees about z, in world space.
    EXPECT_NEAR(d.needleObj.transform().eulerAngles().z, 175.0f, 1e-3f);
    EXPECT_NEAR(d.barObj.transform().localScale().x, 0.5f, 1e-6f);
    EXPECT_EQ(d.gui.bikeScript.get(), &d.controller);

    // Gear 2 is still engaged, but a speed of exactly 1 is not above the limit, so the indicator
    // falls back to N.
    d.controller.speed = 1;
    d.controller.motorRPM = 10000;
    d.world.step(0.02f);
    EXPECT_EQ(d.gear.text, "N");
    // The angle stops at 90 and is negated to -90, which the Euler read-out reports as 360 - 90 =
    // 270.
    EXPECT_NEAR(d.needleObj.transform().eulerAngles().z, 270.0f, 1e-3f);  // -90
}

TEST(BikeGUI, FindsMissingElementsByTag) {
    Dashboard d;
    d.needleObj.setTag("Needle");
    d.barObj.setTag("Bar");
    d.speed.gameObject().setTag("SpeedText");
    d.gear.gameObject().setTag("GearText");
    LogCapture log;
    // No gauge link is set, and the tags are already in place, since the search can begin as soon
    // as the bike is activated.
    d.world.activateTree(d.bike);
    d.world.step(0.02f);
    EXPECT_EQ(d.gui.tachometerNeedle.get(), &d.needle);
    // This field holds the needle's object, while tachometerNeedle holds the Image on it; both
    // come from the one tagged object.
    EXPECT_EQ(d.gui.needle.get(), &d.needleObj);
    EXPECT_EQ(d.gui.barShiftGUI.get(), &d.bar);
    EXPECT_EQ(d.gui.speedText.get(), &d.speed);
    EXPECT_EQ(d.gui.GearText.get(), &d.gear);
    EXPECT_TRUE(log.contains("Sucess"));
}

}  // namespace
}  // namespace pw::test
