/*
 * These tests send repeating notifications to a world's service and check what it keeps. An
 * accepted one enters the schedule under its id and is also added to the record of sends, while a
 * refused one leaves the schedule alone and logs the reason. Fire times are worked out by a static
 * function that needs no world.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/kits/notifications/LocalNotifications.h"

namespace pw {
namespace {

// The interval is whatever the caller passes, not necessarily a day.
RepeatingNotification daily(int32_t id, int32_t delay, int32_t repeat) {
    RepeatingNotification n;
    n.id = id;
    n.delaySeconds = delay;
    n.repeatSeconds = repeat;
    n.title = "title";
    return n;
}

TEST(RewardsKitNotifications, SameIdReplacesTheScheduleAndEverySendIsRecorded) {
    World w;
    LocalNotifications& service = LocalNotifications::instance(w);
    ASSERT_TRUE(service.sendRepeatingNotification(daily(1, 3600, 86400)));
    ASSERT_TRUE(service.sendRepeatingNotification(daily(1, 60, 120)));
    // A delay of 0 and a repeat of 1 are the smallest values accepted. Ids 1, 1 and 2 leave two
    // schedules but three recorded sends.
    ASSERT_TRUE(service.sendRepeatingNotification(daily(2, 0, 1)));
    EXPECT_EQ(service.scheduled().size(), 2u);
    EXPECT_EQ(service.scheduled().at(1), daily(1, 60, 120));
    EXPECT_EQ(service.sent().size(), 3u);
    service.cancel(2);
    EXPECT_EQ(service.scheduled().count(2), 0u);
}

TEST(RewardsKitNotifications, RefusesSchedulesTheSystemCouldNotKeep) {
    World w;
    LogCapture log;
    LocalNotifications& service = LocalNotifications::instance(w);
    EXPECT_FALSE(service.sendRepeatingNotification(daily(1, -1, 60)));
    EXPECT_FALSE(service.sendRepeatingNotification(daily(1, 10, 0)));
    EXPECT_TRUE(service.scheduled().empty());
    EXPECT_TRUE(log.contains("Local notification 1: the first delay is -1 s; it must be 0 or more"));
    EXPECT_TRUE(log.contains("Local notification 1: the repeat interval is 0 s; it must be 1 or more"));
}

TEST(RewardsKitNotifications, FireTimesComeAfterTheDelayThenEveryInterval) {
    // The first time is the delay itself, and each later one adds the interval: 3600, 3600 + 86400
    // = 90000, then 176400.
    EXPECT_EQ(LocalNotifications::fireTimes(daily(1, 3600, 86400), 3), (std::vector<int64_t>{3600, 90000, 176400}));
    // Far repetitions do not wrap round.
    EXPECT_EQ(LocalNotifications::fireTimes(daily(1, 2147483647, 2147483647), 2).back(), int64_t{4294967294});
}

}  // namespace
}  // namespace pw
