#pragma once
// A screen rectangle in pixels: origin at the top left, y grows downwards.
namespace pw {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
    bool contains(float px, float py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

}  // namespace pw
