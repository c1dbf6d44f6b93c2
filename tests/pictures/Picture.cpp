/*
 * Decodes an image file into tightly packed RGB bytes and reads colours back from them. A failed
 * load leaves the pixels empty, and at and mean need a loaded picture, so test empty before
 * sampling. mean reads through at, so a region running past the picture counts its edge pixels
 * again.
 */
#include "pictures/Picture.h"

#include <stb_image.h>

#include <algorithm>
#include <cstdlib>

namespace pw::test {

Picture Picture::load(const std::filesystem::path& file) {
    Picture p;
    int channels = 0;
    // The last argument asks for three channels whatever the file holds, which the stride of 3
    // relies on.
    unsigned char* data = stbi_load(file.c_str(), &p.width_, &p.height_, &channels, 3);
    if (!data) return p;
    p.pixels_.assign(data, data + static_cast<size_t>(p.width_) * static_cast<size_t>(p.height_) * 3);
    stbi_image_free(data);
    return p;
}

Rgb Picture::at(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 3;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
}

Rgb Picture::mean(const Region& r) const {
    long sr = 0, sg = 0, sb = 0, n = 0;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x, ++n) {
            const Rgb c = at(x, y);
            sr += c.r;
            sg += c.g;
            sb += c.b;
        }
    if (n == 0) return {};
    return {static_cast<int>(sr / n), static_cast<int>(sg / n), static_cast<int>(sb / n)};
}

int distance(const Rgb& a, const Rgb& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

int luminance(const Rgb& c) { return (c.r * 299 + c.g * 587 + c.b * 114) / 1000; }

}  // namespace pw::test
