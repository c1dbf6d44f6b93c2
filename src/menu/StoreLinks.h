#pragma once
// Addresses of the app store pages the menu opens. Identifiers come from scene settings and
// are pasted into an address, so only plain identifiers are accepted: anything that could
// change the address (separators, spaces, quotes) is refused.
#include <optional>
#include <string>
#include <string_view>

namespace pw {

class StoreLinks {
public:
    static constexpr std::string_view kAppPagePrefix = "market://details?id=";
    static constexpr std::string_view kDeveloperPagePrefix = "market://dev?id=";

    // Letters, digits, '.', '_' and '-', not empty.
    static bool isPlainIdentifier(std::string_view id);
    // This app's page for its store identifier (e.g. "com.maker.game"); none for a bad id.
    static std::optional<std::string> appPage(std::string_view bundleID);
    // The maker's page for its developer account id; none for a bad id.
    static std::optional<std::string> developerPage(std::string_view developerAccountID);
};

}  // namespace pw
