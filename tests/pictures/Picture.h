#pragma once
// A PNG read back for checks by region and colour, tolerant of the rasteriser.
#include <filesystem>
#include <string>
#include <vector>

namespace pw::test {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

struct Region {
    int x, y, width, height;  // in 1280 x 720 picture pixels
};

class Picture {
public:
    static Picture load(const std::filesystem::path& file);  // empty when unreadable
    bool empty() const { return pixels_.empty(); }
    int width() const { return width_; }
    int height() const { return height_; }
    Rgb at(int x, int y) const;
    Rgb mean(const Region& r) const;
    // Share of the region's pixels that pass the test.
    template <class Pred>
    double share(const Region& r, Pred&& pred) const {
        int n = 0, hit = 0;
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x, ++n) hit += pred(at(x, y)) ? 1 : 0;
        return n ? static_cast<double>(hit) / n : 0;
    }

private:
    int width_ = 0, height_ = 0;
    std::vector<unsigned char> pixels_;
};

int distance(const Rgb& a, const Rgb& b);  // largest channel difference
int luminance(const Rgb& c);

}  // namespace pw::test
