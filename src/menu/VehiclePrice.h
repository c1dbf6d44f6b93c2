#pragma once
// Vehicle prices are texts in the menu scene: shown as written, parsed for the purchase.
#include <cstdint>
#include <optional>
#include <string_view>

namespace pw {

class VehiclePrice {
public:
    // A price is plain decimal digits that fit a 32-bit cash value: "0", "2500", "007".
    // Signs, spaces, separators and fractions are refused, so a typo never makes a vehicle
    // free or pays the player for taking it.
    static std::optional<int32_t> parse(std::string_view text);
};

}  // namespace pw
