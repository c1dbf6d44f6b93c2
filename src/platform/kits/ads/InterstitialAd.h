/*
 * Opens the protected load, query, show and destroy steps of MobileAd to callers, while the base
 * keeps the state.
 */
#pragma once
// A full-screen interstitial of the mobile-ads plugin. Made by MobileAdsPlugin::createInterstitial.
#include <memory>
#include <string>

#include "platform/kits/ads/MobileAd.h"

namespace pw {

class InterstitialAd : public MobileAd {
public:
    void loadAd(const AdRequest& request) { startLoad(request); }
    bool isLoaded() const { return queryLoaded(); }
    void show() { startShow(); }
    void destroy() { markDestroyed(); }

private:
    // The private constructor leaves creation to the plugin, which puts the ad in a shared_ptr;
    // startShow needs that for shared_from_this.
    friend class MobileAdsPlugin;
    InterstitialAd(std::shared_ptr<AdLedger> ledger, std::string unitId, std::string label)
        : MobileAd(std::move(ledger), AdFormat::AdmobInterstitial, std::move(unitId), std::move(label)) {}
};

}  // namespace pw
