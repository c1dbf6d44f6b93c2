/*
 * Creates the mobile ads, finishes their loads each frame and applies changes of fill to them.
 * Interstitials and banners are tracked by weak pointers, so whoever asked for one decides how
 * long it lives, while the rewarded ad is a single object the plugin owns. Ads on screen are
 * looked up in the ledger, which holds them until they end.
 */
#include "platform/kits/ads/MobileAdsPlugin.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/kits/ads/AdLedger.h"

namespace pw {

// The rewarded ad takes the member ledger_, since the parameter has already been moved from; this
// relies on ledger_ being declared first.
MobileAdsPlugin::MobileAdsPlugin(std::shared_ptr<AdLedger> ledger)
    : ledger_(std::move(ledger)), rewarded_(new RewardBasedVideoAd(ledger_)) {}

bool MobileAdsPlugin::wellFormedAppId(std::string_view id) {
    return MobileAd::wellFormedPublisherId(id, '~');
}

void MobileAdsPlugin::initialize(const std::string& appId) {
    ledger_->record("admob.initialize " + appId);
    // The real plugin refuses to start without a valid application id; the simulation warns
    // and serves ads anyway, so a misconfigured build is visible but still playable.
    if (!wellFormedAppId(appId)) Log::warning("Mobile ads: the application id \"" + appId + "\" is malformed");
    // The first id stays on later calls. An empty one is stored as "?", because initialized()
    // tests for a non-empty id.
    if (appId_.empty()) appId_ = appId.empty() ? std::string("?") : appId;
}

std::shared_ptr<InterstitialAd> MobileAdsPlugin::createInterstitial(const std::string& unitId) {
    const std::string label = "admob.interstitial#" + std::to_string(ledger_->nextAdId());
    // Uses new directly because make_shared cannot reach the private constructor.
    std::shared_ptr<InterstitialAd> ad(new InterstitialAd(ledger_, unitId, label));
    ledger_->record(label + ".create " + unitId);
    // Drops entries whose ads are gone, so the list does not grow with every ad ever created.
    std::erase_if(interstitials_, [](const auto& w) { return w.expired(); });
    interstitials_.push_back(ad);
    return ad;
}

std::shared_ptr<BannerView> MobileAdsPlugin::createBanner(const std::string& unitId, AdSize size, AdPosition position) {
    const std::string label = "admob.banner#" + std::to_string(ledger_->nextAdId());
    std::shared_ptr<BannerView> ad(new BannerView(ledger_, unitId, label, size, position));
    ledger_->record(label + ".create " + unitId + (size == AdSize::SmartBanner ? " smart" : " standard") +
                    (position == AdPosition::Top ? " top" : " bottom"));
    std::erase_if(banners_, [](const auto& w) { return w.expired(); });
    banners_.push_back(ad);
    return ad;
}

std::shared_ptr<RewardBasedVideoAd> MobileAdsPlugin::rewardBasedVideo() {
    return rewarded_;
}

template <class Fn>
void MobileAdsPlugin::forEachAd(Fn&& fn) const {
    // The lock keeps the ad alive while fn runs, even if a handler lets go of the last other
    // reference.
    for (const auto& w : interstitials_)
        if (auto ad = w.lock()) fn(*ad);
    for (const auto& w : banners_)
        if (auto ad = w.lock()) fn(*ad);
    fn(*rewarded_);
}

void MobileAdsPlugin::frameStart() {
    forEachAd([](MobileAd& ad) { ad.completeLoad(); });
}

void MobileAdsPlugin::setReady(AdFormat format, bool ready) {
    ledger_->setReady(format, ready);
    // Regained fill needs no step here: ads still loading are completed by the next frameStart.
    if (!ready)
        forEachAd([format](MobileAd& ad) {
            if (ad.format() == format) ad.loseFill();
        });
}

std::shared_ptr<MobileAd> MobileAdsPlugin::latestOnScreen() const {
    std::shared_ptr<MobileAd> best;
    auto consider = [&best](const std::shared_ptr<MobileAd>& ad) {
        if (ad && ad->onScreen() && (!best || ad->showSeq() > best->showSeq())) best = ad;
    };
    // Walks the ledger's list and not interstitials_, as it also covers the rewarded ad. Of show
    // numbers 3 and 5, the ad with 5 is returned.
    for (const auto& ad : ledger_->onScreen()) consider(ad);
    return best;
}

std::shared_ptr<BannerView> MobileAdsPlugin::currentBanner() const {
    // Banners are appended on creation, so walking backwards meets the newest first. A destroyed
    // banner stays listed while something holds it and has to be passed over.
    for (auto it = banners_.rbegin(); it != banners_.rend(); ++it)
        if (auto b = it->lock(); b && !b->isDestroyed()) return b;
    return nullptr;
}

// The returned pointers own their ads, which stay alive as long as the caller keeps the list.
std::vector<std::shared_ptr<InterstitialAd>> MobileAdsPlugin::interstitials() const {
    std::vector<std::shared_ptr<InterstitialAd>> out;
    for (const auto& w : interstitials_)
        if (auto ad = w.lock()) out.push_back(ad);
    return out;
}

}  // namespace pw
