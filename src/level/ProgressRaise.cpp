#include "level/ProgressRaise.h"

#include "menu/PrefKeys.h"
#include "platform/prefs/PrefStore.h"

namespace pw {

void ProgressRaise::raise(PrefStore& prefs, std::string_view key, int32_t buildIndex, std::optional<int32_t> cap) {
    // A second clear of the same attempt (a level with two destinations) keeps the first value.
    if (!raised_ || key_ != key) {
        key_ = key;
        before_ = prefs.hasKey(key) ? std::optional<int32_t>(prefs.getInt(key)) : std::nullopt;
    }
    raised_ = true;
    PrefKeys::raiseLevelProgress(prefs, key, buildIndex, cap);
}

void ProgressRaise::undo(PrefStore& prefs) {
    if (!raised_) return;
    raised_ = false;
    if (before_)
        prefs.setInt(key_, *before_);
    else
        prefs.deleteKey(key_);
}

}  // namespace pw
