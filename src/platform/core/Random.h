#pragma once
// The world's one seeded random source: runs repeat exactly for the same seed.
#include <cstdint>
#include <random>

namespace pw {

class Random {
public:
    explicit Random(uint32_t seed = 1) : engine_(seed) {}
    void seed(uint32_t s) { engine_.seed(s); }
    // [min, max] for floats; [min, max) for ints (max <= min gives min).
    float range(float min, float max) {
        return min + (max - min) * std::uniform_real_distribution<float>(0.0f, 1.0f)(engine_);
    }
    int range(int min, int max) {
        if (max <= min) return min;
        return std::uniform_int_distribution<int>(min, max - 1)(engine_);
    }
    float value() { return range(0.0f, 1.0f); }

private:
    std::mt19937 engine_;
};

}  // namespace pw
