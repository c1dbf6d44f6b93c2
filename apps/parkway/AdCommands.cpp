/*
 * Runs a parsed ad command against the world's AdNetworks. A visitor picks the handler by the
 * variant's type: two handlers change the simulated networks, and two compare their state with
 * what the script expects. An empty result means success; otherwise the string is the failure
 * message.
 */
#include "AdCommands.h"

#include "platform/core/World.h"
#include "platform/kits/ads/AdNetworks.h"

namespace pw::runner {
namespace {

// Whether the kind has an ad ready to show, asked without adding to the networks' record.
bool loadedNow(AdNetworks& ads, AdFormat f) {
    switch (f) {
        case AdFormat::AdmobBanner: {
            // A banner counts as loaded only while it is visible; having no current banner gives
            // false.
            auto b = ads.admob().currentBanner();
            return b && b->visible();
        }
        case AdFormat::AdmobInterstitial: {
            auto all = ads.admob().interstitials();
            // Walks from the back, and the first interstitial not destroyed decides alone. With a
            // loaded one, then one not loaded, then a destroyed one, the answer is false.
            for (auto it = all.rbegin(); it != all.rend(); ++it)
                if (!(*it)->isDestroyed()) return (*it)->state() == AdState::Loaded;
            return false;
        }
        case AdFormat::AdmobRewarded:
            return ads.admob().rewardBasedVideo()->state() == AdState::Loaded;
        case AdFormat::VideoDefault:
            return ads.video().placementState(VideoAdNetwork::kDefaultPlacement) == AdState::Loaded;
        case AdFormat::VideoRewarded:
            return ads.video().placementState(VideoAdNetwork::kRewardedPlacement) == AdState::Loaded;
    }
    return false;
}

}  // namespace

std::optional<std::string> runAdCommand(World& world, const AdCommand& command) {
    AdNetworks& ads = world.system<AdNetworks>();
    struct Visitor {
        AdNetworks& ads;
        std::optional<std::string> operator()(const cmd::AdReady& c) const {
            ads.setReady(c.format, c.ready);
            return std::nullopt;
        }
        std::optional<std::string> operator()(const cmd::AdFinish& c) const {
            if (ads.finishShowing(c.outcome)) return std::nullopt;
            return std::string("ad finish ") + adOutcomeName(c.outcome) + ": no ad is on screen";
        }
        std::optional<std::string> operator()(const cmd::ExpectAdShown& c) const {
            const int n = ads.shows(c.format);
            // The count must match exactly: expecting 1 fails after 2 shows as well as after none.
            if (n == c.count) return std::nullopt;
            return std::string("expected ") + adFormatName(c.format) + " shown " + std::to_string(c.count) +
                   " times, it was shown " + std::to_string(n) + " times";
        }
        std::optional<std::string> operator()(const cmd::ExpectAdLoaded& c) const {
            const bool loaded = loadedNow(ads, c.format);
            if (loaded == c.loaded) return std::nullopt;
            return std::string("expected ") + adFormatName(c.format) + (c.loaded ? " loaded" : " not loaded") +
                   ", it is " + (loaded ? "loaded" : "not loaded");
        }
    };
    // std::visit needs a handler for each alternative, so a command type added to AdCommand
    // without one here does not compile.
    return std::visit(Visitor{ads}, command);
}

}  // namespace pw::runner
