// The runner presses where a finger would: `click`, `tap` and `expect clickable` respect what
// is drawn over a button.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "parkway/Runner.h"
#include "parkway/ScriptParser.h"
#include "platform/core/World.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace pw::runner {
namespace {

// Keeps one count per button, so a script can tell which binding ran and also that a press on the
// cover ran neither.
class TapCounter : public Component {
public:
    int32_t open = 0;
    int32_t locked = 0;
    void Open() { ++open; }
    void Locked() { ++locked; }
};

// The quoted names are what scripts and bindings use: `expect field @TapCounter open` reads the
// field, and a binding finds its operation through the name "Open".
PW_REGISTER(TapCounter) {
    t.field("open", &TapCounter::open)
        .field("locked", &TapCounter::locked)
        .op("Open", &TapCounter::Open)
        .op("Locked", &TapCounter::Locked);
}

// Canvas/Open at (100, 100) 200 x 100 and Canvas/Locked at (400, 100) 200 x 100 under
// Canvas/Lock, a button without bindings drawn over it.
void buildScreen(World& w) {
    auto& counter = w.createObject("Counter").addComponent<TapCounter>();
    GameObject& canvas = w.createObject("Canvas");
    auto place = [&](const char* name, float x, const char* op) -> GameObject& {
        GameObject& o = w.createObject(name, &canvas);
        auto& rt = o.addComponent<RectTransform>();
        // With anchors and pivot at zero, `position` is a corner of the rectangle and not its
        // centre: x = 100 with size 200 x 100 covers x from 100 to 300 and y from 100 to 200.
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.position = {x, 100};
        rt.size = {200, 100};
        o.addComponent<Image>();
        auto& b = o.addComponent<Button>();
        // A null `op` leaves `onClick` empty, so that button can take a press without changing
        // either counter.
        if (op) b.onClick = {ButtonBinding{Weak<Component>(&counter), op, std::nullopt}};
        return o;
    };
    place("Open", 100, "Open");
    place("Locked", 400, "Locked");
    // Has the same rectangle as Locked and must be created after it: the later sibling is drawn on
    // top, and the tests rely on it taking the press.
    place("Lock", 400, nullptr);
}

struct Outcome {
    int status;
    std::string err;
};

// Builds a new runner and world for each script, so counters start at zero. Parsing happens
// outside any handler, so a malformed script throws out of here instead of giving an Outcome.
Outcome play(const std::string& text) {
    std::ostringstream err;
    Runner runner(RunOptions{}, err);
    runner.onWorldReady(buildScreen);
    const int status = runner.run(parseScript(text, "t.scn"));
    return {status, err.str()};
}

TEST(RunnerPointer, AClickLandsOnWhatLiesOnTopAndSaysSo) {
    Outcome o = play(
        "click Canvas/Open\n"
        "click Canvas/Locked\n"
        "frames 1\n"
        "expect field @TapCounter open == 1\n"
        "expect field @TapCounter locked == 0\n"
        "set Canvas/Lock Button.interactable false\n"  // a cover that cannot be pressed still covers
        "click Canvas/Locked\n"
        "frames 1\n"
        "expect field @TapCounter locked == 0\n"
        "set Canvas/Lock Image.raycastTarget false\n"
        "set Canvas/Lock Button.raycastTarget false\n"
        "click Canvas/Locked\n"
        "frames 1\n"
        "expect field @TapCounter locked == 1\n");
    EXPECT_EQ(o.status, kPassed) << o.err;
    EXPECT_EQ(o.err,
              "note: t.scn:2: click on Canvas/Locked landed on Canvas/Lock\n"
              "note: t.scn:7: click on Canvas/Locked landed on Canvas/Lock\n");
}

// The first tap falls inside Open, the second on Lock and the third on no button. Once Lock lets
// presses through, (599, 199) is inside Locked and counts, while (600, 200) is outside, so
// `locked` ends at 1 and not 2. A tap names no object, so no landing note is expected.
TEST(RunnerPointer, ATapPressesWhateverIsAtThePoint) {
    Outcome o = play(
        "tap 150 150\n"
        "tap 450 150\n"
        "tap 50 50\n"
        "frames 1\n"
        "expect field @TapCounter open == 1\n"
        "expect field @TapCounter locked == 0\n"
        "set Canvas/Lock Image.raycastTarget false\n"
        "set Canvas/Lock Button.raycastTarget false\n"
        "tap 599 199\n"
        "tap 600 200\n"  // just outside: the rectangle ends there
        "frames 1\n"
        "expect field @TapCounter locked == 1\n");
    EXPECT_EQ(o.status, kPassed) << o.err;
    EXPECT_EQ(o.err, "");
}

// The centre of Locked is (500, 150), which Lock covers. A missing object or one without a Button
// fails the expectation even when the script expects `false`, so a mistyped path cannot pass as
// "not clickable".
TEST(RunnerPointer, ExpectClickableSaysWhatAPressAtTheCentreReaches) {
    struct Case {
        const char* script;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"expect clickable Canvas/Open true\nexpect clickable Canvas/Locked false\n", kPassed, ""},
        {"expect clickable Canvas/Locked true\n", kExpectationFailed,
         "t.scn:1: expected Canvas/Locked clickable true, got false: a press at its centre lands on Canvas/Lock\n"},
        {"expect clickable Canvas/Open false\n", kExpectationFailed,
         "t.scn:1: expected Canvas/Open clickable false, got true\n"},
        {"set Canvas/Open Button.interactable false\nexpect clickable Canvas/Open true\n", kExpectationFailed,
         "t.scn:2: expected Canvas/Open clickable true, got false: it is not interactable\n"},
        {"expect clickable Canvas/Gone false\n", kExpectationFailed,
         "t.scn:1: expected Canvas/Gone clickable false, got no such object: Canvas has no child \"Gone\"\n"},
        {"expect clickable Counter false\n", kExpectationFailed,
         "t.scn:1: expected Counter clickable false, got no Button on Counter\n"},
    };
    for (const Case& c : cases) {
        Outcome o = play(c.script);
        EXPECT_EQ(o.status, c.status) << c.script << o.err;
        EXPECT_EQ(o.err, c.message) << c.script;
    }
}

// The parser itself refuses these, before a world exists. The accepted ranges exclude the far
// edge: x = 1279.5 and y = 719 pass, while x = 1280 or y = 720 throws.
TEST(RunnerPointer, ATapOffTheScreenIsAScriptError) {
    for (const char* line : {"tap -1 10", "tap 10 720", "tap 1280 0", "tap x 10", "tap 10"}) {
        EXPECT_THROW(parseScript(std::string(line) + "\n", "t.scn"), ScriptError) << line;
    }
    EXPECT_NO_THROW(parseScript("tap 0 0\ntap 1279.5 719\n", "t.scn"));
}

}  // namespace
}  // namespace pw::runner
