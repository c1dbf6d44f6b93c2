/*
 * Checks that one step of an empty world counts one frame.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"

TEST(World, StepsFrames) {
    pw::World w;
    w.step(0.1f);
    EXPECT_EQ(w.frameCount(), 1u);
}
