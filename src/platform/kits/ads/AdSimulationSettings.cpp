/*
 * Offers five fill switches to the registry under their field names and hands them to the world's
 * AdNetworks on waking. The fields are read once, in Awake, so changing one later does not alter
 * the fill. Switching off a mobile kind also sends its loaded ads back to loading.
 */
#include "platform/kits/ads/AdSimulationSettings.h"

#include "platform/kits/ads/AdNetworks.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(AdSimulationSettings) {
    t.field("admobBanner", &AdSimulationSettings::admobBanner)
        .field("admobInterstitial", &AdSimulationSettings::admobInterstitial)
        .field("admobRewarded", &AdSimulationSettings::admobRewarded)
        .field("videoDefault", &AdSimulationSettings::videoDefault)
        .field("videoRewarded", &AdSimulationSettings::videoRewarded);
}

void AdSimulationSettings::Awake() {
    AdNetworks& ads = world()->system<AdNetworks>();
    ads.setReady(AdFormat::AdmobBanner, admobBanner);
    ads.setReady(AdFormat::AdmobInterstitial, admobInterstitial);
    ads.setReady(AdFormat::AdmobRewarded, admobRewarded);
    ads.setReady(AdFormat::VideoDefault, videoDefault);
    ads.setReady(AdFormat::VideoRewarded, videoRewarded);
}

}  // namespace pw
