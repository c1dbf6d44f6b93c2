#include <cstdio>

#include "platform/core/World.h"

int main() {
    pw::World world;
    for (int i = 0; i < 60; ++i) world.step(1.0f / 60.0f);
    std::printf("parkway: ran %llu frames\n", static_cast<unsigned long long>(world.frameCount()));
    return 0;
}
