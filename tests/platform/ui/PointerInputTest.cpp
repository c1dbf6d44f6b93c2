// Presses at screen points reach what is drawn on top there, and only Buttons take them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace pw {
namespace {

// Writes down which button's binding ran.
class PointerProbe : public Component {
public:
    std::vector<int32_t> pressed;
    // The code tells the buttons apart, since all of them are bound to this one probe.
    void Press(int32_t code) { pressed.push_back(code); }
};

PW_REGISTER(PointerProbe) {
    t.op("Press", &PointerProbe::Press);
}

class PointerInputTest : public ::testing::Test {
protected:
    // Builds a canvas that fills the screen: its anchors span the parent from 0 to 1, and size 0
    // adds nothing to that span. The world is declared before probe and canvas because both come
    // from it.
    PointerInputTest() : probe(w.createObject("Probe").addComponent<PointerProbe>()), canvas(w.createObject("Canvas")) {
        auto& rt = canvas.addComponent<RectTransform>();
        rt.anchorMin = {0, 0};
        rt.anchorMax = {1, 1};
        rt.size = {0, 0};
    }

    // An element with its top-left corner at (x, y) on the reference screen.
    GameObject& element(const std::string& name, float x, float y, float width, float height,
                        GameObject* parent = nullptr) {
        GameObject& o = w.createObject(name, parent ? parent : &canvas);
        auto& rt = o.addComponent<RectTransform>();
        // Anchors and pivot in the top-left corner make position the plain offset of the element's
        // corner from its parent's corner.
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.pivot = {0, 0};
        if (parent) {
            // The caller gives screen coordinates, but position counts from the parent. A child at
            // (120, 110) inside a parent at (100, 100) gets the position (20, 10). The canvas
            // starts at (0, 0) and needs no correction.
            const Rect p = RectTransform::screenRectOf(*parent);
            x -= p.x;
            y -= p.y;
        }
        rt.position = {x, y};
        rt.size = {width, height};
        return o;
    }
    Button& button(const std::string& name, int32_t code, float x, float y, float width, float height,
                   GameObject* parent = nullptr) {
        GameObject& o = element(name, x, y, width, height, parent);
        o.addComponent<Image>();
        auto& b = o.addComponent<Button>();
        // The tests tell from the code which button ran, so it should be different for each button
        // in a test.
        b.onClick = {ButtonBinding{Weak<Component>(&probe), "Press", code}};
        return b;
    }
    // Taps at the point and lets the bindings run.
    std::vector<int32_t> tapAt(float x, float y) {
        // Clears earlier results first, so the returned list belongs to this tap alone. The step
        // is needed because a tap just queues the bindings.
        probe.pressed.clear();
        PointerInput::tap(w, {x, y});
        w.step(0.1f);
        return probe.pressed;
    }

    World w;
    PointerProbe& probe;
    GameObject& canvas;
};

TEST_F(PointerInputTest, TheElementDrawnLastAtThePointTakesThePress) {
    // First covers x 100 to 300 and y 100 to 200, Second x 200 to 400 and y 150 to 250. They share
    // the area from (200, 150) to (300, 200).
    Button& first = button("First", 1, 100, 100, 200, 100);
    Button& second = button("Second", 2, 200, 150, 200, 100);
    EXPECT_EQ(tapAt(150, 120), std::vector<int32_t>{1});
    EXPECT_EQ(tapAt(250, 175), std::vector<int32_t>{2});  // both hold it; Second is drawn over First
    EXPECT_EQ(tapAt(350, 230), std::vector<int32_t>{2});
    EXPECT_TRUE(tapAt(50, 50).empty());
    EXPECT_EQ(PointerInput::raycast(w, {250, 175}).button, &second);
    // A child is drawn after its parent, a later root after an earlier one.
    Button& child = button("Child", 3, 120, 110, 20, 20, &first.gameObject());
    EXPECT_EQ(tapAt(125, 115), std::vector<int32_t>{3});
    GameObject& later = w.createObject("Popup");
    later.addComponent<Image>();  // no RectTransform: it fills the screen
    EXPECT_EQ(PointerInput::raycast(w, {125, 115}).element, &later);
    // Popup has no button, yet the press does not fall through to Child below it.
    EXPECT_TRUE(tapAt(125, 115).empty());
    // Once inactive, Popup no longer takes part and the same point reaches Child again.
    later.setActive(false);
    EXPECT_EQ(PointerInput::raycast(w, {125, 115}).button, &child);
}

TEST_F(PointerInputTest, ALabelOrIconOnAButtonPassesThePressToIt) {
    Button& play = button("Play", 7, 100, 100, 200, 80);
    GameObject& label = element("Label", 100, 100, 200, 80, &play.gameObject());
    // A text lets presses through unless it is marked as a target. Marking it makes the label the
    // element that is hit, so the press has to climb to the button.
    label.addComponent<Text>().raycastTarget = true;
    GameObject& icon = element("Icon", 110, 110, 30, 30, &label);
    icon.addComponent<Image>();
    // The icon is two levels below the button. The hit reports both ends of the climb: the element
    // on top and the button found above it.
    EXPECT_EQ(PointerInput::raycast(w, {120, 120}).element, &icon);
    EXPECT_EQ(PointerInput::raycast(w, {120, 120}).button, &play);
    EXPECT_EQ(tapAt(120, 120), std::vector<int32_t>{7});
    // This point lies outside the icon, which ends at x 140, so the press climbs from the label
    // instead.
    EXPECT_EQ(tapAt(250, 150), std::vector<int32_t>{7});
}

// What lies over a button, and whether the button still gets the press.
struct CoverCase {
    const char* name;
    // Adds what the case needs to an element that has just a rectangle. The lambdas in the table
    // capture nothing, so they convert to this plain function pointer.
    void (*make)(GameObject& cover);
    bool blocks;
};

void PrintTo(const CoverCase& c, std::ostream* os) {
    *os << c.name;
}

class PointerCover : public PointerInputTest, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(PointerCover, ACoverWithoutAHandlerSwallowsThePress) {
    Button& below = button("Below", 1, 100, 100, 200, 100);
    // The cover is created after the button and beside it under the canvas, so it is drawn on top
    // and a press on it cannot climb to Below.
    GameObject& cover = element("Cover", 100, 100, 200, 100);
    GetParam().make(cover);
    const PointerHit hit = PointerInput::raycast(w, {200, 150});
    if (GetParam().blocks) {
        // A blocking cover may have a button of its own, so the check asks just that the hit is
        // not Below.
        EXPECT_NE(hit.button, &below);
        EXPECT_TRUE(tapAt(200, 150).empty());
    } else {
        EXPECT_EQ(hit.button, &below);
        EXPECT_EQ(tapAt(200, 150), std::vector<int32_t>{1});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PointerCover,
    ::testing::Values(
        CoverCase{"PlainImage", [](GameObject& c) { c.addComponent<Image>(); }, true},
        CoverCase{"LockButtonWithoutBindings", [](GameObject& c) { c.addComponent<Button>(); }, true},
        CoverCase{"ButtonNotInteractable",
                  [](GameObject& c) {
                      c.addComponent<Image>();
                      // A button that refuses presses still stops them; the press must not pass to
                      // the button underneath.
                      c.addComponent<Button>().interactable = false;
                  },
                  true},
        CoverCase{"TextMarkedAsTarget", [](GameObject& c) { c.addComponent<Text>().raycastTarget = true; }, true},
        CoverCase{"PlainText", [](GameObject& c) { c.addComponent<Text>(); }, false},
        CoverCase{"ImageNotATarget", [](GameObject& c) { c.addComponent<Image>().raycastTarget = false; }, false},
        CoverCase{"DisabledImage", [](GameObject& c) { c.addComponent<Image>().setEnabled(false); }, false},
        CoverCase{"InactiveImage",
                  [](GameObject& c) {
                      c.addComponent<Image>();
                      c.setActive(false);
                  },
                  false},
        CoverCase{"ScaledToNothing",
                  [](GameObject& c) {
                      c.addComponent<Image>();
                      // A scale of 0 in x and y leaves no area that could be hit, although the
                      // object stays active.
                      c.transform().setLocalScale({0, 0, 1});
                  },
                  false}),
    [](const ::testing::TestParamInfo<CoverCase>& info) { return std::string(info.param.name); });

TEST_F(PointerInputTest, AnElementIsHitWhereItIsDrawnScaledAndTurnedAboutItsPivot) {
    // A bar 200 x 20 around its centre (300, 300).
    GameObject& bar = element("Bar", 200, 290, 200, 20);
    // The helper put the pivot in the top-left corner. Moving it to the middle means position must
    // name the centre too, and the bar still covers x 200 to 400 and y 290 to 310.
    bar.getComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    bar.getComponent<RectTransform>()->position = {300, 300};
    bar.addComponent<Image>();
    EXPECT_TRUE(PointerInput::elementContains(bar, {390, 300}));
    EXPECT_FALSE(PointerInput::elementContains(bar, {300, 380}));
    // After the quarter turn the bar covers x 290 to 310 and y 200 to 400, so the two test points
    // swap their results.
    bar.transform().setLocalEulerAngles({0, 0, 90});  // now upright
    EXPECT_FALSE(PointerInput::elementContains(bar, {390, 300}));
    EXPECT_TRUE(PointerInput::elementContains(bar, {300, 380}));
    bar.transform().setLocalEulerAngles({0, 0, 0});
    // The width shrinks about the pivot to x 250 to 350: 340 is still inside and 360 is not.
    bar.transform().setLocalScale({0.5f, 1, 1});  // 100 wide
    EXPECT_TRUE(PointerInput::elementContains(bar, {340, 300}));
    EXPECT_FALSE(PointerInput::elementContains(bar, {360, 300}));
    // Scaling about a pivot in the middle leaves the centre where it was.
    EXPECT_EQ(PointerInput::centreOf(bar), Vec2(300, 300));
}

}  // namespace
}  // namespace pw
