#pragma once
// Scenario commands for the simulated ad networks (docs/scenario-format.md):
//   ad ready NETWORK.FORMAT true|false
//   ad finish completed|skipped|failed
//   expect ad shown NETWORK.FORMAT N
//   expect ad loaded NETWORK.FORMAT true|false
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "platform/kits/ads/AdFormat.h"
#include "platform/kits/ads/AdLifecycle.h"

namespace pw {
class World;
}

namespace pw::runner {

namespace cmd {
struct AdReady {
    AdFormat format = AdFormat::AdmobBanner;
    bool ready = true;
};
struct AdFinish {
    AdOutcome outcome = AdOutcome::Completed;
};
struct ExpectAdShown {
    AdFormat format = AdFormat::AdmobBanner;
    int32_t count = 0;
};
struct ExpectAdLoaded {
    AdFormat format = AdFormat::AdmobBanner;
    bool loaded = true;
};
}  // namespace cmd

using AdCommand = std::variant<cmd::AdReady, cmd::AdFinish, cmd::ExpectAdShown, cmd::ExpectAdLoaded>;

// Runs one; a failed expectation, or an ad finish with nothing on screen, gives its message.
std::optional<std::string> runAdCommand(World& world, const AdCommand& command);

}  // namespace pw::runner
