#pragma once
// One day of the daily-reward calendar: how much, and of what.
#include <cstdint>
#include <string>

namespace pw {

struct DailyReward {
    int32_t amount = 0;
    std::string unit;
    bool operator==(const DailyReward&) const = default;
};

}  // namespace pw
