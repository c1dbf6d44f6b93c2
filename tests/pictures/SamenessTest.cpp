// Every level should look like itself at first sight: the first driving frames of two levels,
// with the HUD moved off the picture, must differ by more than a small whole-picture distance.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pictures/Picture.h"

extern char** environ;

namespace pw::test {
namespace {

namespace fs = std::filesystem;

// Mean difference per channel (0 to 255) over the whole picture, sampled every other pixel.
double difference(const Picture& a, const Picture& b) {
    double sum = 0;
    int n = 0;
    for (int y = 0; y < a.height(); y += 2)
        for (int x = 0; x < a.width(); x += 2, ++n) {
            const Rgb p = a.at(x, y), q = b.at(x, y);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
    return n ? sum / (3.0 * n) : 0;
}

std::string firstRide(int index, bool truck) {
    std::string s = "prefs SelectedVehicle 0\nstart " + std::to_string(index) + "\nseconds 1\n";
    if (index == 1) s += "click Level/Canvas/ObjectiveDialogue/ContinueButton\nframes 2\n";
    if (truck) s += "call @BackupGameControllerScript skipCutScene\nframes 2\n";
    s += "click Level/Canvas/ControlDialogue/ButtonsButton\nframes 2\n";
    if (truck) s += "click Level/Canvas/DrivingControls/EngineButton\nframes 1\n";
    return s + "drive route\nseconds 2\nset Level/Canvas:RectTransform position 0,3000\nframes 1\n";
}

int shoot(const fs::path& script, const fs::path& out, const std::string& size = "320x180") {
    std::vector<std::string> args{
        PARKWAY_BINARY, "shot", script.string(), "--out", out.string(), "--content", PARKWAY_CONTENT_DIR,
        "--size",       size};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, PARKWAY_BINARY, nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Sameness, NoTwoLevelsLookAlikeAtTheirFirstRide) {
    const fs::path dir = fs::temp_directory_path() / ("parkway-sameness-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<int> levels;
    std::vector<Picture> pictures;
    for (int index = 1; index <= 25; ++index) {
        const bool truck = index == 5 || index == 12 || index == 13;
        const fs::path script = dir / ("level" + std::to_string(index) + ".scn");
        const fs::path png = dir / ("level" + std::to_string(index) + ".png");
        std::ofstream(script) << firstRide(index, truck);
        ASSERT_EQ(shoot(script, png), 0) << "level " << index;
        pictures.push_back(Picture::load(png));
        ASSERT_FALSE(pictures.back().empty()) << "no picture of level " << index;
        levels.push_back(index);
    }
    fs::remove_all(dir);
    // Two levels that set off the same way on the same ground differ by about 2.5 (levels 9 and
    // 20 before they had a heading and a roadside of their own); a level of its own by 5 or more.
    constexpr double kLeast = 5;
    for (size_t i = 0; i < pictures.size(); ++i)
        for (size_t j = i + 1; j < pictures.size(); ++j) {
            const double d = difference(pictures[i], pictures[j]);
            EXPECT_GT(d, kLeast) << "levels " << levels[i] << " and " << levels[j]
                                 << " look nearly the same (difference " << d << ")";
        }
}

// A portrait window shows the 16:9 picture the HUD is laid out on, with dark bars above and
// below it: not sky, not a stretched scene.
TEST(Sameness, APortraitWindowGetsDarkBarsAroundTheLevel) {
    const fs::path dir = fs::temp_directory_path() / ("parkway-portrait-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "portrait.scn") << firstRide(16, false);
    ASSERT_EQ(shoot(dir / "portrait.scn", dir / "portrait.png", "180x320"), 0);
    const Picture p = Picture::load(dir / "portrait.png");
    fs::remove_all(dir);
    ASSERT_EQ(p.width(), 180);
    // The 16:9 frame is 180 x 101, rows 109 to 210.
    const Rgb top = p.mean({0, 0, 180, 100}), bottom = p.mean({0, 220, 180, 100});
    EXPECT_LT(luminance(top), 30) << "the bar above is dark";
    EXPECT_LT(luminance(bottom), 30) << "the bar below is dark";
    const Rgb sky = p.mean({60, 112, 60, 10});
    EXPECT_GT(sky.b, sky.r + 30) << "the level's sky starts at the top of the frame";
}

}  // namespace
}  // namespace pw::test
