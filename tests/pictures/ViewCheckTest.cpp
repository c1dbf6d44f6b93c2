// What the window would film in every shipped level, checked without a window: the camera it
// draws from (drawnCamera) and where the player vehicle falls in that camera's picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "Runner.h"
#include "ScriptParser.h"
#include "camera/CutSceneCamera.h"
#include "level/BackupGameControllerScript.h"
#include "level/GameControllerScript.h"
#include "objectives/cutsceneandstopingplayerscript.h"
#include "platform/core/World.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/SceneView.h"
#include "platform/ui/Renderer.h"

namespace pw::render {
namespace {

// Rides each listed level through a scripted run and measures, from inside the frame callback,
// where the player's vehicle lands in the drawn camera's picture. The outline comes from
// projecting the box corners of each visible part, so no pixels are needed. A second test compares
// the drawn camera with the one a cut scene switched on. Both count the moments they checked and
// assert on that count after the run, because a callback that never reached its checks would
// otherwise pass.
constexpr float kAspect = 16.0f / 9.0f;

// The vehicle's outline on the picture, in clip units (-1 to 1 across), and whether every
// corner of every part lies in front of the camera.
struct Outline {
    // The limits start inside out, so the first projected corner replaces them all.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    bool inFront = true;
    int parts = 0;
    // The parts test matters: with nothing projected, the inside-out starting limits would satisfy
    // all four comparisons.
    bool inside() const { return inFront && parts > 0 && minX >= -1 && maxX <= 1 && minY >= -1 && maxY <= 1; }
    // Clip units span 2 from bottom to top, hence the halving: from -0.3 to 0.1 is 0.2 of the
    // picture.
    float height() const { return (maxY - minY) / 2; }  // share of the picture's height
};

// Takes each part as a unit box fitted to its primitive, so the outline encloses a round shape a
// little loosely, never too tightly. Parts that are disabled or inactive are left out, since they
// would widen the outline with things the picture doesn't show.
Outline outlineOf(const GameObject& vehicle, const SceneView& view) {
    const glm::mat4 vp = viewProjection(view, kAspect);
    Outline o;
    for (const Renderer* r : vehicle.getComponentsInChildren<Renderer>()) {
        if (!r->enabled() || !r->gameObject().activeInHierarchy()) continue;
        const PrimitiveFit fit = fitPrimitive(r->shape, r->size);
        const Transform& t = r->gameObject().transform();
        // Read from right to left: the box is scaled, turned and then moved into place. The
        // primitive's own axis turn comes before the object's rotation, so it stays fixed to the
        // part as the vehicle steers.
        const glm::mat4 model = glm::translate(glm::mat4(1), t.position()) * glm::mat4_cast(t.rotation() * fit.axis) *
                                glm::scale(glm::mat4(1), t.lossyScale() * fit.scale);
        ++o.parts;
        for (int c = 0; c < 8; ++c) {
            // The three low bits of c pick the sides of the box: c = 5 gives +x, -y, +z.
            const glm::vec4 corner((c & 1) ? 0.5f : -0.5f, (c & 2) ? 0.5f : -0.5f, (c & 4) ? 0.5f : -0.5f, 1);
            const glm::vec4 clip = vp * model * corner;
            // A corner at or behind the near plane has no usable place in the picture, and
            // dividing by a zero or negative w would give infinite or mirrored coordinates. It
            // marks the outline as not in front instead of changing the limits.
            if (clip.w <= view.nearPlane) {
                o.inFront = false;
                continue;
            }
            const float x = clip.x / clip.w, y = clip.y / clip.w;
            o.minX = std::min(o.minX, x), o.maxX = std::max(o.maxX, x);
            o.minY = std::min(o.minY, y), o.maxY = std::max(o.maxY, y);
        }
    }
    return o;
}

struct Level {
    int index;
    bool truck = false;
};
void PrintTo(const Level& l, std::ostream* os) {
    *os << "level " << l.index;
}

// Builds the steps that bring a level from its start to driving. The order follows the dialogs:
// level 1 shows an objective before the controls, and truck levels skip their cut scene first and
// start the engine last. The ride lasts 10.5 s, leaving half a second beyond the last mark at 10
// s.
std::string scriptFor(const Level& l) {
    std::ostringstream s;
    s << "prefs SelectedVehicle 0\nprefs mode 0\nstart " << l.index << "\nseconds 1\n";
    if (l.index == 1) s << "click Level/Canvas/ObjectiveDialogue/ContinueButton\nframes 2\n";
    if (l.truck) s << "call @BackupGameControllerScript skipCutScene\nframes 2\n";
    s << "click Level/Canvas/ControlDialogue/ButtonsButton\nframes 2\n";
    if (l.truck) s << "click Level/Canvas/DrivingControls/EngineButton\nframes 1\n";
    s << "drive route\nseconds 10.5\n";
    return s.str();
}

// Levels run under one of two controllers, each with its own state enum, so both are tried. A
// world with neither counts as not driving.
bool driving(World& w) {
    if (auto* level = w.findObjectOfType<GameControllerScript>()) return level->currentState == GameState::isGamePlay;
    if (auto* level = w.findObjectOfType<BackupGameControllerScript>())
        return level->currentState == BackupGameState::isGamePlay;
    return false;
}

class ViewCheck : public testing::TestWithParam<Level> {};

// At 1 s, 5 s and 10 s of riding the route, the drawn camera films the player's vehicle whole,
// and not from so close that it fills the picture.
TEST_P(ViewCheck, TheVehicleIsInThePictureWhileRiding) {
    runner::RunOptions o;
    o.content = PARKWAY_CONTENT_DIR;
    o.seed = 1;
    std::ostringstream err;
    runner::Runner runner(o, err);
    // Negative until the first frame of play, so the marks count from there and not from the
    // loading and dialogs before it.
    double startedAt = -1;
    int next = 0;
    const double marks[] = {1, 5, 10};
    runner.onFrame([&](World& w) {
        if (startedAt < 0 && driving(w)) startedAt = w.time();
        // The bound on `next` is tested before marks[next] is read, which keeps the index within
        // the array once all three marks are done.
        if (startedAt < 0 || next >= 3 || w.time() - startedAt < marks[next]) return;
        // Advancing before the assertions means each mark is judged once. A failed ASSERT leaves
        // only this callback, and the following frames would otherwise repeat the same failure.
        const double at = marks[next++];
        const GameObject* camera = drawnCamera(w);
        ASSERT_NE(camera, nullptr) << "no camera at " << at << " s";
        const GameObject* vehicle = w.findWithTag("Player");
        ASSERT_NE(vehicle, nullptr) << "no player vehicle at " << at << " s";
        const Outline out = outlineOf(*vehicle, viewOf(w));
        EXPECT_TRUE(out.inside()) << "at " << at << " s the vehicle is not inside the view of " << camera->name()
                                  << ": x " << out.minX << " .. " << out.maxX << ", y " << out.minY << " .. "
                                  << out.maxY << (out.inFront ? "" : ", partly behind the camera");
        EXPECT_LT(out.height(), 0.6f) << "at " << at << " s the vehicle fills the view of " << camera->name();
        EXPECT_GT(out.height(), 0.04f) << "at " << at << " s the vehicle is a speck in the view of " << camera->name();
    });
    ASSERT_EQ(runner.run(runner::parseScript(scriptFor(GetParam()), "view.scn")), runner::kPassed) << err.str();
    // Catches a level that never reached play or ended early, where some or all of the checks
    // above would not have run.
    EXPECT_EQ(next, 3) << "the ride did not last 10 s";
}

INSTANTIATE_TEST_SUITE_P(Shipped, ViewCheck,
                         testing::Values(Level{1}, Level{2}, Level{3}, Level{4}, Level{5, true}, Level{6}, Level{7},
                                         Level{8}, Level{9}, Level{10}, Level{11}, Level{12, true}, Level{13, true},
                                         Level{14}, Level{15}, Level{16}, Level{17}, Level{18}, Level{19}, Level{20},
                                         Level{21}, Level{22}, Level{23}, Level{24}, Level{25}),
                         [](const testing::TestParamInfo<Level>& info) {
                             return "Level" + std::to_string(info.param.index);
                         });

// The cut scenes: level 1's opening flight while the objective shows, and the tutorial's
// helicopter camera once the bike is hooked. The window draws the camera the level asked for.
TEST(ViewCheck, CutScenesAreFilmedByTheCameraTheLevelSwitchedOn) {
    // Plays a script in a fresh runner with the same seed, calling the check on each frame. The
    // callback has to be registered before the run starts.
    auto run = [](const std::string& script, auto&& check) {
        runner::RunOptions o;
        o.content = PARKWAY_CONTENT_DIR;
        o.seed = 1;
        std::ostringstream err;
        runner::Runner runner(o, err);
        runner.onFrame(check);
        ASSERT_EQ(runner.run(runner::parseScript(script, "cut.scn")), runner::kPassed) << err.str();
    };
    int flightFrames = 0;
    run("prefs SelectedVehicle 0\nstart 1\nseconds 3\n", [&](World& w) {
        auto* level = w.findObjectOfType<GameControllerScript>();
        // Only frames showing the objective count, and the first tenth of a second is passed over.
        if (!level || level->currentState != GameState::isObjective || w.time() < 0.1) return;
        const CutSceneCamera* flight = w.findObjectOfType<CutSceneCamera>();
        ASSERT_NE(flight, nullptr) << "level 1 shows its objective with no flight camera on";
        EXPECT_EQ(drawnCamera(w), &flight->gameObject());
        ++flightFrames;
    });
    EXPECT_GT(flightFrames, 60) << "the opening flight was not filmed";

    int cutFrames = 0;
    run("prefs SelectedVehicle 0\nstart 4\nseconds 1\nclick Level/Canvas/ControlDialogue/ButtonsButton\nframes 2\n"
        "drive route\nseconds 60\n",
        [&](World& w) {
            const auto* cut = w.findObjectOfType<cutsceneandstopingplayerscript>(true);
            GameObject* asked = cut ? cut->cutscenecamera.get() : nullptr;
            // Until the script's camera is active, there is no cut scene to compare, so those
            // frames are skipped uncounted.
            if (!asked || !asked->activeInHierarchy()) return;
            EXPECT_EQ(drawnCamera(w), asked) << "the tutorial's cut scene is not drawn from its camera";
            ++cutFrames;
        });
    // At 60 frames a second this asks for more than one second of cut scene within the 60 s ride.
    EXPECT_GT(cutFrames, 60) << "the tutorial's cut scene never switched its camera on";
}

}  // namespace
}  // namespace pw::render
