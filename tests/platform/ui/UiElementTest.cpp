/*
 * Checks the values and rectangles of single UI elements without drawing them or pressing
 * anything. Images and scrollbars must keep their values in the range 0 to 1, whether set by a
 * method or loaded from content. Rectangles are worked out from anchors, position, size and pivot
 * against the parent, or against the 1280 x 720 screen for a root. The last test checks that the
 * component types can be found and created by name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "TestNames.h"
#include "platform/core/World.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/UiPrinters.h"

namespace pw {
namespace {

TEST(Image, FillSaturatesToTheUnitRange) {
    World w;
    auto& image = w.createObject("NosBar").addComponent<Image>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each pair is an input and the value to be kept. NaN needs its own case because every
    // ordering comparison with it is false, so a clamp may let it through; here it must become 0.
    const std::pair<float, float> cases[] = {{-0.5f, 0}, {0.3f, 0.3f}, {1, 1}, {10.0f, 1}, {nan, 0}};
    for (auto [in, out] : cases) {
        image.setFillAmount(in);
        EXPECT_FLOAT_EQ(image.fill(), out) << in;
        EXPECT_FLOAT_EQ(image.fillAmount, out) << in;
    }
    // A value written directly still reads saturated.
    image.fillAmount = 7.5f;
    EXPECT_FLOAT_EQ(image.fill(), 1);
}

TEST(Image, LoadedFillOutsideTheRangeIsClampedWhenTheObjectWakes) {
    World w;
    // The object is created without being woken, so the field can be set to a bad value first, as
    // loading does. activateTree then wakes it, and the stored field itself is clamped from 3 to
    // 1.
    GameObject& o = w.createUnbuilt("Gauge");
    auto& image = o.addComponent<Image>();
    image.fillAmount = 3;
    w.activateTree(o);
    EXPECT_FLOAT_EQ(image.fillAmount, 1);
}

TEST(Scrollbar, ValueAndHandleSizeStayOnTheTrack) {
    World w;
    auto& bar = w.createObject("Bar").addComponent<Scrollbar>();
    bar.setSize(0.05f);
    EXPECT_FLOAT_EQ(bar.size, 0.05f);
    bar.setSize(2);
    EXPECT_FLOAT_EQ(bar.size, 1);
    bar.setValue(-1);
    EXPECT_FLOAT_EQ(bar.value, 0);
}

struct RectCase {
    // Anchors are fractions of the parent's rectangle, and size is added to the span between them.
    // It is therefore the full size when the anchors meet and may be negative when they are apart.
    Vec2 anchorMin, anchorMax, position, size, pivot;
    Rect expected;
};

void PrintTo(const RectCase& c, std::ostream* os) {
    *os << "anchors (" << c.anchorMin.x << ", " << c.anchorMin.y << ") - (" << c.anchorMax.x << ", " << c.anchorMax.y
        << ")";
}

class RectTransformCases : public ::testing::TestWithParam<RectCase> {};

TEST_P(RectTransformCases, ResolvesOnTheReferenceScreen) {
    const RectCase c = GetParam();
    World w;
    auto& rt = w.createObject("Panel").addComponent<RectTransform>();
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.position = c.position;
    rt.size = c.size;
    rt.pivot = c.pivot;
    EXPECT_EQ(rt.screenRect(), c.expected);
}

// In the centred case the anchor is (640, 360); taking off half the size, (100, 50), gives (540,
// 310). In the stretched case the anchors span 1280 x 180 from y 540, and a size of -40 makes the
// width 1240, split evenly by the middle pivot to start at x 20.
INSTANTIATE_TEST_SUITE_P(
    Anchors, RectTransformCases,
    ::testing::Values(
        // centred, fixed size
        RectCase{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {0.5f, 0.5f}, Rect{540, 310, 200, 100}},
        // top-left corner, pivot top-left, moved in by 10
        RectCase{{0, 0}, {0, 0}, {10, 20}, {100, 50}, {0, 0}, Rect{10, 20, 100, 50}},
        // bottom-right corner, pivot bottom-right
        RectCase{{1, 1}, {1, 1}, {0, 0}, {100, 50}, {1, 1}, Rect{1180, 670, 100, 50}},
        // stretched over the bottom quarter, inset 20 px on each side
        RectCase{{0, 0.75f}, {1, 1}, {0, 0}, {-40, 0}, {0.5f, 0.5f}, Rect{20, 540, 1240, 180}}),
    test::PrintedName{});

TEST(RectTransform, ChildAnchorsToItsParentsRectangle) {
    World w;
    GameObject& panel = w.createObject("Panel");
    auto& prt = panel.addComponent<RectTransform>();
    prt.anchorMin = prt.anchorMax = {0, 0};
    prt.pivot = {0, 0};
    prt.position = {100, 100};
    prt.size = {400, 200};
    GameObject& holder = w.createObject("Holder", &panel);  // no rectangle: passes the parent's through
    GameObject& label = w.createObject("Label", &holder);
    auto& lrt = label.addComponent<RectTransform>();
    lrt.anchorMin = {0, 0};
    // The label spans the full width and the upper half of the panel, 400 x 100. Its direct parent
    // has no rectangle, so this holds only if the lookup goes on to the panel.
    lrt.anchorMax = {1, 0.5f};
    lrt.size = {0, 0};
    EXPECT_EQ(lrt.screenRect(), (Rect{100, 100, 400, 100}));
    EXPECT_EQ(RectTransform::screenRectOf(holder), (Rect{100, 100, 400, 200}));
}

TEST(UiRegistry, ComponentsAreRegisteredUnderTheirContentNames) {
    for (const char* name : {"Text", "Image", "Button", "Slider", "Scrollbar", "RectTransform", "Renderer",
                             "AudioSource", "AudioListener"}) {
        const TypeInfo* t = Registry::instance().find(name);
        ASSERT_NE(t, nullptr) << name;
        ASSERT_TRUE(t->create) << name;
        // The round trip matters: an object made by a type's factory must be traced back to that
        // same entry, not to a base type or another name.
        EXPECT_EQ(Registry::instance().typeOf(*t->create()), t) << name;
    }
    const TypeInfo* renderer = Registry::instance().find("Renderer");
    const FieldInfo* shape = renderer->field("shape");
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(shape->enumInfo(), nullptr);
    // The enum name used in content must give the same number as the C++ constant.
    EXPECT_EQ(shape->enumInfo()->valueOf("Cylinder"), static_cast<int>(PrimitiveShape::Cylinder));
    const FieldInfo* onClick = Registry::instance().find("Button")->field("onClick");
    ASSERT_NE(onClick, nullptr);
    EXPECT_EQ(onClick->kind, FieldKind::Bindings);
}

}  // namespace
}  // namespace pw
