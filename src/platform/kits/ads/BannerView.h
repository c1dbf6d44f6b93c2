#pragma once
// A banner of the mobile-ads plugin. Made by MobileAdsPlugin::createBanner; a loaded banner
// shows itself (and counts as a show) until it is destroyed or its network loses fill.
#include <memory>
#include <string>

#include "platform/kits/ads/MobileAd.h"

namespace pw {

enum class AdSize { Banner, SmartBanner };  // SmartBanner: full screen width, height by the network
enum class AdPosition { Top, Bottom };

class BannerView : public MobileAd {
public:
    void loadAd(const AdRequest& request) { startLoad(request); }
    void destroy() { markDestroyed(); }

    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    bool visible() const { return !isDestroyed() && state() == AdState::Loaded; }

private:
    friend class MobileAdsPlugin;
    BannerView(std::shared_ptr<AdLedger> ledger, std::string unitId, std::string label, AdSize size,
               AdPosition position)
        : MobileAd(std::move(ledger), AdFormat::AdmobBanner, std::move(unitId), std::move(label)),
          size_(size),
          position_(position) {}
    void loadedHook() override;

    AdSize size_;
    AdPosition position_;
};

}  // namespace pw
