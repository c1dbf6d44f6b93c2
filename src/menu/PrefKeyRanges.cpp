// The values each key's rules allow, given to the store so that a value edited into the file
// (Pause_Ad_Count at -9e18, Cash at 2^31 - 1) reads as the nearest allowed one instead of
// overflowing the game's sums. Only keys with a fixed set of values or arithmetic on them.
#include <limits>

#include "menu/PrefKeys.h"
#include "platform/prefs/PrefStore.h"

namespace pw {
namespace {

// Money grows by 5000 a clear: a billion leaves room for hundreds of thousands more.
constexpr int32_t kMaxMoney = 1'000'000'000;
// Build indices and vehicle indices stay well below this.
constexpr int32_t kMaxIndex = 99;

[[maybe_unused]] const bool registered = [] {
    auto range = [](std::string_view key, int32_t min, int32_t max) {
        PrefStore::setValueRange(std::string(key), min, max);
    };
    range(PrefKeys::kCash, 0, kMaxMoney);
    range(PrefKeys::kScore, 0, kMaxMoney);
    range(PrefKeys::kLevelsClearedAmature, 0, kMaxIndex);
    range(PrefKeys::kLevelsClearedPro, 0, kMaxIndex);
    range(PrefKeys::kLoadLevel, 0, kMaxIndex);
    range(PrefKeys::kSelectedVehicle, 0, kMaxIndex);
    range(PrefKeys::kMode, 0, 1);
    range(PrefKeys::kPauseAdCount, 0, 1);
    range(PrefKeys::kBannerAd, 0, 2);
    for (std::string_view flag :
         {PrefKeys::kMenuAd, PrefKeys::kLevelClearAd, PrefKeys::kGameOverAd, PrefKeys::kPauseAd, PrefKeys::kRewardAd,
          PrefKeys::kRewardVideoFinished, PrefKeys::kFirstRunComplete, PrefKeys::kMusic, PrefKeys::kSound})
        range(flag, 0, 1);
    return true;
}();

}  // namespace
}  // namespace pw
