#pragma once
// One ad object of the simulated mobile-ads plugin (banner, interstitial or the shared rewarded
// video). It keeps the real lifecycle (AdLifecycle.h) and writes every call into the ledger.
// The plugin finishes loads at the start of the next frame; the ad then reports loaded when
// its kind has fill and its unit id is well formed, and fails to load otherwise.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/kits/KitEvent.h"
#include "platform/kits/ads/AdFormat.h"
#include "platform/kits/ads/AdLifecycle.h"

namespace pw {

class AdLedger;
class AdRequest;

class MobileAd : public std::enable_shared_from_this<MobileAd> {
public:
    virtual ~MobileAd() = default;
    MobileAd(const MobileAd&) = delete;
    MobileAd& operator=(const MobileAd&) = delete;

    AdFormat format() const { return format_; }
    const std::string& unitId() const { return unitId_; }
    AdState state() const { return state_; }
    bool isDestroyed() const { return destroyed_; }
    bool onScreen() const { return state_ == AdState::Shown; }
    uint64_t showSeq() const { return showSeq_; }  // 0 until shown
    // "admob.interstitial#3": how the record names this ad.
    const std::string& label() const { return label_; }

    KitEvent<> onAdLoaded;
    KitEvent<std::string> onAdFailedToLoad;  // reason
    KitEvent<> onAdOpening;
    KitEvent<> onAdClosed;
    KitEvent<std::string> onAdFailedToShow;  // reason

    // ---- the simulation's side (the plugin each frame, tests and the scenario runner)
    void completeLoad();             // a load in progress finishes
    void loseFill();                 // a loaded ad goes back to loading until its kind has fill again
    void finish(AdOutcome outcome);  // the ad on screen ends so; nothing when it is not on screen

    // "ca-app-pub-" + 16 digits + "/" + 10 digits.
    static bool wellFormedUnitId(std::string_view id);
    // "ca-app-pub-" + 16 digits + `separator` + 10 digits: the shape of the network's unit
    // ids ('/') and application ids ('~').
    static bool wellFormedPublisherId(std::string_view id, char separator);

protected:
    MobileAd(std::shared_ptr<AdLedger> ledger, AdFormat format, std::string unitId, std::string label);

    void startLoad(const AdRequest& request);
    bool queryLoaded() const;  // records the question and its answer
    bool startShow();          // false (nothing shown) unless loaded
    void markDestroyed();
    void setUnitId(std::string unitId) { unitId_ = std::move(unitId); }
    void record(std::string_view op, std::string_view detail = {}) const;
    std::shared_ptr<AdLedger>& ledger() { return ledger_; }

    virtual void loadedHook() {}     // a banner shows itself here
    virtual void completedHook() {}  // a rewarded ad pays here

private:
    std::shared_ptr<AdLedger> ledger_;
    AdFormat format_;
    std::string unitId_;
    std::string label_;
    AdState state_ = AdState::Created;
    bool destroyed_ = false;
    uint64_t showSeq_ = 0;
};

}  // namespace pw
