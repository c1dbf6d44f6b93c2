#pragma once
// Ad identifiers of the build: defaults for the app's own AdMob application id
// and its video-ad game ids, which test mode writes beside the networks' published test units.
// The shipped values are set in prefabs/ad-manager.json (AdCallerScript.build* fields).
#include <string_view>

namespace pw {

class AdBuildSettings {
public:
    static constexpr std::string_view kAdmobAppId = "ca-app-pub-0000000000000000~0000000000";
    static constexpr std::string_view kAndroidVideoAdsId = "1000001";
    static constexpr std::string_view kIOSVideoAdsId = "1000002";

    // The network's published test units.
    static constexpr std::string_view kAndroidTestBanner = "ca-app-pub-3940256099942544/6300978111";
    static constexpr std::string_view kAndroidTestInterstitial = "ca-app-pub-3940256099942544/1033173712";
    static constexpr std::string_view kAndroidTestRewardVideo = "ca-app-pub-3940256099942544/5224354917";
    static constexpr std::string_view kIOSTestBanner = "ca-app-pub-3940256099942544/2934735716";
    static constexpr std::string_view kIOSTestInterstitial = "ca-app-pub-3940256099942544/4411468910";
    static constexpr std::string_view kIOSTestRewardVideo = "ca-app-pub-3940256099942544/1712485313";
};

}  // namespace pw
