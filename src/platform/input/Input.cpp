/*
 * Translates between key names and Key values, and turns input fed between frames into the state a
 * frame reads. The setters change the raw side, and latch copies that side to the one getKey,
 * getAxis and tilt read. A value set after latch is therefore not seen until the next latch.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

namespace pw {
namespace {
// The position of a name is its Key value, so the order must follow the enum; the assert compares
// just the counts.
constexpr const char* kNames[] = {"Escape",    "W",      "A",     "S",         "D",         "LeftShift",
                                  "F",         "C",      "Space", "R",         "H",         "L",
                                  "Return",    "UpArrow", "DownArrow", "LeftArrow", "RightArrow"};
static_assert(std::size(kNames) == static_cast<size_t>(Key::Count));
}  // namespace

std::optional<Key> keyFromName(std::string_view name) {
    for (size_t i = 0; i < std::size(kNames); ++i)
        if (name == kNames[i]) return static_cast<Key>(i);
    // The platform's back key is Escape.
    if (name == "Back") return Key::Escape;
    return std::nullopt;
}

const char* keyName(Key key) { return kNames[static_cast<size_t>(key)]; }

void Input::latch() {
    // Has to run before now_ is overwritten, because getKeyDown and getKeyUp compare the two.
    before_ = now_;
    now_ = raw_;
    axes_ = rawAxes_;
    std::map<std::string, float, std::less<>> shared;
    for (const auto& [key, value] : shares_) shared[key.first] += value;
    for (const auto& [name, sum] : shared) {
        // An axis the driver never set starts at 0. A driver value of 0.5 with one share of 1 sums
        // to 1.5 and reads 1.
        float& axis = axes_[name];
        axis = std::clamp(axis + sum, -1.0f, 1.0f);
    }
    tilt_ = rawTilt_;
}

void Input::setAxisShare(std::string_view name, uint64_t owner, float value) {
    // A NaN would pass through both the sum and the clamp in latch.
    if (!std::isfinite(value)) value = 0;
    shares_[{std::string(name), owner}] = value;
}

void Input::clearAxisShares(uint64_t owner) {
    std::erase_if(shares_, [owner](const auto& entry) { return entry.first.second == owner; });
}

void Input::setTilt(float tilt) { rawTilt_ = std::isfinite(tilt) ? std::clamp(tilt, -1.0f, 1.0f) : 0.0f; }

float Input::getAxis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

}  // namespace pw
