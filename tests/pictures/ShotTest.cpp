// `parkway shot` pictures of the menu and of levels, checked by regions and colours: the sky,
// the ground and the vehicle where the camera puts them, the HUD texts, the lock overlay.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "pictures/Picture.h"

extern char** environ;

namespace pw::test {
namespace {

namespace fs = std::filesystem;

bool nearWhite(const Rgb& c) { return c.r > 200 && c.g > 200 && c.b > 200; }

struct Shot {
    std::string name;
    std::string script;
    std::function<void(const Picture&)> check;
    std::vector<std::string> flags = {};
};
void PrintTo(const Shot& s, std::ostream* os) { *os << s.name; }

// Sky above, ground below, the vehicle in the middle standing out from what is either side of
// it, and the dashboard's read-outs at the bottom, right of the middle.
void checkDriving(const Picture& p) {
    const Rgb sky = p.mean({660, 5, 380, 30});
    EXPECT_GT(sky.b, sky.r + 30) << "the top of the picture is sky";
    EXPECT_GE(sky.b, sky.g);
    const Rgb ground = p.mean({300, 330, 150, 120});
    EXPECT_GT(distance(ground, sky), 60) << "the ground below is not sky";
    // Row by row down the middle: the vehicle's colour against the ground a little to each side.
    int standsOut = 0, rows = 0;
    for (int y = 330; y < 500; y += 2, ++rows) {
        const Rgb c = p.at(640, y);
        standsOut += distance(c, p.at(570, y)) > 25 && distance(c, p.at(710, y)) > 25;
    }
    EXPECT_GT(standsOut, rows / 2) << "the vehicle stands in the middle of the picture";
    EXPECT_GT(p.share({680, 580, 200, 90}, nearWhite), 0.005) << "the dashboard's texts show";
}

const std::string kMenu = "start 0\nseconds 5.2\nclick Canvas/DailyReward/Close\nframes 2\n";

const std::vector<Shot> kShots = {
    {"Menu", kMenu,
     [](const Picture& p) {
         const Rgb background = p.mean({20, 200, 150, 300});
         EXPECT_LT(luminance(background), 80) << "the menu's dark backdrop";
         EXPECT_GT(background.b, background.r);
         EXPECT_GT(p.share({500, 60, 280, 80}, nearWhite), 0.03) << "the title text";
         const Rgb play = p.mean({530, 190, 220, 40});
         EXPECT_GT(play.b, 150) << "the blue Play button";
     }},
    {"LockedLevelInTheMenu",
     "prefs LevelsClearedAmature 1\n" + kMenu +
         "click Canvas/PlayScreen/Play\nframes 1\nclick Canvas/ModeScreen/Career\nframes 2\n",
     [](const Picture& p) {
         // The tops of the first two tiles of the level grid, clear of their numbers.
         const Rgb open = p.mean({150, 188, 80, 25});
         const Rgb locked = p.mean({280, 188, 80, 25});
         EXPECT_GT(open.b, 150) << "level 1 is open and bright";
         EXPECT_GT(luminance(open), luminance(locked) + 40) << "a lock overlay darkens level 2";
     }},
    {"Level1", "start 1\nseconds 1\nclick Level/Canvas/ObjectiveDialogue/ContinueButton\nframes 2\n"
               "click Level/Canvas/ControlDialogue/ButtonsButton\nseconds 2\n",
     checkDriving},
    {"Level2", "start 2\nseconds 1\nclick Level/Canvas/ControlDialogue/ButtonsButton\nseconds 2\n", checkDriving},
    {"DebugPanelOverALevel", "start 2\nseconds 1\n",
     [](const Picture& p) {
         const Rgb title = p.mean({20, 14, 400, 10});
         EXPECT_GT(title.b, title.r + 30) << "the debug panel's title bar, top left";
         EXPECT_GT(p.share({15, 30, 440, 250}, nearWhite), 0.005) << "its lines of text";
         // The level goes on beside it.
         const Rgb sky = p.mean({700, 5, 300, 30});
         EXPECT_GT(sky.b, sky.r + 30);
     },
     {"--debug-panel"}},
};

class ShotPictures : public ::testing::TestWithParam<Shot> {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("parkway-shot-" + std::to_string(getpid()) + "-" + GetParam().name);
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    int shoot(const std::string& script, const fs::path& out, const std::vector<std::string>& flags) {
        const fs::path file = dir / "shot.scn";
        std::ofstream(file) << script;
        std::vector<std::string> args{PARKWAY_BINARY, "shot", file.string(), "--out", out.string(), "--content",
                                      PARKWAY_CONTENT_DIR};
        args.insert(args.end(), flags.begin(), flags.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawn(&pid, PARKWAY_BINARY, nullptr, nullptr, argv.data(), environ) != 0) return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path dir;
};

TEST_P(ShotPictures, ShowsWhatTheScriptLeftOnScreen) {
    const fs::path png = dir / "shot.png";
    ASSERT_EQ(shoot(GetParam().script, png, GetParam().flags), 0);
    const Picture p = Picture::load(png);
    ASSERT_FALSE(p.empty()) << "no PNG at " << png;
    ASSERT_EQ(p.width(), 1280);
    ASSERT_EQ(p.height(), 720);
    GetParam().check(p);
}

INSTANTIATE_TEST_SUITE_P(Scenes, ShotPictures, ::testing::ValuesIn(kShots),
                         [](const ::testing::TestParamInfo<Shot>& info) { return info.param.name; });

}  // namespace
}  // namespace pw::test
