/*
 * Checks the immediate-mode GUI pass: what a frame records, and how queued presses reach buttons
 * that exist just while they are drawn. A component draws the same four items in OnGUI on each
 * world step, and the tests read them back from the last frame. A press is queued by label or
 * texture name before the step, and the matching button call returns true. The last test drives a
 * pass by hand without a world.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/GuiPass.h"
#include "platform/ui/UiPrinters.h"

namespace pw {
namespace {

// Draws a small overlay the way the game's OnGUI code does.
class Overlay : public Component {
public:
    int presses = 0;
    void OnGUI() override {
        GuiPass& gui = world()->gui();
        const float h = gui.screenHeight();
        gui.label({10, 10, 200, 30}, "Score 120", GuiStyle{24});
        // Colour and depth are state that holds for the calls after them. The label above is
        // therefore still drawn in the default colour, and this black applies to the bar button.
        gui.setColor({0, 0, 0, 1});
        if (gui.button({800, h - 385, 150, 10}, "")) ++presses;
        gui.setColor({0, 0, 0, 0.5f});
        // Set after the bar and before the texture, so the fade and the pause icon get depth -1000
        // while the bar stays at 0.
        gui.setDepth(-1000);
        gui.drawTexture({0, 0, gui.screenWidth(), h}, TextureRef{"fade"});
        if (gui.button({0, 0, 64, 64}, TextureRef{"pauseIcon"})) ++presses;
    }
};

class GuiPassTest : public ::testing::Test {
protected:
    GuiPassTest() : overlay(w.createObject("Hud").addComponent<Overlay>()) {}
    World w;
    Overlay& overlay;
};

TEST_F(GuiPassTest, RecordsTheFrameWithColourDepthAndScreenSize) {
    w.step(1.0f / 60);
    const GuiFrame& f = w.gui().lastFrame();
    EXPECT_EQ(f.width, 1280);
    EXPECT_EQ(f.height, 720);
    ASSERT_EQ(f.items.size(), 4u);

    const GuiItem* label = f.find(GuiKind::Label, "Score 120");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->color, Color{});
    EXPECT_EQ(label->fontSize, 24);

    ASSERT_EQ(f.buttons().size(), 2u);
    const GuiItem& bar = *f.buttons()[0];
    // The height is 720, so h - 385 gives 335.
    EXPECT_EQ(bar.rect, (Rect{800, 335, 150, 10}));
    EXPECT_EQ(bar.color, (Color{0, 0, 0, 1}));
    EXPECT_EQ(bar.depth, 0);
    EXPECT_FALSE(bar.pressed);

    const GuiItem* fade = f.find(GuiKind::Texture, "fade");
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->rect, (Rect{0, 0, 1280, 720}));
    EXPECT_EQ(fade->color.a, 0.5f);
    EXPECT_EQ(fade->depth, -1000);
    // Drawn last: lower depth is in front.
    EXPECT_EQ(f.drawOrder().back()->depth, -1000);
}

TEST_F(GuiPassTest, EachFrameStartsWhiteAtDepthZeroWithAFreshRecord) {
    w.step(1.0f / 60);
    const uint64_t first = w.gui().lastFrame().pass;
    w.step(1.0f / 60);
    const GuiFrame& f = w.gui().lastFrame();
    EXPECT_EQ(f.pass, first + 1);
    EXPECT_EQ(f.items.size(), 4u);
    // The previous frame ended with half-transparent black at depth -1000. The first item would
    // carry both over if the state were not reset.
    EXPECT_EQ(f.items[0].color, Color{});
    EXPECT_EQ(f.items[0].depth, 0);
}

TEST_F(GuiPassTest, AQueuedPressFiresOnceOnTheMatchingButton) {
    w.gui().pressGuiButton("pauseIcon");
    w.step(1.0f / 60);
    EXPECT_EQ(overlay.presses, 1);
    const GuiItem* icon = w.gui().lastFrame().find(GuiKind::Button, "pauseIcon");
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->pressed);
    // The bar was drawn in the same pass but has another label, so it does not take the press.
    EXPECT_FALSE(w.gui().lastFrame().buttons()[0]->pressed);
    w.step(1.0f / 60);
    EXPECT_EQ(overlay.presses, 1);
    EXPECT_EQ(w.gui().pendingPresses(), 0u);
}

TEST_F(GuiPassTest, APressForAButtonThatIsNotDrawnIsDroppedAfterOnePass) {
    w.gui().pressGuiButton("Resume");
    w.step(1.0f / 60);
    EXPECT_EQ(w.gui().pendingPresses(), 1u);  // it had this pass to meet its button
    LogCapture log;
    // The press has already had one pass without a match. This second pass drops it, records its
    // name in the frame and logs one warning.
    w.step(1.0f / 60);
    EXPECT_EQ(w.gui().pendingPresses(), 0u);
    EXPECT_EQ(w.gui().lastFrame().droppedPresses, std::vector<std::string>{"Resume"});
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(overlay.presses, 0);
}

TEST(GuiPass, ButtonsWithTheSameLabelTakeOnePressEach) {
    GuiPass gui;
    gui.pressGuiButton("OK");
    // The press is queued before the pass begins, and the first button with that label uses it up.
    // The second finds none left.
    gui.beginFrame(1280, 720);
    EXPECT_TRUE(gui.button({0, 0, 10, 10}, "OK"));
    EXPECT_FALSE(gui.button({0, 20, 10, 10}, "OK"));
    EXPECT_FALSE(gui.button({0, 40, 10, 10}, "ok"));
}

}  // namespace
}  // namespace pw
