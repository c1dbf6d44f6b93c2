#pragma once
// Both simulated ad networks of a world, reached as world.system<AdNetworks>(): the game calls
// their operations, the runner and tests drive their simulated side (fill, the end of the ad
// on screen) and read the record.
#include <memory>

#include "platform/core/World.h"
#include "platform/kits/ads/AdFormat.h"
#include "platform/kits/ads/AdLedger.h"
#include "platform/kits/ads/AdLifecycle.h"
#include "platform/kits/ads/MobileAdsPlugin.h"
#include "platform/kits/ads/VideoAdNetwork.h"

namespace pw {

class AdNetworks : public WorldSystem {
public:
    explicit AdNetworks(World& world);
    ~AdNetworks() override;
    AdNetworks(const AdNetworks&) = delete;
    AdNetworks& operator=(const AdNetworks&) = delete;

    MobileAdsPlugin& admob() { return admob_; }
    VideoAdNetwork& video() { return video_; }
    const AdLedger& ledger() const { return *ledger_; }

    // Step 1 of a frame: loads and video fetches asked for in earlier frames finish.
    void frameStart() override;

    // Fill of one ad kind. Without fill a kind answers "not loaded / not ready" from now on;
    // with fill again, what is waiting becomes ready at the start of the next frame.
    void setReady(AdFormat format, bool ready);
    bool ready(AdFormat format) const { return ledger_->ready(format); }

    // The ad shown last that is still on screen ends with `outcome`; false when none is.
    bool finishShowing(AdOutcome outcome);
    bool anyOnScreen() const;

    int shows(AdFormat format) const { return ledger_->shows(format); }
    int loads(AdFormat format) const { return ledger_->loads(format); }

private:
    std::shared_ptr<AdLedger> ledger_;
    MobileAdsPlugin admob_;
    VideoAdNetwork video_;
};

}  // namespace pw
