#pragma once
// The mobile-ads plugin's one shared rewarded video (MobileAdsPlugin::rewardBasedVideo). It is
// loaded for a unit id; watched to the end it raises onAdRewarded, then onAdClosed.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/kits/KitEvent.h"
#include "platform/kits/ads/MobileAd.h"

namespace pw {

struct AdReward {
    std::string type;
    int32_t amount = 0;
};

class RewardBasedVideoAd : public MobileAd {
public:
    void loadAd(const AdRequest& request, const std::string& unitId);
    bool isLoaded() const { return queryLoaded(); }
    void show() { startShow(); }

    KitEvent<AdReward> onAdRewarded;

    // What the network pays per completed video, as its console would set it.
    AdReward reward{"Reward", 1};

private:
    friend class MobileAdsPlugin;
    explicit RewardBasedVideoAd(std::shared_ptr<AdLedger> ledger)
        : MobileAd(std::move(ledger), AdFormat::AdmobRewarded, "", adFormatName(AdFormat::AdmobRewarded)) {}
    void completedHook() override { onAdRewarded.emit(reward); }
};

}  // namespace pw
