#pragma once
// What loadSceneAsync hands back: the game polls isDone() once a frame.
#include <optional>
#include <string>

namespace pw {

class LoadOperation {
public:
    // Done once the switch happened, or once the load failed (then error() says why and the
    // old scene is still running).
    bool isDone() const { return done_; }
    // 0 until the switch, 1 after it. Headless runs switch at the start of the next frame.
    float progress() const { return progress_; }
    int buildIndex() const { return buildIndex_; }
    const std::optional<std::string>& error() const { return error_; }

private:
    friend class SceneManager;
    bool done_ = false;
    float progress_ = 0.0f;
    int buildIndex_ = -1;
    std::optional<std::string> error_;
};

}  // namespace pw
