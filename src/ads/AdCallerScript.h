#pragma once
// Serves every ad of the game. Screens and level controllers post requests in the preference
// store; this component polls them each frame, calls the two ad networks and writes the
// requests back to 0. One copy survives scene loads; later copies clear the requests when
// they wake and are removed at the end of the frame they start in.
#include <cstdint>
#include <memory>
#include <string>

#include "ads/AdBuildSettings.h"
#include "platform/core/Component.h"
#include "platform/kits/KitEvent.h"
#include "platform/kits/ads/VideoAdNetwork.h"

namespace pw {

class AdNetworks;
class BannerView;
class InterstitialAd;
class RewardBasedVideoAd;
class World;

class AdCallerScript : public Component {
public:
    int32_t levelwithoutads = 0;
    bool AndroidTestMode = false;
    bool IOSTestMode = false;
    std::string AdmobAppId;
    std::string AdmobBanner;
    std::string AdmobInterstitial;
    std::string AdmobRewardVideo;
    std::string VideoAdsId;
    // The shipped app's own ids, which test mode writes beside the test units: build settings,
    // kept in the content (prefabs/ad-manager.json) so a store build changes no code.
    std::string buildAdmobAppId{AdBuildSettings::kAdmobAppId};
    std::string buildAndroidVideoAdsId{AdBuildSettings::kAndroidVideoAdsId};
    std::string buildIOSVideoAdsId{AdBuildSettings::kIOSVideoAdsId};

    std::shared_ptr<InterstitialAd> interstitial;
    std::shared_ptr<BannerView> bannerView;
    std::shared_ptr<RewardBasedVideoAd> rewardBasedVideo;

    AdCallerScript() = default;
    // A copy takes the settings; ad objects and subscriptions stay with the original.
    AdCallerScript(const AdCallerScript& other);

    // The surviving copy of this world, or none.
    static AdCallerScript* instance(World& world);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    void RequestInterstitial();
    void RequestBanner();
    void RequestRewardBasedVideo();
    bool ShowVideoAd();
    bool ShowVideoRewardAd();
    bool ShowAdmobInterstitialAd();
    void ShowAdmobRewardVideo();
    void DestoryAdmobBanner();
    void DestoryAdmobInterstitial();

    // The video-ad network's end of a show. A rewarded placement watched to the end makes the
    // menu pay; a failed show of any placement is logged.
    void OnVideoAdsDidFinish(const std::string& placementId, VideoShowResult showResult);
    // The mobile-ads plugin's rewarded video paid out / could not be played.
    void OnAdmobRewarded();
    void OnAdmobRewardFailed();

    static constexpr const char* kNotFinished = "The ad did not finish due to an error.";

private:
    AdNetworks& networks() const;
    void fullScreenSequence();
    void rewardCompleted();
    void subscribe();
    void unsubscribe();

    KitEvent<>::Id videoFinishSub_ = 0, rewardedSub_ = 0, rewardFailedSub_ = 0;
};

}  // namespace pw
