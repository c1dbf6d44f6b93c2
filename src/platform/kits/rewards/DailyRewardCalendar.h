#pragma once
// The daily-reward calendar: one instance per world (instance(world)). The days and their
// rewards come from content (DailyRewardPanel). One claim per calendar day; each claim gives
// the next day of the calendar, 1 ... days(), and starts over after the last. Its claim state
// lives in the preference store under the kit's own keys, so a claim survives a restart.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/World.h"
#include "platform/kits/KitEvent.h"
#include "platform/kits/rewards/DailyReward.h"

namespace pw {

class DailyRewardCalendar : public WorldSystem {
public:
    static constexpr std::string_view kClaimsKey = "DailyRewardCalendar.claims";
    static constexpr std::string_view kLastClaimDateKey = "DailyRewardCalendar.lastClaimDate";

    explicit DailyRewardCalendar(World& world);
    static DailyRewardCalendar& instance(World& world) { return world.system<DailyRewardCalendar>(); }

    void setRewards(std::vector<DailyReward> rewards) { rewards_ = std::move(rewards); }
    const std::vector<DailyReward>& rewards() const { return rewards_; }
    int32_t days() const { return static_cast<int32_t>(rewards_.size()); }

    // Reward of day 1 ... days(); any other day gives amount 0 and no unit.
    DailyReward getReward(int32_t day) const;

    // Raised by claim() with the day claimed, after the claim is stored.
    KitEvent<int32_t> onClaimPrize;

    bool canClaim() const;
    int32_t nextDay() const;  // the day the next claim gives
    // Claims today's reward when it is due; nullopt (and nothing raised) when it is not.
    std::optional<int32_t> claim();

    // Whole days since 1970-01-01 (UTC). The system clock by default; tests and runs that must
    // repeat set their own.
    using Clock = std::function<int32_t()>;
    void setClock(Clock clock) { clock_ = std::move(clock); }
    int32_t today() const { return clock_(); }

private:
    World& world_;
    std::vector<DailyReward> rewards_;
    Clock clock_;
};

}  // namespace pw
