#pragma once
// Where a simulated ad is in its life, and how an ad on screen ends.
#include <optional>
#include <string_view>

namespace pw {

// Created -> Loading -> Loaded -> Shown -> Closed, or Failed when loading or showing fails.
// A loaded ad whose network loses its fill goes back to Loading until the fill returns.
enum class AdState { Created, Loading, Loaded, Shown, Closed, Failed };

// Completed: watched to the end (a rewarded ad pays). Skipped: closed early. Failed: the
// network could not play it.
enum class AdOutcome { Completed, Skipped, Failed };

const char* adStateName(AdState state);
const char* adOutcomeName(AdOutcome outcome);
std::optional<AdOutcome> adOutcomeFromName(std::string_view name);  // "completed", "skipped", "failed"

}  // namespace pw
