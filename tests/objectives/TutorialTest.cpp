// The tutorial's hint controller, hint zones and closing cut-scene on a small world.
#include <gtest/gtest.h>

#include <string>

#include "menu/PrefKeys.h"
#include "objectives/cutsceneandstopingplayerscript.h"
#include "objectives/triggerenterscriptfortutorial.h"
#include "objectives/tutorialscript.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/kits/motorbike/MotorbikeCamera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/Slider.h"

namespace pw {
namespace {

// Checks the tutorial from its hints to its closing scene by setting preferences, sliders and
// input, stepping frames and reading which objects are shown. The Tutorial fixture covers the
// controller that picks a hint group every frame, a separate test covers the zones that open a
// panel and then vanish, and the CutScene fixture covers the ending, which records the scheme in
// use as done. That record is the same preference the controller reads to keep its hints away.
constexpr float kFrame = 1.0f / 60;

class Tutorial : public testing::Test {
protected:
    void SetUp() override {
        GameObject& root = w.createObject("Tutorial");
        t = &root.addComponent<tutorialscript>();
        // Each pair joins a reference field of the controller with the object to create for it.
        // The objects become children of Tutorial, which is the path that obj searches.
        for (auto [field, name] : std::initializer_list<std::pair<Weak<GameObject> tutorialscript::*, const char*>>{
                 {&tutorialscript::triggersforjoystick, "JoystickTriggers"},
                 {&tutorialscript::triggerforbuttons, "ButtonsTriggers"},
                 {&tutorialscript::triggerfortilt, "TiltTriggers"},
                 {&tutorialscript::gaspanel, "Gas0"},
                 {&tutorialscript::gaspanel1, "Gas1"},
                 {&tutorialscript::gaspanel2, "Gas2"},
                 {&tutorialscript::joysctickright, "Right0"},
                 {&tutorialscript::joystickleft, "Left0"}}) {
            t->*field = Weak<GameObject>(&w.createObject(name, &root));
        }
        // Groups start hidden: only the controller shows them.
        for (const char* g : {"JoystickTriggers", "ButtonsTriggers", "TiltTriggers"}) obj(g).setActive(false);
        s1 = &w.createObject("Slider1", &root).addComponent<Slider>();
        s2 = &w.createObject("Slider2", &root).addComponent<Slider>();
        t->slider1 = Weak<Slider>(s1);
        t->slider2 = Weak<Slider>(s2);
    }
    // The true argument lets the search find hidden objects too, which most of these checks need.
    // The result is dereferenced at once, so the name must exist.
    GameObject& obj(const std::string& name) { return *w.find("Tutorial/" + name, true); }
    bool shown(const std::string& name) { return obj(name).activeSelf(); }
    void set(std::string_view key, int v) { w.prefs().setInt(key, v); }
    std::string groups() {
        std::string s;
        for (const char* g : {"JoystickTriggers", "ButtonsTriggers", "TiltTriggers"}) s += shown(g) ? "1" : "0";
        return s;
    }

    World w;
    tutorialscript* t = nullptr;
    Slider* s1 = nullptr;
    Slider* s2 = nullptr;
};

// Scheme keys in use and schemes done -> which trigger group the frame leaves shown, and which
// gas hints. The later steps win, so with several keys set the tilt step decides last.
TEST_F(Tutorial, PerFrameOrderDecidesGroupsAndGasHints) {
    struct Case {
        const char* name;
        int joystick, buttons, tilt;           // "joystick", "buttons", "tilt"
        int doneJoystick, doneButtons, doneTilt;  // "onetime..."
        const char* groups;                    // joystick, buttons, tilt group shown
        // One digit per gas hint. A hint disappears when its own scheme is done: the tilt one is
        // the third, so a finished tilt tutorial gives 110.
        const char* gas;                       // Gas0, Gas1, Gas2 shown
    } cases[] = {
        {"no scheme applied yet", 0, 0, 0, 0, 0, 0, "000", "111"},
        {"first joystick ride", 1, 0, 0, 0, 0, 0, "100", "111"},
        {"first buttons ride", 0, 1, 0, 0, 0, 0, "010", "111"},
        {"first tilt ride", 0, 0, 1, 0, 0, 0, "001", "111"},
        {"tilt done, tilt again", 0, 0, 1, 0, 0, 1, "000", "110"},
        {"tilt done, buttons now", 0, 1, 0, 0, 0, 1, "010", "110"},
        {"joystick then buttons keys", 1, 1, 0, 0, 0, 0, "010", "111"},
        {"every key: tilt step last", 1, 1, 1, 0, 0, 0, "001", "111"},
        {"every key, tilt done: buttons", 1, 1, 1, 0, 0, 1, "010", "110"},
        {"all done", 1, 1, 1, 1, 1, 1, "000", "000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All the cases run in one world, so hints hidden by one case would still be hidden in the
        // next. Groups start hidden and gas hints shown, which lets both a change and the lack of
        // one be seen.
        for (const char* g : {"JoystickTriggers", "ButtonsTriggers", "TiltTriggers"}) obj(g).setActive(false);
        for (const char* g : {"Gas0", "Gas1", "Gas2"}) obj(g).setActive(true);
        set(PrefKeys::kJoystick, c.joystick);
        set(PrefKeys::kButtons, c.buttons);
        set(PrefKeys::kTilt, c.tilt);
        set(PrefKeys::kOneTimeJoystick, c.doneJoystick);
        set(PrefKeys::kOneTimeButtons, c.doneButtons);
        set(PrefKeys::kOneTimeTilt, c.doneTilt);
        w.step(kFrame);
        EXPECT_EQ(groups(), c.groups);
        std::string gas;
        for (const char* g : {"Gas0", "Gas1", "Gas2"}) gas += shown(g) ? "1" : "0";
        EXPECT_EQ(gas, c.gas);
    }
}

TEST_F(Tutorial, AcceleratingHidesEveryGasHintForGood) {
    set(PrefKeys::kButtons, 1);
    w.step(kFrame);
    EXPECT_TRUE(shown("Gas1"));
    // The accelerator is pressed just a little, and the hints of all three schemes go, not just
    // the one of the scheme in use.
    w.input().setAxis("Vertical", 0.3f);
    w.step(kFrame);
    for (const char* g : {"Gas0", "Gas1", "Gas2"}) EXPECT_FALSE(shown(g)) << g;
    w.input().setAxis("Vertical", -1);  // braking does not bring them back, nor does letting go
    w.step(kFrame);
    EXPECT_FALSE(shown("Gas1"));
}

TEST_F(Tutorial, JoystickSlidersHideSteeringHintsPastEightTenths) {
    set(PrefKeys::kJoystick, 1);
    struct Case {
        float right, left;
        // The limit is strict: 0.8 keeps a hint and 0.81 hides it. The rows run without a reset,
        // so in the last one the right hint is still hidden although its slider is back at 0.
        bool rightShown, leftShown;
    } cases[] = {{0.8f, 0.5f, true, true}, {0.81f, 0.8f, false, true}, {0, 1, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.right << " / " << c.left);
        s1->value = c.right;
        s2->value = c.left;
        w.step(kFrame);
        EXPECT_EQ(shown("Right0"), c.rightShown);
        EXPECT_EQ(shown("Left0"), c.leftShown);
    }
    // The sliders are read only in the joystick tutorial.
    obj("Right0").setActive(true);
    set(PrefKeys::kOneTimeJoystick, 1);
    // The slider is past the limit, but with the joystick tutorial marked as done the hint that
    // was just switched back on stays.
    s1->value = 1;
    w.step(kFrame);
    EXPECT_TRUE(shown("Right0"));
}

struct Vehicle {
    GameObject* root;
    Collider* hull;
    Rigidbody* body;
};

// Gravity is off so that the body stays where it is put while frames pass. The mass of 220 and the
// position are the values that the cut-scene tests compare with afterwards.
Vehicle makeVehicle(World& w, const char* tag) {
    GameObject& root = w.createObject("Bike");
    root.setTag(tag);
    root.transform().setPosition(Vec3(1, 2, 3));
    Rigidbody& rb = root.addComponent<Rigidbody>();
    rb.useGravity = false;
    rb.mass = 220;
    Collider& c = root.addComponent<BoxCollider>();
    return {&root, &c, &rb};
}

TEST(TutorialZone, ShowsItsPanelAndGoesFiveSecondsAfterTheFirstEntry) {
    World w;
    GameObject& zone = w.createObject("Zone");
    // This panel is a child of its zone and the other one is not, which decides their fate when
    // the zones are removed.
    GameObject& panel = w.createObject("Panel", &zone);
    GameObject& outside = w.createObject("OutsidePanel");
    auto& z = zone.addComponent<triggerenterscriptfortutorial>();
    z.panel = Weak<GameObject>(&panel);
    auto& z2 = w.createObject("Zone2").addComponent<triggerenterscriptfortutorial>();
    z2.panel = Weak<GameObject>(&outside);
    w.step(kFrame);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_FALSE(outside.activeSelf());

    Vehicle traffic = makeVehicle(w, "traffic");
    z.OnTriggerEnter(*traffic.hull);
    EXPECT_FALSE(panel.activeSelf());

    Vehicle bike = makeVehicle(w, "Player");
    // Weak references are taken before the removal, because a plain reference to the zone or its
    // panel could not be tested once the object is gone.
    Weak<GameObject> zoneRef(&zone), panelRef(&panel), outsideRef(&outside);
    z.OnTriggerEnter(*bike.hull);
    z2.OnTriggerEnter(*bike.hull);
    EXPECT_TRUE(panel.activeSelf());
    for (int i = 0; i < 120; ++i) w.step(kFrame);
    z.OnTriggerEnter(*bike.hull);  // a second entry does not put the removal off
    // 120 and 170 frames make 290, or 4.83 s, and the zone still exists. 12 more reach 5.03 s and
    // it is gone. Had the second entry restarted the wait, it would have lasted until about frame
    // 420.
    for (int i = 0; i < 170; ++i) w.step(kFrame);
    EXPECT_TRUE(zoneRef.get());
    for (int i = 0; i < 12; ++i) w.step(kFrame);
    EXPECT_FALSE(zoneRef.get());
    EXPECT_FALSE(panelRef.get());  // went with the zone
    ASSERT_TRUE(outsideRef.get());
    EXPECT_TRUE(outside.activeSelf());  // the zone never hides it again
}

class CutScene : public testing::Test {
protected:
    void SetUp() override {
        GameObject& zone = w.createObject("End");
        cs = &zone.addComponent<cutsceneandstopingplayerscript>();
        // The objects are created visible, so finding the camera and side panel hidden after the
        // first step is the script's doing, while C1 and C3 stay shown until the player arrives.
        for (auto [field, name] :
             std::initializer_list<std::pair<Weak<GameObject> cutsceneandstopingplayerscript::*, const char*>>{
                 {&cutsceneandstopingplayerscript::cutscenecamera, "CutsceneCamera"},
                 {&cutsceneandstopingplayerscript::c1, "C1"},
                 {&cutsceneandstopingplayerscript::c3, "C3"},
                 {&cutsceneandstopingplayerscript::sidepanel, "SidePanel"}})
            cs->*field = Weak<GameObject>(&w.createObject(name));
        GameObject& cam = w.createObject("PlayerCamera");
        chase = &cam.addComponent<MotorbikeCamera>();
        cs->playercamera = Weak<GameObject>(&cam);
        heli = &w.createObject("Helicopter");
        // The helicopter is placed well above the vehicle so that a change of parent that failed
        // to keep the world position would show in the height.
        heli->transform().setPosition(Vec3(0, 20, 0));
        heli->addComponent<Animation>();
        animator = &heli->addComponent<Animator>();
        animator->parameters = {"anim2"};
        cs->parenthelicopter = Weak<GameObject>(heli);
        cs->anim = Weak<Animator>(animator);
        w.step(kFrame);
    }
    bool shown(const char* name) { return w.find(name, true)->activeSelf(); }

    World w;
    cutsceneandstopingplayerscript* cs = nullptr;
    MotorbikeCamera* chase = nullptr;
    GameObject* heli = nullptr;
    Animator* animator = nullptr;
};

TEST_F(CutScene, HelicopterTakesThePlayerAndMarksOnlyTheSchemeInUse) {
    EXPECT_FALSE(shown("CutsceneCamera"));
    EXPECT_FALSE(shown("SidePanel"));
    w.prefs().setInt(PrefKeys::kTilt, 1);
    Vehicle bike = makeVehicle(w, "Player");
    LogCapture logs;
    cs->OnTriggerEnter(*bike.hull);

    EXPECT_FALSE(shown("C1"));
    EXPECT_FALSE(shown("C3"));
    EXPECT_TRUE(shown("SidePanel"));
    EXPECT_FLOAT_EQ(bike.body->mass, 5000);
    EXPECT_FLOAT_EQ(bike.body->drag, 7);
    EXPECT_EQ(bike.root->parent(), heli);
    // The bike was created at height 2. Had its local position been kept under a parent at 20, it
    // would now be at 22.
    EXPECT_NEAR(bike.root->transform().position().y, 2.0f, 1e-4f);  // world position kept
    EXPECT_TRUE(animator->GetBool("anim2"));
    EXPECT_TRUE(logs.contains("working"));
    EXPECT_TRUE(logs.contains("working3333333333333333333333333"));
    EXPECT_FALSE(logs.contains("working2222222222222222222222222"));
    EXPECT_EQ(w.prefs().getInt(PrefKeys::kOneTimeTilt), 1);
    // hasKey is stricter than reading a zero: the entries of the other two schemes must not have
    // been written at all.
    EXPECT_FALSE(w.prefs().hasKey(PrefKeys::kOneTimeButtons));
    EXPECT_FALSE(w.prefs().hasKey(PrefKeys::kOneTimeJoystick));

    // The cut-scene camera takes over after 1.5 s.
    for (int i = 0; i < 85; ++i) w.step(kFrame);
    EXPECT_FALSE(shown("CutsceneCamera"));
    EXPECT_TRUE(chase->enabled());
    for (int i = 0; i < 6; ++i) w.step(kFrame);
    EXPECT_TRUE(shown("CutsceneCamera"));
    EXPECT_FALSE(chase->enabled());
}

TEST_F(CutScene, TrafficCarChangesNothing) {
    w.prefs().setInt(PrefKeys::kButtons, 1);
    Vehicle car = makeVehicle(w, "traffic");
    cs->OnTriggerEnter(*car.hull);
    // Two seconds go past the 1.5 s delay, so a camera switch wrongly started by the traffic car
    // would have happened by now.
    for (int i = 0; i < 120; ++i) w.step(kFrame);
    EXPECT_TRUE(shown("C1"));
    EXPECT_FALSE(shown("SidePanel"));
    EXPECT_FALSE(shown("CutsceneCamera"));
    EXPECT_EQ(car.root->parent(), nullptr);
    EXPECT_FLOAT_EQ(car.body->mass, 220);
    EXPECT_FALSE(animator->GetBool("anim2"));
    EXPECT_EQ(w.prefs().getInt(PrefKeys::kOneTimeButtons), 0);
}

}  // namespace
}  // namespace pw
