// The scripted event zones of the levels, entered by the player vehicle and by traffic.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "objectives/PushPad.h"
#include "objectives/RainTrigger.h"
#include "objectives/openingcontainerdoor.h"
#include "objectives/particlesystemonscript.h"
#include "objectives/pickupscript.h"
#include "objectives/textActivate.h"
#include "objectives/triggerforobjectspawn.h"
#include "objectives/triggerforraindrops.h"
#include "objectives/triggertochangeskybox.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/fx/SkyMaterial.h"
#include "platform/fx/SkySettings.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace pw {
namespace {

// Checks what scripted zones do to objects, sky and physics when a player or a traffic vehicle
// touches them. The Zones fixture wires eight zones to shared objects, and its tests call the
// trigger handler directly, then compare the visibility of all the objects as one string of
// digits, so an unwanted side effect shows up as well as the wanted one. The Pad fixture drives a
// push pad by hand, one stay message per physics step, and measures the speed the bike gains.
constexpr float kStep = 0.02f;

// The world owns the objects; the fixture's raw pointers into it stay usable as long as nothing is
// destroyed, and no test here destroys anything.
class Zones : public testing::Test {
public:
    Zones() {
        for (const char* n : {"Text", "Spheres", "Rain", "Snow", "Drops", "Tire", "Particle", "Particles"})
            objects[n] = &w.createObject(n);
        GameObject& sky = w.createObject("Sky");
        clearSky = &w.createObject("ClearSky").addComponent<SkyMaterial>();
        rainSky = &w.createObject("RainSky").addComponent<SkyMaterial>();
        snowSky = &w.createObject("SnowSky").addComponent<SkyMaterial>();
        sky.addComponent<SkySettings>().skybox = Weak<SkyMaterial>(clearSky);
        // These three are turned off by the fixture, not by a zone. Spheres, Particle and
        // Particles are left on, so that finding them hidden later shows that the zones did it.
        objects["Snow"]->setActive(false);
        objects["Drops"]->setActive(false);
        objects["Rain"]->setActive(false);

        GameObject& zones = w.createObject("Zones");
        text = &w.createObject("Sign", &zones).addComponent<textActivate>();
        text->text = ref("Text");
        spawn = &w.createObject("Spawn", &zones).addComponent<triggerforobjectspawn>();
        spawn->spheres = ref("Spheres");
        rain = &w.createObject("RainZone", &zones).addComponent<triggerforraindrops>();
        rain->rain = ref("Rain");
        rain->snow = ref("Snow");
        rain->raindrops = ref("Drops");
        rain->skybox2 = Weak<SkyMaterial>(rainSky);
        snow = &w.createObject("SnowZone", &zones).addComponent<triggertochangeskybox>();
        snow->rain = ref("Rain");
        snow->snow = ref("Snow");
        snow->skybox2 = Weak<SkyMaterial>(snowSky);
        pickup = &w.createObject("Pickup", &zones).addComponent<pickupscript>();
        pickup->tire = ref("Tire");
        pickup->particle = ref("Particle");
        fx = &w.createObject("Fx", &zones).addComponent<particlesystemonscript>();
        fx->particles = ref("Particles");
        GameObject& container = w.createObject("Container");
        container.addComponent<Animation>();
        door = &container.addComponent<Animator>();
        door->parameters = {"open"};
        auto* doorZone = &w.createObject("DoorZone", &zones).addComponent<openingcontainerdoor>();
        doorZone->anim = Weak<Animator>(door);
        rainOff = &w.createObject("RainOff", &zones).addComponent<RainTrigger>();
        rainOff->rainTrigger = ref("Drops");

        player = &hull("Bike", "Player");
        traffic = &hull("Car", "traffic");
        // The zones get their references after addComponent, so their start-up hiding can take
        // effect no earlier than this step. Without it the tests would begin with the effects
        // still visible.
        w.step(kStep);
    }
    Weak<GameObject> ref(const char* n) { return Weak<GameObject>(objects.at(n)); }
    bool shown(const char* n) { return objects.at(n)->activeSelf(); }
    Collider& hull(const char* name, const char* tag) {
        GameObject& o = w.createObject(name);
        o.setTag(tag);
        return o.addComponent<BoxCollider>();
    }
    // Calling the handler directly leaves physics out: the zones have no colliders, and the hull's
    // tag is what tells the two vehicles apart.
    void enter(Component& zone, Collider& who) { zone.OnTriggerEnter(who); }
    // One digit per object, 1 for shown, in the order of this list. The expected strings in the
    // tests depend on that order, so a new object needs a digit in each of them.
    std::string state() {
        std::string s;
        for (const char* n : {"Text", "Spheres", "Rain", "Snow", "Drops", "Tire", "Particle", "Particles"})
            s += shown(n) ? "1" : "0";
        return s;
    }

    World w;
    std::map<std::string, GameObject*> objects;
    SkyMaterial *clearSky, *rainSky, *snowSky;
    textActivate* text;
    triggerforobjectspawn* spawn;
    triggerforraindrops* rain;
    triggertochangeskybox* snow;
    pickupscript* pickup;
    particlesystemonscript* fx;
    RainTrigger* rainOff;
    Animator* door;
    Collider* player;
    Collider* traffic;
};

TEST_F(Zones, StartHidesWhatTheZonesReveal) {
    // Text, Spheres, Rain, Snow, Drops, Tire, Particle, Particles
    EXPECT_EQ(state(), "10000100");
    EXPECT_TRUE(text->activate);
}

TEST_F(Zones, TrafficEntersEveryZoneAndNothingHappens) {
    const std::string before = state();
    for (Component* z : std::initializer_list<Component*>{text, spawn, rain, snow, pickup, fx, rainOff})
        enter(*z, *traffic);
    // The door zone has no member in the fixture, so it is fetched by its path under Zones.
    enter(*w.find("Zones/DoorZone")->getComponent<openingcontainerdoor>(), *traffic);
    EXPECT_EQ(state(), before);
    EXPECT_EQ(SkySettings::skyboxOf(w), clearSky);
    EXPECT_FALSE(door->GetBool("open"));
    EXPECT_TRUE(text->activate);
}

TEST_F(Zones, EachPlayerEntryActs) {
    // The steps build on each other: each expected string is the whole state after all the steps
    // so far, so moving or removing a row changes the rows below it. For example, the snow row
    // turns 11101100 into 11011100: Rain goes off, Snow comes on, and Drops stays on from the row
    // before.
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* state;  // Text, Spheres, Rain, Snow, Drops, Tire, Particle, Particles
        // A pointer to member names the expected sky, which is looked up in the running fixture
        // when the row is checked.
        SkyMaterial* Zones::*sky;
    } steps[] = {
        {"sign: shown (already)", [&] { enter(*text, *player); }, "10000100", &Zones::clearSky},
        {"sign: hidden", [&] { enter(*text, *player); }, "00000100", &Zones::clearSky},
        {"sign: shown", [&] { enter(*text, *player); }, "10000100", &Zones::clearSky},
        {"spheres appear", [&] { enter(*spawn, *player); }, "11000100", &Zones::clearSky},
        {"rain and drops", [&] { enter(*rain, *player); }, "11101100", &Zones::rainSky},
        {"snow: drops stay", [&] { enter(*snow, *player); }, "11011100", &Zones::snowSky},
        {"pickup", [&] { enter(*pickup, *player); }, "11011010", &Zones::snowSky},
        {"pickup again", [&] { enter(*pickup, *player); }, "11011010", &Zones::snowSky},
        {"effect on", [&] { enter(*fx, *player); }, "11011011", &Zones::snowSky},
        {"rain trigger off", [&] { enter(*rainOff, *player); }, "11010011", &Zones::snowSky},
        {"rain trigger on",
         [&] {
             rainOff->rainOn = true;
             enter(*rainOff, *player);
         },
         "11011011", &Zones::snowSky},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(state(), s.state);
        EXPECT_EQ(SkySettings::skyboxOf(w), this->*s.sky);
    }
    enter(*w.find("Zones/DoorZone")->getComponent<openingcontainerdoor>(), *player);
    EXPECT_TRUE(door->GetBool("open"));
}

// A pad with a bike body on it; the pad's stay and exit messages are sent by hand so the
// count of pushed steps is exact.
class Pad : public testing::Test {
protected:
    Pad() {
        pad = &w.createObject("Pad").addComponent<PushPad>();
        pad->speed = 1100;
        GameObject& bike = w.createObject("Bike");
        bike.setTag("Player");
        // The quarter turn makes the bike's forward the x axis, so stay can read the gain from one
        // velocity component. Gravity and drag are off, which leaves the pad as the only source of
        // speed.
        bike.transform().setEulerAngles(Vec3(0, 90, 0));  // facing +X
        body = &bike.addComponent<Rigidbody>();
        body->mass = 220;
        body->useGravity = false;
        body->drag = 0;
        hull = &bike.addComponent<BoxCollider>();
    }
    // Stays for `seconds` of fixed steps; returns how far the speed grew.
    float stay(float seconds) {
        const float before = body->velocity().x;
        for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5f); i < n; ++i) {
            // The message goes out before the step, so a force applied by the pad is integrated in
            // the same step and counts in the returned gain.
            pad->OnTriggerStay(*hull);
            w.step(kStep);
        }
        return body->velocity().x - before;
    }

    World w;
    PushPad* pad;
    Rigidbody* body;
    Collider* hull;
};

TEST_F(Pad, PushesForTwoAndAHalfSecondsOfEachStay) {
    w.step(kStep);
    EXPECT_FALSE(pad->Car.get());
    // 25 steps of 0.02 s take the timer from 2.5 to 2.0, although there is nothing to push yet.
    EXPECT_FLOAT_EQ(stay(0.5f), 0);  // no car found yet: the timer runs, nothing pushes
    EXPECT_NEAR(pad->timer, 2.0f, 1e-4f);
    for (int i = 0; i < 30; ++i) w.step(kStep);  // 1 s after the start the pad finds the bike
    ASSERT_TRUE(pad->Car.get());
    // The exit refills the timer, so the measurement below starts from the full 2.5 s and not from
    // the 2.0 left over.
    pad->OnTriggerExit(*hull);
    EXPECT_FLOAT_EQ(pad->timer, 2.5f);

    // 2.5 s of 1100 N on 220 kg: 12.5 m/s, give or take the step that takes the timer to 0.
    const float perStep = 1100.0f / 220 * kStep;
    // The stay lasts 200 steps but about 125 of them push: 1100 / 220 * 0.02 is 0.1 m/s per step,
    // and 125 of those make 12.5. Floating-point error in the countdown may shift the end by one
    // step, hence the tolerance.
    EXPECT_NEAR(stay(4), 12.5f, perStep);
    EXPECT_NEAR(body->velocity().y, 0, 1e-4f);  // along the bike's forward only
    // The timer is used up, and staying on does not refill it; the exit that follows does.
    EXPECT_FLOAT_EQ(stay(1), 0);
    pad->OnTriggerExit(*hull);
    EXPECT_NEAR(stay(4), 12.5f, perStep);

    // Traffic neither pushes nor winds the pad.
    GameObject& car = w.createObject("Car");
    car.setTag("traffic");
    Collider& carHull = car.addComponent<BoxCollider>();
    // The timer has just been spent by the long stay, so a refill caused by the traffic car's exit
    // would be visible here.
    const float timer = pad->timer;
    pad->OnTriggerStay(carHull);
    pad->OnTriggerExit(carHull);
    EXPECT_FLOAT_EQ(pad->timer, timer);
}

TEST_F(Pad, ZeroSpeedRunsTheTimerWithoutForce) {
    pad->speed = 0;
    // 60 steps are 1.2 s, enough for the pad to find the bike, so the missing push comes from the
    // zero speed. They send no stay message and leave the timer at 2.5; the 50 steps of stay(1)
    // then bring it to 1.5.
    for (int i = 0; i < 60; ++i) w.step(kStep);
    EXPECT_FLOAT_EQ(stay(1), 0);
    EXPECT_NEAR(pad->timer, 1.5f, 1e-4f);
}

}  // namespace
}  // namespace pw
