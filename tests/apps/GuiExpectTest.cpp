// `expect gui texture`: its forms, and what it finds in the last immediate-mode pass.
#include <gtest/gtest.h>

#include <string>

#include "parkway/GuiExpect.h"
#include "parkway/ScriptParser.h"
#include "platform/core/World.h"
#include "platform/ui/GuiPass.h"

namespace pw::runner {
namespace {

// Parsing turns the text of an expectation into a GuiExpect with a name and perhaps a rectangle,
// and checkGui compares one with what the world's GuiPass has drawn. An empty result means that
// the expectation holds. Otherwise the result is the message that tells what was found instead.
TEST(GuiExpectParse, TakesANameAndAnOptionalRectangle) {
    const Script s = parseScript("expect gui texture truck\nexpect gui texture blueBG 0 648 6.4 72\n", "t.scn");
    ASSERT_EQ(s.commands.size(), 2u);
    const auto& plain = std::get<GuiExpect>(s.commands[0].body);
    EXPECT_EQ(plain.texture, "truck");
    EXPECT_FALSE(plain.rect);
    const auto& placed = std::get<GuiExpect>(s.commands[1].body);
    ASSERT_TRUE(placed.rect);
    EXPECT_EQ(*placed.rect, (Rect{0, 648, 6.4f, 72}));

    for (const char* bad : {"expect gui", "expect gui label truck", "expect gui texture", "expect gui texture a 1 2 3",
                            "expect gui texture a 1 2 3 x", "expect gui texture a 1 2 3 nan"}) {
        try {
            parseScript(std::string("frames 1\n") + bad + "\n", "t.scn");
            ADD_FAILURE() << bad << " was accepted";
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.line(), 2) << bad;
        }
    }
}

TEST(GuiExpectCheck, FindsTheTextureWhereItWasDrawn) {
    World world;
    GuiPass& gui = world.gui();
    gui.beginFrame(1280, 720);
    gui.drawTexture({0, 648, 1280, 72}, TextureRef{"blackBG"});
    gui.drawTexture({640, 648, 128, 72}, TextureRef{"truck"});
    EXPECT_FALSE(checkGui(world, {"truck", std::nullopt}));
    // 640.3 against the drawn 640 holds, so a small difference is allowed; 0 against 640 is not.
    EXPECT_FALSE(checkGui(world, {"truck", Rect{640.3f, 648, 128, 72}}));
    const auto moved = checkGui(world, {"truck", Rect{0, 648, 128, 72}});
    ASSERT_TRUE(moved);
    EXPECT_NE(moved->find("got it at 640,648 128x72"), std::string::npos) << *moved;
    const auto missing = checkGui(world, {"blueBG", std::nullopt});
    ASSERT_TRUE(missing);
    EXPECT_NE(missing->find("no such texture"), std::string::npos) << *missing;
}

}  // namespace
}  // namespace pw::runner
