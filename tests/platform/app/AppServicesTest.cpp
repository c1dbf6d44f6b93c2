/*
 * Checks the requests a game makes of its host: saving a screenshot, opening an address and
 * quitting. Each test builds its own AppServices, installs a writer or opener callback where the
 * outcome depends on one, then reads back the recorded shots or addresses and, for refusals, the
 * captured log. Tests that may touch the disk work under a TempFolder, whose path is chosen but
 * not created, so a test can also tell whether the service made the folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/app/AppServices.h"
#include "platform/core/Log.h"

namespace pw {
namespace {

namespace fs = std::filesystem;

class TempFolder {
public:
    // The process id keeps parallel runs apart and the test name keeps tests within one run apart.
    TempFolder() {
        path_ = fs::temp_directory_path() / ("parkway-app-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears leftovers from an earlier run that had the same process id. This overload throws
        // on failure, so a test does not go on with stale files in place.
        fs::remove_all(path_);
    }
    ~TempFolder() {
        // With an error code the removal cannot throw, and an exception leaving a destructor would
        // end the whole test program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

TEST(AppServicesScreenshot, RefusesAnythingButAPlainFileName) {
    // The explicit length 7 keeps the zero byte inside the name; built from the bare literal, the
    // string would stop after "a". Both kinds of slash are refused, whatever the platform uses as
    // its separator.
    const std::string bad[] = {"",
                               "../escape.png",
                               "..",
                               ".",
                               "shots/a.png",
                               "/etc/passwd",
                               "a\\b.png",
                               "..hidden",
                               std::string("a\0b.png", 7),
                               "line\nbreak.png",
                               "tab\t.png",
                               std::string(256, 'x')};
    TempFolder dir;
    AppServices app;
    app.setDataFolder(dir.path());
    // With a working writer in place, a name that slipped through would leave a real file, which
    // gives the check on the folder below its meaning.
    app.setScreenshotWriter(AppServices::placeholderWriter());
    for (const std::string& name : bad) {
        // A fresh capture for each name, so the count of one line belongs to this refusal alone.
        LogCapture log;
        EXPECT_FALSE(app.captureScreenshot(name, 4)) << name;
        ASSERT_EQ(log.lines().size(), 1u) << name;
        EXPECT_EQ(log.lines()[0].level, LogLevel::Error) << name;
    }
    // A refused request leaves no record, unlike a failed write, which is recorded with written
    // set to false.
    EXPECT_TRUE(app.screenshots().empty());
    EXPECT_FALSE(fs::exists(dir.path()));  // nothing was created either
}

TEST(AppServicesScreenshot, RefusesAScaleOutsideTheRange) {
    AppServices app;
    app.setDataFolder("/nonexistent/parkway");
    // Values just outside both ends: 0 and -1 below, one past kMaxScale above.
    for (int scale : {0, -1, AppServices::kMaxScale + 1}) {
        LogCapture log;
        EXPECT_FALSE(app.captureScreenshot("shot.png", scale)) << scale;
        EXPECT_EQ(log.lines().size(), 1u);
    }
    EXPECT_TRUE(app.screenshots().empty());
}

TEST(AppServicesScreenshot, HeadlessRecordsTheResolvedPathWithoutWriting) {
    TempFolder dir;
    AppServices app;
    app.setDataFolder(dir.path());
    // With no writer set the call still succeeds; only the written flag tells that no picture
    // exists. The space in the name is accepted.
    ASSERT_TRUE(app.captureScreenshot("Screenshot 1.png", 4));
    ASSERT_EQ(app.screenshots().size(), 1u);
    const auto& shot = app.screenshots()[0];
    EXPECT_EQ(shot.file, "Screenshot 1.png");
    EXPECT_EQ(shot.path, dir.path() / "Screenshot 1.png");
    EXPECT_EQ(shot.scale, 4);
    EXPECT_FALSE(shot.written);
    EXPECT_FALSE(fs::exists(shot.path));
}

TEST(AppServicesScreenshot, PlaceholderWriterCreatesTheFolderAndAPicture) {
    TempFolder dir;
    AppServices app;
    app.setDataFolder(dir.path() / "nested");
    app.setScreenshotWriter(AppServices::placeholderWriter());
    ASSERT_TRUE(app.captureScreenshot("shot.ppm", 2));
    const fs::path file = dir.path() / "nested" / "shot.ppm";
    ASSERT_TRUE(app.screenshots().at(0).written);
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Scale 2 gives a 2 by 2 binary PPM. The header is 3 + 4 + 4 = 11 bytes, and the pixels are 2
    // * 2 * 3 = 12 bytes.
    EXPECT_EQ(bytes.substr(0, 11), "P6\n2 2\n255\n");
    EXPECT_EQ(bytes.size(), 11u + 12u);
    // No companion under the .part name may stay behind once the picture is complete.
    EXPECT_FALSE(fs::exists(dir.path() / "nested" / "shot.ppm.part"));
}

TEST(AppServicesScreenshot, AFailedWriteIsReportedNotHidden) {
    TempFolder dir;
    AppServices app;
    app.setDataFolder(dir.path());
    app.setScreenshotWriter([](const fs::path&, int) { return false; });
    LogCapture log;
    EXPECT_FALSE(app.captureScreenshot("shot.png", 1));
    ASSERT_EQ(app.screenshots().size(), 1u);
    EXPECT_FALSE(app.screenshots()[0].written);
    bool sawError = false;
    // Looks for an error among all lines, so further messages at other levels do not matter.
    for (const auto& l : log.lines()) sawError |= l.level == LogLevel::Error;
    EXPECT_TRUE(sawError);
}

TEST(AppServicesScreenshot, DefaultFolderIsTheUsersParkwayDataFolder) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the pointer from getenv. Afterwards old only
    // tells whether to restore the variable or remove it.
    const std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", "/tmp/xdg-test-data", 1);
    AppServices app;
    EXPECT_EQ(app.dataFolder(), fs::path("/tmp/xdg-test-data/parkway"));
    if (old)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

TEST(AppServicesOpenURL, RecordsGoodAddressesAndRefusesEmptyOrControlCharacters) {
    AppServices app;
    std::vector<std::string> handed;
    app.setURLOpener([&](const std::string& a) {
        handed.push_back(a);
        return true;
    });
    LogCapture log;
    EXPECT_TRUE(app.openURL("market://details?id=com.example.parkway"));
    EXPECT_FALSE(app.openURL(""));
    EXPECT_FALSE(app.openURL("https://example.com/\n--rm"));
    // Length 11 counts the 9 characters up to "a", the zero byte and "b", so the control character
    // really reaches openURL.
    EXPECT_FALSE(app.openURL(std::string("https://a\0b", 11)));
    EXPECT_EQ(app.openedURLs(), std::vector<std::string>{"market://details?id=com.example.parkway"});
    // The opener saw just the accepted address; the refused ones were stopped before it.
    EXPECT_EQ(handed, app.openedURLs());
    // Four calls give four lines in call order: one Info for the accepted address, then a Warning
    // for each refusal.
    ASSERT_EQ(log.lines().size(), 4u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Info);
    for (size_t i = 1; i < 4; ++i) EXPECT_EQ(log.lines()[i].level, LogLevel::Warning);
}

TEST(AppServicesOpenURL, AnOpenerThatFailsIsReported) {
    AppServices app;
    app.setURLOpener([](const std::string&) { return false; });
    EXPECT_FALSE(app.openURL("https://example.com"));
}

TEST(AppServicesQuit, QuitIsRecorded) {
    AppServices app;
    EXPECT_FALSE(app.quitRequested());
    app.quit();
    EXPECT_TRUE(app.quitRequested());
}

}  // namespace
}  // namespace pw
