/*
 * Checks that pressing a button or moving a slider queues its bindings, and that they run by
 * operation name in a later world step and not inside the call. The handler components register
 * their operations, so a binding needs just a weak target, a name and an optional int. The tests
 * share a fixture with one world, one recording handler and one button: they fill a binding list,
 * press, step the world and compare the recorded calls. Bad names, wrong arguments and targets
 * that have gone must not stop the remaining bindings.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "TestNames.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

namespace pw {
namespace {

// A handler the bindings call; it writes down every call.
class UiBindingTarget : public Component {
public:
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping"); }
    // The argument goes into the text, so one comparison of the list checks the order of calls and
    // their values together.
    void Code(int32_t code) { calls.push_back("Code " + std::to_string(code)); }
};

PW_REGISTER(UiBindingTarget) {
    t.op("Ping", &UiBindingTarget::Ping).op("Code", &UiBindingTarget::Code);
}

// Presses the button from its own Update in the first frame.
class PressesInUpdate : public Component {
public:
    Button* button = nullptr;
    void Update() override {
        // The counter limits this to one press, in the first Update that has a button; further
        // frames add nothing to the calls under test.
        if (button && frames++ == 0) button->click();
    }
    int frames = 0;
};

// Removes another component when called.
class UiBindingRemover : public Component {
public:
    Component* victim = nullptr;
    // Removes the victim while the button is still working through its list, which is the case the
    // later-target test needs.
    void Remove() { world()->destroy(*victim); }
};

PW_REGISTER(UiBindingRemover) {
    t.op("Remove", &UiBindingRemover::Remove);
}

// Leaving out arg makes a binding without an argument, which is not the same as passing 0. The
// target is held weakly, so a binding does not keep its component alive.
ButtonBinding binding(UiBindingTarget& t, std::string op, std::optional<int32_t> arg = std::nullopt) {
    return ButtonBinding{Weak<Component>(&t), std::move(op), arg};
}

class ButtonTest : public ::testing::Test {
protected:
    // The world must be declared before the two references, because both are initialised from
    // objects created in it.
    ButtonTest()
        : target(w.createObject("Handler").addComponent<UiBindingTarget>()),
          button(w.createObject("PlayButton").addComponent<Button>()) {}
    World w;
    UiBindingTarget& target;
    Button& button;
};

TEST_F(ButtonTest, BindingsRunInOrderInTheNextFrameWithTheirArgument) {
    button.onClick = {binding(target, "Ping"), binding(target, "Code", 7), binding(target, "Code", -2)};
    w.step(0.1f);
    ASSERT_TRUE(button.click());
    // The press is accepted but nothing has run yet; the calls appear after the next step.
    EXPECT_TRUE(target.calls.empty());
    w.step(0.1f);
    EXPECT_EQ(target.calls, (std::vector<std::string>{"Ping", "Code 7", "Code -2"}));
    w.step(0.1f);
    EXPECT_EQ(target.calls.size(), 3u);  // once per press
}

TEST_F(ButtonTest, APressInsideAFrameRunsInTheFollowingFrameNotTheSame) {
    button.onClick = {binding(target, "Ping")};
    // The press happens during the first step, inside Update. The list must still be empty when
    // that step ends and filled after the second.
    w.createObject("Finger").addComponent<PressesInUpdate>().button = &button;
    w.step(0.1f);
    EXPECT_TRUE(target.calls.empty());
    w.step(0.1f);
    EXPECT_EQ(target.calls, std::vector<std::string>{"Ping"});
}

TEST_F(ButtonTest, PressesWorkWhileTheGameIsPaused) {
    // The pause dialog's resume button has to work at time scale 0.
    button.onClick = {binding(target, "Code", 2)};
    w.setTimeScale(0);
    w.step(0.1f);
    button.click();
    w.step(0.1f);
    EXPECT_EQ(target.calls, std::vector<std::string>{"Code 2"});
}

// One binding that cannot be called: the operation name, the argument given with it and the full
// text expected in the log.
struct BadBinding {
    const char* operation;
    std::optional<int32_t> argument;
    const char* message;
};

void PrintTo(const BadBinding& b, std::ostream* os) {
    *os << b.operation << (b.argument ? " with argument" : " without argument");
}

class ButtonBadBinding : public ButtonTest, public ::testing::WithParamInterface<BadBinding> {};

TEST_P(ButtonBadBinding, LogsAnErrorNamingButtonAndOperationAndRunsTheRest) {
    const BadBinding c = GetParam();
    button.onClick = {binding(target, c.operation, c.argument), binding(target, "Ping")};
    button.click();
    // The capture starts after the press, so the single line it holds was logged by the step that
    // runs the bindings.
    LogCapture log;
    w.step(0.1f);
    EXPECT_EQ(target.calls, std::vector<std::string>{"Ping"});
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_EQ(log.lines()[0].text, c.message);
    EXPECT_EQ(log.lines()[0].context, "PlayButton");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonBadBinding,
    ::testing::Values(
        BadBinding{"Pong", std::nullopt, "\"PlayButton\" onClick: UiBindingTarget has no operation \"Pong\""},
        BadBinding{"Code", std::nullopt,
                   "\"PlayButton\" onClick: operation \"Code\" of UiBindingTarget needs an int argument"},
        BadBinding{"Ping", 3, "\"PlayButton\" onClick: operation \"Ping\" of UiBindingTarget takes no argument"}),
    test::PrintedName{});

TEST_F(ButtonTest, RemovedTargetIsSkippedQuietly) {
    auto& other = w.createObject("Gone").addComponent<UiBindingTarget>();
    // The list mixes a target about to be destroyed, a live one and a binding with no target at
    // all. Just the live one is called, and neither of the others logs a line.
    button.onClick = {binding(other, "Ping"), binding(target, "Ping"), ButtonBinding{}};
    w.destroy(other.gameObject());
    w.step(0.1f);
    button.click();
    LogCapture log;
    w.step(0.1f);
    EXPECT_EQ(target.calls, std::vector<std::string>{"Ping"});
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ButtonTest, ABindingThatRemovesALaterTargetStopsThatCall) {
    auto& victim = w.createObject("Victim").addComponent<UiBindingTarget>();
    auto& remover = w.createObject("Remover").addComponent<UiBindingRemover>();
    // The remover stands before the victim in the list, so the victim is still alive when the
    // press is made and is destroyed between two calls of the same run.
    remover.victim = &victim;
    button.onClick = {ButtonBinding{Weak<Component>(&remover), "Remove", {}}, binding(victim, "Ping"),
                      binding(target, "Ping")};
    button.click();
    // Look at the victim just before the end of the frame frees it.
    class Witness : public Component {
    public:
        Weak<UiBindingTarget> watched;
        // Starts at a number the test cannot reach by calls. If the victim were already freed in
        // LateUpdate, seen would stay 99 and the check for 0 would fail, so 0 proves that it was
        // there and was not called.
        size_t seen = 99;
        void LateUpdate() override {
            if (watched) seen = watched->calls.size();
        }
    };
    auto& witness = w.createObject("Witness").addComponent<Witness>();
    witness.watched = &victim;
    w.step(0.1f);
    EXPECT_EQ(witness.seen, 0u);
    EXPECT_EQ(target.calls, std::vector<std::string>{"Ping"});
}

TEST_F(ButtonTest, NoPressWhenNotInteractableOrHidden) {
    button.onClick = {binding(target, "Ping")};
    button.interactable = false;
    EXPECT_FALSE(button.click());
    button.interactable = true;
    // interactable is set back to true first, so the refusal that follows can come from the
    // inactive object alone.
    button.gameObject().setActive(false);
    EXPECT_FALSE(button.click());
    w.step(0.1f);
    EXPECT_TRUE(target.calls.empty());
}

TEST_F(ButtonTest, PointerDownAndUpRunTheirOwnLists) {
    button.onPointerDown = {binding(target, "Code", 1)};
    button.onPointerUp = {binding(target, "Code", 0)};
    button.pointerDown();
    w.step(0.1f);
    button.pointerUp();
    w.step(0.1f);
    EXPECT_EQ(target.calls, (std::vector<std::string>{"Code 1", "Code 0"}));
}

TEST_F(ButtonTest, SliderClampsAndReportsChangesNextFrame) {
    auto& slider = w.createObject("Volume").addComponent<Slider>();
    slider.minValue = 0;
    slider.maxValue = 10;
    slider.onValueChanged = {binding(target, "Ping")};
    // 25 is above the maximum and is stored as 10. The return value tells whether the stored value
    // changed, not whether the request was in range.
    EXPECT_TRUE(slider.setValue(25));
    EXPECT_EQ(slider.value, 10);
    EXPECT_FALSE(slider.setValue(12));  // clamps to the same value: no change
    EXPECT_TRUE(target.calls.empty());
    w.step(0.1f);
    // Two calls to setValue leave one Ping, because the second changed nothing.
    EXPECT_EQ(target.calls, std::vector<std::string>{"Ping"});
    EXPECT_TRUE(slider.setValue(-3));
    EXPECT_EQ(slider.value, 0);
    // In the range 0 to 10, 2.5 lies a quarter of the way along.
    slider.setValue(2.5f);
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.25f);
}

}  // namespace
}  // namespace pw
