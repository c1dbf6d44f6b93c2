/*
 * Checks the drive command in two halves: the text parsed into cmd::Drive, then the axes the pilot
 * sets in a small world. Each rig hands the pilot one order through drive(), and every later frame
 * lets steer() write the axes before the world steps, so a reading shows the pilot's latest
 * choice. The last test covers how control goes back to the script.
 */
#include <gtest/gtest.h>

#include "parkway/Autopilot.h"
#include "parkway/ScriptParser.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"

namespace pw::runner {
namespace {

TEST(AutopilotParse, DriveTakesATargetOrRouteAndAnOptionalSpeed) {
    const Script s = parseScript("drive Goal\ndrive #Player/Seat 4.5\ndrive route\ndrive route 6\ndrive off\n", "t.scn");
    ASSERT_EQ(s.commands.size(), 5u);
    // std::get throws if the command parsed to another kind, so a wrong parse fails here instead
    // of being read as a Drive.
    const auto& a = std::get<cmd::Drive>(s.commands[0].body);
    EXPECT_EQ(a.mode, cmd::Drive::Mode::Target);
    EXPECT_EQ(a.target.text, "Goal");
    EXPECT_FALSE(a.speed);
    const auto& b = std::get<cmd::Drive>(s.commands[1].body);
    EXPECT_EQ(b.target.base, Target::Base::Tag);
    EXPECT_FLOAT_EQ(b.speed.value_or(0), 4.5f);
    EXPECT_EQ(std::get<cmd::Drive>(s.commands[2].body).mode, cmd::Drive::Mode::Route);
    EXPECT_FLOAT_EQ(std::get<cmd::Drive>(s.commands[3].body).speed.value_or(0), 6.0f);
    EXPECT_EQ(std::get<cmd::Drive>(s.commands[4].body).mode, cmd::Drive::Mode::Off);

    // A speed must be a number above zero with nothing after it, off takes no speed, and a type
    // after @ must be known.
    for (const char* bad : {"drive", "drive off 3", "drive Goal fast", "drive Goal 0", "drive Goal -2", "drive Goal 3 4",
                            "drive @NoSuchType"}) {
        EXPECT_THROW(parseScript(bad, "t.scn"), ScriptError) << bad;
    }
}

// A standing "vehicle" with no body, and a goal with a trigger box: only the axes show the choice.
struct AutopilotRig {
    // Members are built in this order, so the world must stay ahead of the two references made
    // from it.
    World world;
    GameObject& player = world.createObject("Car");
    GameObject& goal = world.createObject("Goal");
    Autopilot pilot;

    AutopilotRig() {
        player.setTag("Player");
        auto& box = goal.addComponent<BoxCollider>();
        box.isTrigger = true;
        // With the box centred on the goal, a goal at (1, 0, 1) spans -1 to 3 in x and z, which
        // takes in a vehicle at the origin.
        box.size = Vec3(4, 2, 4);
    }
    std::pair<float, float> axesFor(const Vec3& goalAt, const std::string& target = "Goal") {
        goal.transform().setPosition(goalAt);
        cmd::Drive d;
        d.mode = cmd::Drive::Mode::Target;
        d.target = parseTarget(target);
        pilot.drive(world, d);
        return frame();
    }
    // One frame as the runner plays it: the pilot first, then the world latches the axes.
    std::pair<float, float> frame() {
        pilot.steer(world);
        world.step(1.0f / 60);
        return {world.input().getAxis("Vertical"), world.input().getAxis("Horizontal")};
    }
};

TEST(Autopilot, SteersTowardTheGoalAndHoldsInsideItsVolume) {
    struct Case {
        const char* what;
        Vec3 goal;
        int throttle;  // sign of "Vertical"
        int steer;     // sign of "Horizontal"
    };
    const Case cases[] = {
        {"ahead", {0, 0, 30}, 1, 0},
        {"ahead to the right", {10, 0, 20}, 1, 1},
        {"ahead to the left", {-10, 0, 20}, 1, -1},
        {"behind to the right turns right", {5, 0, -20}, 1, 1},
        {"around the vehicle: stand still", {1, 0, 1}, 0, 0},
    };
    for (const Case& c : cases) {
        AutopilotRig rig;
        auto [v, h] = rig.axesFor(c.goal);
        EXPECT_EQ((v > 0) - (v < 0), c.throttle) << c.what << ": Vertical " << v;
        // Steering within 0.01 of zero counts as straight, so rounding noise does not read as a
        // turn.
        EXPECT_EQ((h > 0.01f) - (h < -0.01f), c.steer) << c.what << ": Horizontal " << h;
    }
}

TEST(Autopilot, AGoalThatIsGoneOrOffGivesTheAxesBack) {
    AutopilotRig rig;
    auto [v, h] = rig.axesFor({10, 0, 20});
    ASSERT_GT(v, 0);
    rig.world.destroy(rig.goal);
    rig.world.step(1.0f / 60);
    EXPECT_EQ(rig.frame(), std::make_pair(0.0f, 0.0f));

    AutopilotRig other;
    ASSERT_GT(other.axesFor({10, 0, 20}).first, 0);
    other.pilot.drive(other.world, cmd::Drive{});  // off: both axes back to 0 ...
    EXPECT_EQ(other.frame(), std::make_pair(0.0f, 0.0f));
    // steer() runs before the step in frame(), so a pilot still writing zeros would wipe out this
    // 0.7.
    other.world.input().setAxis("Vertical", 0.7f);  // ... and the script's own axis rules again
    EXPECT_FLOAT_EQ(other.frame().first, 0.7f);
}

}  // namespace
}  // namespace pw::runner
