#include "platform/kits/rewards/DailyRewardCalendar.h"

#include <chrono>

#include "platform/prefs/PrefStore.h"

namespace pw {

namespace {
int32_t systemToday() {
    using namespace std::chrono;
    return static_cast<int32_t>(floor<days>(system_clock::now()).time_since_epoch().count());
}
}  // namespace

DailyRewardCalendar::DailyRewardCalendar(World& world) : world_(world), clock_(systemToday) {}

DailyReward DailyRewardCalendar::getReward(int32_t day) const {
    if (day < 1 || day > days()) return {};
    return rewards_[static_cast<size_t>(day - 1)];
}

bool DailyRewardCalendar::canClaim() const {
    if (rewards_.empty()) return false;
    const PrefStore& prefs = world_.prefs();
    // A clock set back does not open a second claim for a day already claimed.
    return !prefs.hasKey(kLastClaimDateKey) || today() > prefs.getInt(kLastClaimDateKey);
}

int32_t DailyRewardCalendar::nextDay() const {
    if (rewards_.empty()) return 0;
    const int32_t claims = world_.prefs().getInt(kClaimsKey);
    return (claims < 0 ? 0 : claims % days()) + 1;
}

std::optional<int32_t> DailyRewardCalendar::claim() {
    if (!canClaim()) return std::nullopt;
    const int32_t day = nextDay();
    PrefStore& prefs = world_.prefs();
    prefs.setInt(kClaimsKey, day);  // claims so far, folded into the calendar's length
    prefs.setInt(kLastClaimDateKey, today());
    onClaimPrize.emit(day);
    return day;
}

}  // namespace pw
