#pragma once
// Quit, open an address, take a screenshot. Headless runs record the requests; the desktop
// client plugs in the platform's link opener and a real screen capture.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/WorldSystem.h"

namespace pw {

// A world system with no frame hooks: the host installs the one it runs with.
class AppServices : public WorldSystem {
public:
    void quit();
    bool quitRequested() const { return quit_; }

    // Handed to the platform's link opener; never to a shell. An empty address, or one with
    // control characters, is refused with a warning. Headless: recorded and logged.
    bool openURL(const std::string& address);
    const std::vector<std::string>& openedURLs() const { return opened_; }
    // The desktop client's link opener; returns whether it opened the address.
    using URLOpener = std::function<bool(const std::string&)>;
    void setURLOpener(URLOpener opener) { opener_ = std::move(opener); }

    // file is a plain file name, written into the user's data folder at scale x the screen
    // resolution. Anything else (a path, "..", control characters, a scale outside 1 ... 8)
    // is refused with an error and nothing is recorded. Returns false when refused, or when a
    // writer is installed and could not write the file (the request is still recorded).
    struct Screenshot {
        std::string file;            // as asked for
        std::filesystem::path path;  // where it goes
        int scale = 1;
        bool written = false;  // a writer produced the file
    };
    static constexpr int kMaxScale = 8;
    bool captureScreenshot(const std::string& file, int scale = 1);
    const std::vector<Screenshot>& screenshots() const { return screenshots_; }

    // Writes the image for a request; none by default, so headless runs record only.
    using ScreenshotWriter = std::function<bool(const std::filesystem::path&, int scale)>;
    void setScreenshotWriter(ScreenshotWriter writer) { writer_ = std::move(writer); }
    // A writer of a tiny placeholder picture (binary PPM) for headless runs that want a file.
    static ScreenshotWriter placeholderWriter();

    // $XDG_DATA_HOME/parkway or ~/.local/share/parkway unless set (tests set a temp folder).
    void setDataFolder(std::filesystem::path folder) { dataFolder_ = std::move(folder); }
    std::optional<std::filesystem::path> dataFolder() const;

    // Why a screenshot name is refused; nullopt for a plain file name.
    static std::optional<std::string> screenshotNameProblem(std::string_view file);

private:
    bool quit_ = false;
    std::vector<std::string> opened_;
    URLOpener opener_;
    std::vector<Screenshot> screenshots_;
    ScreenshotWriter writer_;
    std::optional<std::filesystem::path> dataFolder_;
};

}  // namespace pw
