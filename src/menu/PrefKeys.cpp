/*
 * Builds the per-vehicle keys and makes the store updates that need more than a plain write:
 * first-run values, level progress and cash. All state stays in the PrefStore passed in.
 */
#include "menu/PrefKeys.h"

#include <algorithm>
#include <limits>

#include "platform/prefs/PrefStore.h"

namespace pw {

std::string PrefKeys::vehicle(int32_t k) {
    return std::string(kVehiclePrefix) + std::to_string(k);
}

void PrefKeys::initialiseFirstRun(PrefStore& prefs) {
    if (prefs.hasKey(kSecondTime)) return;
    prefs.setInt(kSecondTime, 1);
    prefs.setInt(vehicle(0), 1);
    prefs.setInt(kSound, 0);
    prefs.setInt(kMusic, 0);
    // The pro counter goes with the career one: an install that already has progress keeps both.
    if (!prefs.hasKey(kLevelsClearedAmature)) {
        prefs.setInt(kLevelsClearedAmature, kStartingLevelsAmature);
        prefs.setInt(kLevelsClearedPro, kStartingLevelsPro);
    }
    if (!prefs.hasKey(kCash)) prefs.setInt(kCash, kStartingCash);
}

void PrefKeys::raiseLevelProgress(PrefStore& prefs, std::string_view key, int32_t buildIndex,
                                  std::optional<int32_t> cap) {
    const int32_t opened = buildIndex + 1;
    // Build index 6 opens 7: a stored 3 becomes 7, a stored 9 stays. The cap comes last, so 25
    // under a cap of 24 ends as 24.
    if (prefs.getInt(key) <= opened) prefs.setInt(key, opened);
    if (cap && prefs.getInt(key) >= *cap) prefs.setInt(key, *cap);
}

int32_t PrefKeys::addCash(PrefStore& prefs, int32_t amount) {
    // Added in 64 bits, because an int32 sum could overflow before the clamp saw it.
    const int64_t sum = int64_t{prefs.getInt(kCash)} + int64_t{amount};
    const auto cash = static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    prefs.setInt(kCash, cash);
    return cash;
}

}  // namespace pw
