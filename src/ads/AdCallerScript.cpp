/*
 * Turns integer requests in the preference store into calls on the two ad networks, and a
 * completed rewarded video back into a stored flag. Awake clears old requests, then Start claims
 * the world's single instance slot, settles the ad ids, initialises both networks and preloads an
 * interstitial and a rewarded video. From then on Update, in the slot's holder alone, polls the
 * requests and writes each one it handles back to 0. Results come back through the subscriptions
 * made in Start, which OnDestroy releases.
 */
#include "ads/AdCallerScript.h"

#include <utility>

#include "ads/AdBuildSettings.h"
#include "menu/PrefKeys.h"
#include "menu/SceneLoading.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/kits/ads/AdNetworks.h"
#include "platform/kits/ads/AdRequest.h"
#include "platform/prefs/PrefStore.h"
#include "platform/reflect/Registry.h"

namespace pw {

// Content sets these fields by the quoted names, so renaming one here also means changing the
// content. The ad objects and subscription ids are runtime state and stay unregistered.
PW_REGISTER(AdCallerScript) {
    t.field("levelwithoutads", &AdCallerScript::levelwithoutads)
        .field("AndroidTestMode", &AdCallerScript::AndroidTestMode)
        .field("IOSTestMode", &AdCallerScript::IOSTestMode)
        .field("AdmobAppId", &AdCallerScript::AdmobAppId)
        .field("AdmobBanner", &AdCallerScript::AdmobBanner)
        .field("AdmobInterstitial", &AdCallerScript::AdmobInterstitial)
        .field("AdmobRewardVideo", &AdCallerScript::AdmobRewardVideo)
        .field("VideoAdsId", &AdCallerScript::VideoAdsId)
        .field("buildAdmobAppId", &AdCallerScript::buildAdmobAppId)
        .field("buildAndroidVideoAdsId", &AdCallerScript::buildAndroidVideoAdsId)
        .field("buildIOSVideoAdsId", &AdCallerScript::buildIOSVideoAdsId)
        .op("RequestInterstitial", &AdCallerScript::RequestInterstitial)
        .op("RequestBanner", &AdCallerScript::RequestBanner)
        .op("RequestRewardBasedVideo", &AdCallerScript::RequestRewardBasedVideo)
        .op("ShowAdmobRewardVideo", &AdCallerScript::ShowAdmobRewardVideo)
        .op("DestoryAdmobBanner", &AdCallerScript::DestoryAdmobBanner)
        .op("DestoryAdmobInterstitial", &AdCallerScript::DestoryAdmobInterstitial);
}

namespace {
// The class-wide instance, kept per world so that every world (and every test) has its own.
struct AdCallerInstance : WorldSystem {
    explicit AdCallerInstance(World& /*world*/) {}
    Weak<AdCallerScript> instance;
};
}  // namespace

// Members missing from this list start at their defaults: null ad objects and subscription ids of
// 0. Copied ids would let the copy's OnDestroy unsubscribe the original's handlers. A new settings
// field has to be added here by hand, or copies silently lose its value.
AdCallerScript::AdCallerScript(const AdCallerScript& other)
    : Component(other),
      levelwithoutads(other.levelwithoutads),
      AndroidTestMode(other.AndroidTestMode),
      IOSTestMode(other.IOSTestMode),
      AdmobAppId(other.AdmobAppId),
      AdmobBanner(other.AdmobBanner),
      AdmobInterstitial(other.AdmobInterstitial),
      AdmobRewardVideo(other.AdmobRewardVideo),
      VideoAdsId(other.VideoAdsId),
      buildAdmobAppId(other.buildAdmobAppId),
      buildAndroidVideoAdsId(other.buildAndroidVideoAdsId),
      buildIOSVideoAdsId(other.buildIOSVideoAdsId) {}

// Null until some copy has run Start, and again once that copy is gone, since the slot is only a
// weak reference. Callers have to check the result.
AdCallerScript* AdCallerScript::instance(World& world) {
    return world.system<AdCallerInstance>().instance.get();
}

AdNetworks& AdCallerScript::networks() const {
    return world()->system<AdNetworks>();
}

void AdCallerScript::Awake() {
    // Every copy cancels what is pending, also one that is about to go as a duplicate.
    PrefStore& prefs = world()->prefs();
    prefs.setInt(PrefKeys::kBannerAd, 0);
    prefs.setInt(PrefKeys::kMenuAd, 0);
    prefs.setInt(PrefKeys::kLevelClearAd, 0);
    prefs.setInt(PrefKeys::kGameOverAd, 0);
    prefs.setInt(PrefKeys::kPauseAd, 0);
    prefs.setInt(PrefKeys::kRewardAd, 0);
}

void AdCallerScript::Start() {
    Weak<AdCallerScript>& slot = world()->system<AdCallerInstance>().instance;
    // The first copy to start wins the slot. A later one is marked for destruction but still runs
    // the rest of this method, so it gets ad objects of its own, though no subscriptions.
    if (slot) {
        world()->destroy(gameObject());
    } else {
        slot = this;
        world()->dontDestroyOnLoad(gameObject());
        subscribe();
    }
    // With both test modes off, the ids set in the content are used as they stand. With both on,
    // the iOS block runs last and its values win.
    if (AndroidTestMode) {
        Log::info("Android Test Mode Ids");
        AdmobAppId = buildAdmobAppId;
        AdmobBanner = AdBuildSettings::kAndroidTestBanner;
        AdmobInterstitial = AdBuildSettings::kAndroidTestInterstitial;
        AdmobRewardVideo = AdBuildSettings::kAndroidTestRewardVideo;
        VideoAdsId = buildAndroidVideoAdsId;
    }
    if (IOSTestMode) {
        Log::info("IOS Test Mode Ids");
        AdmobAppId = buildAdmobAppId;
        AdmobBanner = AdBuildSettings::kIOSTestBanner;
        AdmobInterstitial = AdBuildSettings::kIOSTestInterstitial;
        AdmobRewardVideo = AdBuildSettings::kIOSTestRewardVideo;
        VideoAdsId = buildIOSVideoAdsId;
    }
    AdNetworks& ads = networks();
    // Initialisation has to follow the test-mode blocks, because the ids are handed over here and
    // later changes to the fields would not reach these calls.
    ads.video().initialize(VideoAdsId, AndroidTestMode || IOSTestMode);
    ads.admob().initialize(AdmobAppId);
    if (interstitial) interstitial->destroy();
    RequestInterstitial();
    rewardBasedVideo = ads.admob().rewardBasedVideo();
    RequestRewardBasedVideo();
}

void AdCallerScript::Update() {
    // A duplicate lives to the end of the frame it starts in; serving from it would act on
    // its own ad objects (a banner removal would miss the banner on screen).
    if (instance(*world()) != this) return;
    PrefStore& prefs = world()->prefs();
    const int32_t scene = SceneLoading::current(*world());
    // Passing the ad-free scenes once opens this gate for good, as the flag is stored. With
    // levelwithoutads at 3, scene 3 serves nothing, scene 4 sets the flag, and a later return to
    // scene 1 still serves ads. While the gate is shut, requests are left in the store instead of
    // being cleared.
    if (scene > levelwithoutads || prefs.getInt(PrefKeys::kFirstRunComplete) == 1) {
        prefs.setInt(PrefKeys::kFirstRunComplete, 1);
        // A menu request tries the video network only; it has no interstitial fallback, unlike the
        // requests handled by fullScreenSequence.
        if (prefs.getInt(PrefKeys::kMenuAd) == 1) {
            ShowVideoAd();
            prefs.setInt(PrefKeys::kMenuAd, 0);
        }
        // A value of 1 replaces the banner and 2 removes it. The old banner is destroyed first
        // because RequestBanner just overwrites the pointer.
        if (prefs.getInt(PrefKeys::kBannerAd) == 1) {
            DestoryAdmobBanner();
            RequestBanner();
            prefs.setInt(PrefKeys::kBannerAd, 0);
        }
        if (prefs.getInt(PrefKeys::kBannerAd) == 2) {
            DestoryAdmobBanner();
            prefs.setInt(PrefKeys::kBannerAd, 0);
        }
        if (prefs.getInt(PrefKeys::kLevelClearAd) == 1) {
            fullScreenSequence();
            prefs.setInt(PrefKeys::kLevelClearAd, 0);
        }
        if (prefs.getInt(PrefKeys::kGameOverAd) == 1) {
            fullScreenSequence();
            prefs.setInt(PrefKeys::kGameOverAd, 0);
        }
        if (prefs.getInt(PrefKeys::kPauseAd) == 1) {
            // The counter flips between 0 and 1, so ads come on every second pause: at 0 the
            // sequence runs and the count becomes 1, at 1 nothing is shown and it returns to 0.
            // Awake does not reset it, so the alternation carries on across copies.
            if (prefs.getInt(PrefKeys::kPauseAdCount) == 0) {
                fullScreenSequence();
                prefs.setInt(PrefKeys::kPauseAdCount, prefs.getInt(PrefKeys::kPauseAdCount) + 1);
            } else {
                prefs.setInt(PrefKeys::kPauseAdCount, prefs.getInt(PrefKeys::kPauseAdCount) - 1);
            }
            prefs.setInt(PrefKeys::kPauseAd, 0);
        }
    }
    // The player asked for this one: it is served even before the first run is complete.
    if (prefs.getInt(PrefKeys::kRewardAd) == 1) {
        // The second network is tried only when the first is not ready. The request is cleared
        // even if neither can show anything, so it is dropped rather than retried on the next
        // frame.
        if (!ShowVideoRewardAd()) ShowAdmobRewardVideo();
        prefs.setInt(PrefKeys::kRewardAd, 0);
    }
}

void AdCallerScript::OnApplicationPause(bool paused) {
    world()->setTimeScale(paused ? 0.0f : 1.0f);
}

// The slot is cleared only by the copy that holds it; otherwise a departing duplicate would unseat
// the survivor and stop its Update from serving.
void AdCallerScript::OnDestroy() {
    unsubscribe();
    Weak<AdCallerScript>& slot = world()->system<AdCallerInstance>().instance;
    if (slot.get() == this) slot = nullptr;
    // A duplicate's interstitial was never going to be shown; let the network drop it.
    else if (interstitial)
        interstitial->destroy();
}

// Video goes first, and when it shows, the preloaded interstitial is kept for a later request.
// Otherwise the interstitial is shown if loaded, then replaced by a fresh one whether or not it
// was shown.
void AdCallerScript::fullScreenSequence() {
    if (ShowVideoAd()) return;
    ShowAdmobInterstitialAd();
    if (interstitial) interstitial->destroy();
    RequestInterstitial();
}

// Overwrites the pointer without destroying the previous ad, so Start and fullScreenSequence call
// destroy beforehand. Loading only begins here; isLoaded decides later whether the ad can be
// shown.
void AdCallerScript::RequestInterstitial() {
    interstitial = networks().admob().createInterstitial(AdmobInterstitial);
    interstitial->loadAd(AdRequest::Builder().build());
}

void AdCallerScript::RequestBanner() {
    bannerView = networks().admob().createBanner(AdmobBanner, AdSize::SmartBanner, AdPosition::Top);
    bannerView->loadAd(AdRequest::Builder().build());
}

void AdCallerScript::RequestRewardBasedVideo() {
    // Fetched on demand because this is also a registered operation, which may be called before
    // Start has filled the pointer.
    if (!rewardBasedVideo) rewardBasedVideo = networks().admob().rewardBasedVideo();
    rewardBasedVideo->loadAd(AdRequest::Builder().build(), AdmobRewardVideo);
}

bool AdCallerScript::ShowVideoAd() {
    VideoAdNetwork& video = networks().video();
    if (!video.isReady()) return false;
    video.show();
    return true;
}

// True means a show was started, not that it succeeded, so a show that fails afterwards does not
// lead Update to the other network.
bool AdCallerScript::ShowVideoRewardAd() {
    VideoAdNetwork& video = networks().video();
    // The network is asked about its default placement; a rewarded placement that is not
    // ready then ends in a failed show, which OnVideoAdsDidFinish logs.
    if (!video.isReady()) return false;
    video.show(VideoAdNetwork::kRewardedPlacement);
    return true;
}

bool AdCallerScript::ShowAdmobInterstitialAd() {
    if (!interstitial || !interstitial->isLoaded()) return false;
    interstitial->show();
    return true;
}

void AdCallerScript::ShowAdmobRewardVideo() {
    if (rewardBasedVideo && rewardBasedVideo->isLoaded()) rewardBasedVideo->show();
}

void AdCallerScript::DestoryAdmobBanner() {
    if (bannerView) bannerView->destroy();
    bannerView.reset();
}

// Leaves no interstitial behind, so ShowAdmobInterstitialAd returns false until
// RequestInterstitial runs again.
void AdCallerScript::DestoryAdmobInterstitial() {
    if (interstitial) interstitial->destroy();
    interstitial.reset();
}

// Payment needs both a finished show and the rewarded placement; any other combination pays
// nothing.
void AdCallerScript::OnVideoAdsDidFinish(const std::string& placementId, VideoShowResult showResult) {
    if (showResult == VideoShowResult::Failed) Log::warning(kNotFinished, &gameObject());
    if (showResult == VideoShowResult::Finished && placementId == VideoAdNetwork::kRewardedPlacement) rewardCompleted();
}

void AdCallerScript::OnAdmobRewarded() {
    rewardCompleted();
}

void AdCallerScript::OnAdmobRewardFailed() {
    Log::warning(kNotFinished, &gameObject());
}

void AdCallerScript::rewardCompleted() {
    // The menu pays 1000 on its next frame and writes the flag back to 0.
    world()->prefs().setInt(PrefKeys::kRewardVideoFinished, 1);
}

// The handlers hold a weak reference, so an event arriving after this component is gone does
// nothing.
void AdCallerScript::subscribe() {
    // Only the surviving copy listens, and only once, so one completed video writes the flag once.
    Weak<AdCallerScript> self(this);
    AdNetworks& ads = networks();
    videoFinishSub_ = ads.video().onFinish.subscribe([self](const std::string& placement, VideoShowResult r) {
        if (AdCallerScript* s = self.get()) s->OnVideoAdsDidFinish(placement, r);
    });
    auto rewarded = ads.admob().rewardBasedVideo();
    rewardedSub_ = rewarded->onAdRewarded.subscribe([self](const AdReward&) {
        if (AdCallerScript* s = self.get()) s->OnAdmobRewarded();
    });
    rewardFailedSub_ = rewarded->onAdFailedToShow.subscribe([self](const std::string&) {
        if (AdCallerScript* s = self.get()) s->OnAdmobRewardFailed();
    });
}

// Duplicates never subscribed, so their ids are all 0 and they leave at the first check.
// Exchanging each id for 0 makes a repeated call harmless. The rewarded-video object is fetched
// again here, which relies on the network returning the one that subscribe used.
void AdCallerScript::unsubscribe() {
    if (!videoFinishSub_ && !rewardedSub_ && !rewardFailedSub_) return;
    AdNetworks* ads = world()->findSystem<AdNetworks>();
    if (!ads) return;
    ads->video().onFinish.unsubscribe(std::exchange(videoFinishSub_, 0));
    auto rewarded = ads->admob().rewardBasedVideo();
    rewarded->onAdRewarded.unsubscribe(std::exchange(rewardedSub_, 0));
    rewarded->onAdFailedToShow.unsubscribe(std::exchange(rewardFailedSub_, 0));
}

}  // namespace pw
