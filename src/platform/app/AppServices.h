#pragma once
// Quit, open an address, take a screenshot. Headless runs record the requests.
#include <string>
#include <vector>

namespace pw {

class AppServices {
public:
    void quit();
    bool quitRequested() const { return quit_; }

    // Opened with the platform's link opener; never through a shell. Headless: recorded and logged.
    void openURL(const std::string& address);
    const std::vector<std::string>& openedURLs() const { return opened_; }

    struct Screenshot {
        std::string file;
        int scale = 1;
    };
    void captureScreenshot(const std::string& file, int scale = 1);
    const std::vector<Screenshot>& screenshots() const { return screenshots_; }

private:
    bool quit_ = false;
    std::vector<std::string> opened_;
    std::vector<Screenshot> screenshots_;
};

}  // namespace pw
