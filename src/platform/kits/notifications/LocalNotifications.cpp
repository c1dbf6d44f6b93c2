/*
 * Checks a repeating notification before recording it by id and in a running list, and computes
 * fire times without touching either.
 */
#include "platform/kits/notifications/LocalNotifications.h"

#include <string>

#include "platform/core/Log.h"

namespace pw {

bool LocalNotifications::sendRepeatingNotification(const RepeatingNotification& n) {
    const std::string which = "Local notification " + std::to_string(n.id) + ": ";
    if (n.delaySeconds < 0) {
        Log::error(which + "the first delay is " + std::to_string(n.delaySeconds) + " s; it must be 0 or more");
        return false;
    }
    if (n.repeatSeconds < 1) {
        Log::error(which + "the repeat interval is " + std::to_string(n.repeatSeconds) + " s; it must be 1 or more");
        return false;
    }
    scheduled_[n.id] = n;
    // A resend replaces the entry above but adds another here; cancel() leaves this list alone.
    sent_.push_back(n);
    return true;
}

std::vector<int64_t> LocalNotifications::fireTimes(const RepeatingNotification& n, int count) {
    std::vector<int64_t> out;
    // Widened to 64 bits before multiplying, so long intervals cannot overflow.
    for (int i = 0; i < count; ++i) out.push_back(int64_t{n.delaySeconds} + int64_t{i} * int64_t{n.repeatSeconds});
    return out;
}

}  // namespace pw
