#pragma once
// The immediate-mode UI pass: OnGUI calls record what they draw, frame by frame, so tests
// and a window can read it. The world clears the record before OnGUI each frame.
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace pw {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

class GuiPass {
public:
    void beginFrame(float screenWidth, float screenHeight);
    float screenWidth() const { return width_; }
    float screenHeight() const { return height_; }

private:
    float width_ = 1280, height_ = 720;
};

}  // namespace pw
