#pragma once
// The level-progress raise of a clear, kept so that a game over arriving under the level-clear
// dialog can take it back: one attempt has one outcome, and a lost one opens no level.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pw {

class PrefStore;

class ProgressRaise {
public:
    // Raises `key` for clearing `buildIndex` (PrefKeys::raiseLevelProgress), remembering the
    // value it had; absent stays absent on undo.
    void raise(PrefStore& prefs, std::string_view key, int32_t buildIndex, std::optional<int32_t> cap);
    // Puts the key back as it was before the raise, once; nothing when there was no raise.
    void undo(PrefStore& prefs);

private:
    std::string key_;
    bool raised_ = false;
    std::optional<int32_t> before_;
};

}  // namespace pw
