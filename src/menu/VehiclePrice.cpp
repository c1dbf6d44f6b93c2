/*
 * Turns a digits-only text into a 32-bit amount, or nullopt if it is refused.
 */
#include "menu/VehiclePrice.h"

#include <charconv>
#include <limits>

namespace pw {

std::optional<int32_t> VehiclePrice::parse(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // This has to run before from_chars, which accepts a leading minus and would read "-5" as -5.
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // For example, "2147483648" passes the digit check but is one past the int32_t maximum.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;  // too big
    return value;
}

}  // namespace pw
