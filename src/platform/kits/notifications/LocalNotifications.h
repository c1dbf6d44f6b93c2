#pragma once
// The platform's local notification service, one per world (instance(world)). Headless runs
// keep the schedule as a record; a phone build hands it to the system, where it outlives the
// app. Sending an id that is already scheduled replaces its schedule.
#include <cstdint>
#include <map>
#include <vector>

#include "platform/core/World.h"
#include "platform/kits/notifications/RepeatingNotification.h"

namespace pw {

class LocalNotifications : public WorldSystem {
public:
    explicit LocalNotifications(World& /*world*/) {}
    static LocalNotifications& instance(World& world) { return world.system<LocalNotifications>(); }

    // Refused with an error, and nothing scheduled, for a negative delay or a repeat interval
    // below one second (the system would fire it without pause).
    bool sendRepeatingNotification(const RepeatingNotification& notification);
    void cancel(int32_t id) { scheduled_.erase(id); }

    const std::map<int32_t, RepeatingNotification>& scheduled() const { return scheduled_; }
    const std::vector<RepeatingNotification>& sent() const { return sent_; }  // every accepted send

    // Seconds after the send at which the first `count` notifications come.
    static std::vector<int64_t> fireTimes(const RepeatingNotification& notification, int count);

private:
    std::map<int32_t, RepeatingNotification> scheduled_;
    std::vector<RepeatingNotification> sent_;
};

}  // namespace pw
