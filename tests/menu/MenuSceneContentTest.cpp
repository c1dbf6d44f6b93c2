// The shipped menu scene: every screen and list the menu relies on is wired, and the build
// list holds every scene the menu and the level controllers can ask for.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "menu/BuildIndex.h"
#include "menu/MainMenuScript.h"
#include "menu/PrefKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace pw {
namespace {

// Loads the real content from a folder fixed at build time, so these tests fail when the scene
// data and the code drift apart. The world is declared before the reference to its scene manager
// because members are initialized in that order.
class MenuSceneContentTest : public ::testing::Test {
protected:
    MenuSceneContentTest() : scenes(w.system<SceneManager>()) { scenes.setContentRoot(PARKWAY_CONTENT_DIR); }
    MainMenuScript& loadMenu() {
        const auto op = scenes.loadSceneNow(BuildIndex::kMenu);
        // The message is evaluated just when the check fails, so the error is dereferenced only if
        // there is one. GoogleTest's fatal checks need a void function, hence EXPECT in this
        // helper.
        EXPECT_FALSE(op->error()) << *op->error();
        MainMenuScript* menu = w.findObjectOfType<MainMenuScript>();
        EXPECT_NE(menu, nullptr);
        return *menu;
    }
    World w;
    SceneManager& scenes;
};

TEST_F(MenuSceneContentTest, MenuLoadsWithoutContentErrors) {
    // Capture begins before the load, so it sees errors from reading the scene as well as those
    // from the first frame.
    LogCapture log;
    loadMenu();
    w.step(1.0f / 60);
    for (const LogLine& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(MenuSceneContentTest, EveryScreenListAndTextIsWired) {
    MainMenuScript& m = loadMenu();
    // The list holds addresses of the handles, and the check below asks whether each handle points
    // to an object.
    for (const Weak<GameObject>* screen :
         {&m.playScreenCanvas, &m.settingsScreenCanvas, &m.ModeSelectionCanvas, &m.levelScreenCanvas,
          &m.TimeTrailLevels, &m.vehicleSelectionCanvas, &m.loadingScrenCanvas, &m.adCashCanvas, &m.privacypanel,
          &m.rewardcanvas, &m.proModeActivate, &m.freeRoamActivate, &m.buyButton, &m.displayMessageText, &m.text1,
          &m.text2, &m.text3, &m.text4})
        EXPECT_TRUE(*screen);
    EXPECT_TRUE(m.musicSource && m.clickSource && m.click && m.bgMusic);
    EXPECT_TRUE(m.cashText && m.levelNumberText && m.vehicleNameText && m.vehiclePricePlaceHolder && m.cashPlaceHolder);
    EXPECT_EQ(m.soundOnOff.size(), 2u);
    EXPECT_EQ(m.musicOnOff.size(), 2u);
    // A zero wait would make its hint vanish at once.
    for (float wait : {m.wait1, m.wait2, m.wait3, m.wait4}) EXPECT_GT(wait, 0.0f);

    // 24 career levels on two pages, each with its lock and highlight.
    ASSERT_EQ(m.levelObjects.size(), static_cast<size_t>(PrefKeys::kCareerLevelCap));
    // The highlight list must be as long as the lock list, one entry per level.
    ASSERT_EQ(m.selectedTextures.size(), m.levelObjects.size());
    ASSERT_EQ(m.levelSeletionPanels.size(), 2u);
    ASSERT_EQ(m.levelSelectionImages.size(), 3u);
    // Collects the distinct pages that hold at least one lock. A size of 2 means neither page is
    // empty; it does not check how the levels are split between them.
    std::set<const GameObject*> pages;
    for (const auto& lock : m.levelObjects) {
        ASSERT_TRUE(lock);
        for (const auto& page : m.levelSeletionPanels)
            if (lock->isDescendantOf(*page)) pages.insert(page.get());
    }
    EXPECT_EQ(pages.size(), 2u);

    // Eight vehicles, the first one free, every price a decimal integer.
    ASSERT_EQ(m.vehicles.size(), 8u);
    // These lists run parallel to the vehicles, so a missing entry would leave a vehicle without
    // its name, figures or price.
    for (const auto* list : {&m.vehicleNames, &m.topSpeed, &m.acceleration, &m.handling, &m.vehiclePrices})
        EXPECT_EQ(list->size(), m.vehicles.size());
    EXPECT_EQ(m.priceOf(0), 0);
    // A price that can't be read becomes 0 here and fails the check, just like a vehicle that is
    // free by mistake.
    for (int32_t k = 1; k < 8; ++k) EXPECT_GT(m.priceOf(k).value_or(0), 0) << k;

    // Seven lock panels, each telling what releases its vehicle, each a button.
    const Weak<GameObject>* panels[] = {&m.panel1, &m.panel2, &m.panel3, &m.panel4, &m.panel5, &m.panel6, &m.panel7};
    const std::string* messages[] = {&m.txtpanel1, &m.txtpanel2, &m.txtpanel3, &m.txtpanel4,
                                     &m.txtpanel5, &m.txtpanel6, &m.txtpanel7};
    for (int p = 0; p < 7; ++p) {
        // Must stop the test when unset, since the next line goes through the handle.
        ASSERT_TRUE(*panels[p]) << p + 1;
        EXPECT_NE((*panels[p])->getComponent<Button>(), nullptr) << p + 1;
        EXPECT_FALSE(messages[p]->empty()) << p + 1;
    }
    EXPECT_FALSE(m.lessCashMessage.empty());
    EXPECT_FALSE(m.selectVehicleMessage.empty());
}

TEST_F(MenuSceneContentTest, BuildListHoldsEverySceneTheGameCanAskFor) {
    for (int32_t index = 0; index <= 25; ++index) EXPECT_TRUE(scenes.hasBuildIndex(index)) << index;
    EXPECT_TRUE(scenes.hasBuildIndex(BuildIndex::kFreeRoam));
    EXPECT_TRUE(scenes.hasBuildIndex(BuildIndex::kProMode));
    // Being listed is not enough, so each scene from 1 to 25 is really loaded. It must bring an
    // object tagged GameController.
    for (int32_t index = 1; index <= 25; ++index) {
        const auto op = scenes.loadSceneNow(index);
        ASSERT_FALSE(op->error()) << index << ": " << *op->error();
        EXPECT_NE(w.findWithTag("GameController"), nullptr) << "scene " << index << " has no level controller";
    }
}

}  // namespace
}  // namespace pw

namespace pw {
namespace {

// The same price rule is applied while a scene is being built: bad text is refused at load time,
// with the exact place in the file, instead of surfacing later in the menu.
TEST(MenuPriceContent, APriceThatIsNotADecimalIntegerFailsTheLoad) {
    struct Case {
        const char* price;
        bool loads;
    } cases[] = {{"2500", true}, {"0", true}, {"25a", false}, {"-100", false}, {"1.5", false}, {"", false},
                 {"99999999999", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        // A fresh world for each case, so the check for no roots can't be upset by an earlier
        // load.
        World w;
        SceneManager& scenes = w.system<SceneManager>();
        scenes.setContentRoot(PARKWAY_CONTENT_DIR);
        // The price is pasted between two raw literals as the second list entry. For "25a" the
        // list reads ["0", "25a"], and the valid first entry shows that the error names the right
        // index.
        const std::string text = std::string(R"({"objects": [{"name": "Menu", "components": [{"type": "MainMenuScript",
            "fields": {"vehiclePrices": ["0", ")") + c.price + R"("]}}]}]})";
        try {
            scenes.buildSceneNow(text, "scenes/menu.json", 0);
            // Reached only if nothing was thrown, so a bad price that loads quietly fails here.
            EXPECT_TRUE(c.loads);
        } catch (const SceneLoadError& e) {
            EXPECT_FALSE(c.loads);
            // Positions count from zero, so the trailing 1 is the pasted price.
            EXPECT_EQ(e.jsonPath(), "/objects/0/components/0/fields/vehiclePrices/1");
            EXPECT_NE(e.detail().find("expected a price"), std::string::npos) << e.detail();
            // A refused scene leaves no half-built objects behind.
            EXPECT_TRUE(w.roots().empty());
        }
    }
}

}  // namespace
}  // namespace pw
