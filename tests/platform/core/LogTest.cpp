/*
 * Checks that a sink is handed lines of three levels with the context object's name, while a
 * capture open meanwhile collects the same lines.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace pw {
namespace {

TEST(Log, SinksSeeEveryLevelWithContext) {
    World w;
    GameObject& o = w.createObject("Lamp");
    std::vector<std::string> seen;
    const int id = Log::addSink([&](const LogLine& l) { seen.push_back(Log::prefix(l.level) + l.text + "@" + l.context); });
    {
        LogCapture capture;
        Log::info("a");
        Log::warning("b", &o);
        Log::error("c");
        EXPECT_TRUE(capture.contains("b"));
        EXPECT_FALSE(capture.contains("d"));
        EXPECT_EQ(capture.lines().size(), 3u);
    }
    // Removed before the last line is logged, so "after" must be missing below.
    Log::removeSink(id);
    Log::info("after");
    EXPECT_EQ(seen, (std::vector<std::string>{"log: a@", "warning: b@Lamp", "error: c@"}));
}

}  // namespace
}  // namespace pw
