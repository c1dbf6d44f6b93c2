#include "platform/input/Input.h"

namespace pw {
namespace {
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
    before_ = now_;
    now_ = raw_;
    axes_ = rawAxes_;
}

float Input::getAxis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

}  // namespace pw
