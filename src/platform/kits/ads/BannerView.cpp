/*
 * Counts a banner as shown each time a load completes, including after regained fill.
 */
#include "platform/kits/ads/BannerView.h"

#include "platform/kits/ads/AdLedger.h"

namespace pw {

void BannerView::loadedHook() {
    record("shown", position_ == AdPosition::Top ? "at the top" : "at the bottom");
    ledger()->countShow(AdFormat::AdmobBanner);
}

}  // namespace pw
