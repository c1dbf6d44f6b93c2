/*
 * Gives ad states and outcomes their names, and finds an outcome by comparing against those same
 * names, so both directions share one spelling.
 */
#include "platform/kits/ads/AdLifecycle.h"

namespace pw {

const char* adStateName(AdState state) {
    switch (state) {
        case AdState::Created:
            return "created";
        case AdState::Loading:
            return "loading";
        case AdState::Loaded:
            return "loaded";
        case AdState::Shown:
            return "shown";
        case AdState::Closed:
            return "closed";
        case AdState::Failed:
            return "failed";
    }
    // Reached when the value is outside the enum, such as a cast integer.
    return "?";
}

const char* adOutcomeName(AdOutcome outcome) {
    switch (outcome) {
        case AdOutcome::Completed:
            return "completed";
        case AdOutcome::Skipped:
            return "skipped";
        case AdOutcome::Failed:
            return "failed";
    }
    return "?";
}

std::optional<AdOutcome> adOutcomeFromName(std::string_view name) {
    // A new outcome must be added to this list too, or its name is not found. The match is exact:
    // "Completed" gives nullopt.
    for (AdOutcome o : {AdOutcome::Completed, AdOutcome::Skipped, AdOutcome::Failed})
        if (name == adOutcomeName(o)) return o;
    return std::nullopt;
}

}  // namespace pw
