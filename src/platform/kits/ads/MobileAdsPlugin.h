#pragma once
// The banner / interstitial / rewarded-video network, simulated in process: the operations the
// game calls on the real plugin, and a simulation side that finishes loads each frame and
// follows the readiness kept in the ledger.
#include <memory>
#include <string>
#include <vector>

#include "platform/kits/ads/AdFormat.h"
#include "platform/kits/ads/BannerView.h"
#include "platform/kits/ads/InterstitialAd.h"
#include "platform/kits/ads/RewardBasedVideoAd.h"

namespace pw {

class AdLedger;

class MobileAdsPlugin {
public:
    explicit MobileAdsPlugin(std::shared_ptr<AdLedger> ledger);

    // ---- the plugin's operations
    void initialize(const std::string& appId);
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId);
    std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size, AdPosition position);
    std::shared_ptr<RewardBasedVideoAd> rewardBasedVideo();  // the same object every time

    bool initialized() const { return !appId_.empty(); }
    const std::string& appId() const { return appId_; }
    // "ca-app-pub-" + 16 digits + "~" + 10 digits.
    static bool wellFormedAppId(std::string_view id);

    // ---- the simulation's side
    void frameStart();                           // loads in progress finish
    void setReady(AdFormat format, bool ready);  // loaded ads of a kind that loses fill go back to loading
    std::shared_ptr<MobileAd> latestOnScreen() const;
    std::shared_ptr<BannerView> currentBanner() const;                   // the newest banner not destroyed, or none
    std::vector<std::shared_ptr<InterstitialAd>> interstitials() const;  // alive, oldest first

private:
    template <class Fn>
    void forEachAd(Fn&& fn) const;

    std::shared_ptr<AdLedger> ledger_;
    std::string appId_;
    std::vector<std::weak_ptr<InterstitialAd>> interstitials_;
    std::vector<std::weak_ptr<BannerView>> banners_;
    std::shared_ptr<RewardBasedVideoAd> rewarded_;
};

}  // namespace pw
