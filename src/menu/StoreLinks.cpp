/*
 * Builds market page addresses: each builder checks the identifier first, then appends it to a
 * fixed prefix, or returns nullopt.
 */
#include "menu/StoreLinks.h"

#include <algorithm>

namespace pw {

bool StoreLinks::isPlainIdentifier(std::string_view id) {
    // The empty test is needed because all_of is true for an empty range. Explicit ASCII ranges
    // keep the result independent of the locale.
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
               c == '-';
    });
}

std::optional<std::string> StoreLinks::appPage(std::string_view bundleID) {
    if (!isPlainIdentifier(bundleID)) return std::nullopt;
    return std::string(kAppPagePrefix) + std::string(bundleID);
}

std::optional<std::string> StoreLinks::developerPage(std::string_view developerAccountID) {
    if (!isPlainIdentifier(developerAccountID)) return std::nullopt;
    return std::string(kDeveloperPagePrefix) + std::string(developerAccountID);
}

}  // namespace pw
