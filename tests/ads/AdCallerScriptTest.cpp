/*
 * Exercises AdCallerScript against the simulated ad networks of a World. A typical test writes a
 * request into the preferences, steps a frame, and then checks which format was shown, whether the
 * request was cleared and what became of the interstitial or banner. finishShowing ends the ad on
 * screen with a chosen outcome, which is how rewards are reached. Show and load counts add up over
 * a test, so later expectations include the earlier ads. The last two tests build their own World
 * because the ids must be set before the component is activated.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdBuildSettings.h"
#include "ads/AdCallerScript.h"
#include "menu/PrefKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/kits/ads/AdNetworks.h"
#include "platform/prefs/PrefStore.h"

namespace pw {
namespace {

constexpr const char* kApp = "ca-app-pub-1234567890123456~1234567890";
constexpr const char* kBanner = "ca-app-pub-1234567890123456/1000000001";
constexpr const char* kInterstitial = "ca-app-pub-1234567890123456/1000000002";
constexpr const char* kReward = "ca-app-pub-1234567890123456/1000000003";

class AdsCallerTest : public ::testing::Test {
protected:
    // Scene 2 is past the default levelwithoutads of 1, so the first-run gate is open unless a
    // test moves to a lower scene.
    AdsCallerTest() { w.setActiveScene(2); }

    // The component already wakes inside addComponent, so the ids assigned below serve what it
    // does from its first frame on, not its waking.
    AdCallerScript& add(int32_t levelwithoutads = 1, const std::string& name = "AdManager") {
        auto& a = w.createObject(name).addComponent<AdCallerScript>();
        a.levelwithoutads = levelwithoutads;
        a.AdmobAppId = kApp;
        a.AdmobBanner = kBanner;
        a.AdmobInterstitial = kInterstitial;
        a.AdmobRewardVideo = kReward;
        a.VideoAdsId = "1234567";
        return a;
    }
    // The component starts, then its interstitial, rewarded video and videos finish loading.
    AdCallerScript& started(int32_t levelwithoutads = 1) {
        AdCallerScript& a = add(levelwithoutads);
        frame();
        frame();
        return a;
    }
    void frame() { w.step(1 / 60.f); }
    int shows(AdFormat f) const { return ads.shows(f); }

    // Must stay ahead of ads and prefs: members are initialised in declaration order and both
    // references are taken from w.
    World w;
    AdNetworks& ads = w.system<AdNetworks>();
    PrefStore& prefs = w.prefs();
};

// Setting each key to 1 first makes a later 0 proof of clearing. No frame is stepped, so the
// clearing has to happen on waking and not in an update.
TEST_F(AdsCallerTest, EveryCopyCancelsThePendingRequestsWhenItWakes) {
    for (auto key :
         {PrefKeys::kBannerAd, PrefKeys::kMenuAd, PrefKeys::kLevelClearAd, PrefKeys::kGameOverAd, PrefKeys::kPauseAd,
          PrefKeys::kRewardAd, PrefKeys::kPauseAdCount, PrefKeys::kFirstRunComplete, PrefKeys::kRewardVideoFinished})
        prefs.setInt(key, 1);
    add();
    for (auto key : {PrefKeys::kBannerAd, PrefKeys::kMenuAd, PrefKeys::kLevelClearAd, PrefKeys::kGameOverAd,
                     PrefKeys::kPauseAd, PrefKeys::kRewardAd})
        EXPECT_EQ(prefs.getInt(key), 0) << key;
    // Pacing, the gate and a reward that is due are not requests.
    EXPECT_EQ(prefs.getInt(PrefKeys::kPauseAdCount), 1);
    EXPECT_EQ(prefs.getInt(PrefKeys::kFirstRunComplete), 1);
    EXPECT_EQ(prefs.getInt(PrefKeys::kRewardVideoFinished), 1);
}

TEST_F(AdsCallerTest, TheFirstCopySurvivesAndLaterCopiesGoAtTheEndOfTheirFirstFrame) {
    AdCallerScript& a = started();
    EXPECT_EQ(AdCallerScript::instance(w), &a);
    EXPECT_TRUE(w.survivesLoads(a.gameObject()));
    // Kept to prove below that the copy's start and removal neither replace nor destroy the
    // survivor's ad.
    const auto keep = a.interstitial;

    prefs.setInt(PrefKeys::kLevelClearAd, 1);  // pending when the copy wakes
    // A weak handle, because the object is gone after the next frame and a plain reference would
    // dangle.
    Weak<GameObject> copy(&add(1, "AdManagerCopy").gameObject());
    EXPECT_EQ(prefs.getInt(PrefKeys::kLevelClearAd), 0);
    frame();
    EXPECT_FALSE(copy);
    EXPECT_EQ(AdCallerScript::instance(w), &a);
    EXPECT_EQ(a.interstitial, keep);
    EXPECT_FALSE(keep->isDestroyed());
    EXPECT_EQ(ads.shows(AdFormat::VideoDefault), 0);  // the cancelled request was not served
    // The copy initialised and asked for its own interstitial and the shared rewarded video...
    EXPECT_EQ(ads.loads(AdFormat::AdmobInterstitial), 2);
    // One load from the survivor's start and one from the copy's.
    EXPECT_EQ(ads.loads(AdFormat::AdmobRewarded), 2);
    // ...but only the survivor listens for finished videos.
    EXPECT_EQ(ads.video().onFinish.size(), 1u);
    // A second handler here would mean that one watched video is reported twice, or to a component
    // that no longer exists.
    EXPECT_EQ(ads.admob().rewardBasedVideo()->onAdRewarded.size(), 1u);
    EXPECT_EQ(ads.admob().interstitials().size(), 1u);  // the copy's interstitial went with it

    // Removing the survivor must clear instance() and take its handlers off both networks, since
    // the networks outlive the component.
    w.destroy(a.gameObject());
    frame();
    EXPECT_EQ(AdCallerScript::instance(w), nullptr);
    EXPECT_EQ(ads.video().onFinish.size(), 0u);
    EXPECT_EQ(ads.admob().rewardBasedVideo()->onAdRewarded.size(), 0u);
}

// Checks the ids that test mode writes into the component, and that the same ids reach the
// networks. With both flags set the iOS values win, yet both log lines appear, Android first.
TEST_F(AdsCallerTest, TestModeWritesThePublishedTestUnitsAndTheBuildsOwnIds) {
    struct Case {
        bool android, ios;
        std::string_view banner, interstitial, reward, videoId;
        std::vector<std::string> logs;
    };
    const std::vector<Case> cases{
        {true,
         false,
         AdBuildSettings::kAndroidTestBanner,
         AdBuildSettings::kAndroidTestInterstitial,
         AdBuildSettings::kAndroidTestRewardVideo,
         AdBuildSettings::kAndroidVideoAdsId,
         {"Android Test Mode Ids"}},
        {false,
         true,
         AdBuildSettings::kIOSTestBanner,
         AdBuildSettings::kIOSTestInterstitial,
         AdBuildSettings::kIOSTestRewardVideo,
         AdBuildSettings::kIOSVideoAdsId,
         {"IOS Test Mode Ids"}},
        {true,
         true,
         AdBuildSettings::kIOSTestBanner,
         AdBuildSettings::kIOSTestInterstitial,
         AdBuildSettings::kIOSTestRewardVideo,
         AdBuildSettings::kIOSVideoAdsId,
         {"Android Test Mode Ids", "IOS Test Mode Ids"}},
    };
    for (const Case& c : cases) {
        // A new World for each case keeps the ids, loads and subscriptions of the previous case
        // out of this one.
        World world;
        LogCapture log;
        auto& a = world.createObject("AdManager").addComponent<AdCallerScript>();
        a.AndroidTestMode = c.android;
        a.IOSTestMode = c.ios;
        world.step(1 / 60.f);
        EXPECT_EQ(a.AdmobAppId, AdBuildSettings::kAdmobAppId);
        EXPECT_EQ(a.AdmobBanner, c.banner);
        EXPECT_EQ(a.AdmobInterstitial, c.interstitial);
        EXPECT_EQ(a.AdmobRewardVideo, c.reward);
        EXPECT_EQ(a.VideoAdsId, c.videoId);
        std::vector<std::string> infos;
        // Compares Info lines alone, so messages of other levels do not affect the expected list.
        // The comparison is exact, so an additional Info line fails the case.
        for (const LogLine& l : log.lines())
            if (l.level == LogLevel::Info) infos.push_back(l.text);
        EXPECT_EQ(infos, c.logs);
        AdNetworks& n = world.system<AdNetworks>();
        EXPECT_TRUE(n.video().testMode());
        EXPECT_EQ(n.video().gameId(), c.videoId);
        EXPECT_EQ(n.admob().appId(), AdBuildSettings::kAdmobAppId);
        EXPECT_EQ(a.interstitial->unitId(), c.interstitial);
        // The first step starts the component and requests the ad; the load completes in this
        // second one.
        world.step(1 / 60.f);
        EXPECT_TRUE(a.interstitial->state() == AdState::Loaded);  // the test units are well formed
    }
}

// The video placement is ready after started(), so it takes the request and the loaded
// interstitial stays untouched for a later one.
TEST_F(AdsCallerTest, AFullScreenRequestGoesToTheVideoNetworkWhenItIsReady) {
    AdCallerScript& a = started();
    const auto keep = a.interstitial;
    prefs.setInt(PrefKeys::kLevelClearAd, 1);
    frame();
    EXPECT_EQ(shows(AdFormat::VideoDefault), 1);
    EXPECT_EQ(shows(AdFormat::AdmobInterstitial), 0);
    EXPECT_EQ(a.interstitial, keep);
    EXPECT_FALSE(keep->isDestroyed());
    EXPECT_EQ(prefs.getInt(PrefKeys::kLevelClearAd), 0);
}

TEST_F(AdsCallerTest, OtherwiseTheInterstitialIsShownThenReplacedByAFreshOne) {
    AdCallerScript& a = started();
    // With the default video placement not ready, the request falls through to the interstitial.
    ads.setReady(AdFormat::VideoDefault, false);
    // The saved handle lets the test inspect the old ad after the component has moved on to its
    // replacement.
    const auto shown = a.interstitial;
    prefs.setInt(PrefKeys::kLevelClearAd, 1);
    frame();
    EXPECT_EQ(shows(AdFormat::AdmobInterstitial), 1);
    EXPECT_EQ(shown->state(), AdState::Shown);
    EXPECT_TRUE(shown->isDestroyed());
    // An interstitial is good for one show, so serving it must leave a different object behind.
    // That one is still Loading in the same frame and Loaded after the next.
    ASSERT_NE(a.interstitial, shown);
    EXPECT_EQ(a.interstitial->state(), AdState::Loading);
    EXPECT_EQ(prefs.getInt(PrefKeys::kLevelClearAd), 0);
    frame();
    EXPECT_EQ(a.interstitial->state(), AdState::Loaded);
}

TEST_F(AdsCallerTest, WithNoAdAnywhereNothingShowsButAFreshInterstitialIsRequested) {
    AdCallerScript& a = started();
    ads.setReady(AdFormat::VideoDefault, false);
    ads.setReady(AdFormat::AdmobInterstitial, false);
    const auto before = a.interstitial;
    prefs.setInt(PrefKeys::kGameOverAd, 1);
    frame();
    EXPECT_EQ(shows(AdFormat::VideoDefault) + shows(AdFormat::AdmobInterstitial), 0);
    EXPECT_NE(a.interstitial, before);
    // One load at start and one for the replacement, although nothing was shown.
    EXPECT_EQ(ads.loads(AdFormat::AdmobInterstitial), 2);
    // The request is dropped, not retried: an ad that loads later will not pop up for a game over
    // that has passed.
    EXPECT_EQ(prefs.getInt(PrefKeys::kGameOverAd), 0);
}

// kPauseAdCount alternates between 0 and 1. Pause one finds 0, shows an ad and leaves 1; pause two
// finds 1, shows nothing and goes back to 0; pauses three and four repeat this, giving totals of
// 1, 1, 2, 2.
TEST_F(AdsCallerTest, PausesShowAnAdOnTheFirstAndThenEverySecondOne) {
    started();
    std::vector<int> showsAfter, countAfter;
    for (int i = 0; i < 4; ++i) {
        prefs.setInt(PrefKeys::kPauseAd, 1);
        frame();
        showsAfter.push_back(shows(AdFormat::VideoDefault));
        countAfter.push_back(prefs.getInt(PrefKeys::kPauseAdCount));
        EXPECT_EQ(prefs.getInt(PrefKeys::kPauseAd), 0);
        // On the second and fourth pass no ad is on screen and this has nothing to end, so its
        // result is not checked.
        ads.finishShowing(AdOutcome::Completed);
        frame();  // the network fetches its next video
    }
    EXPECT_EQ(showsAfter, (std::vector<int>{1, 1, 2, 2}));
    EXPECT_EQ(countAfter, (std::vector<int>{1, 0, 1, 0}));
}

TEST_F(AdsCallerTest, OnTheFirstRunOnlyTheRewardedRequestPassesTheGate) {
    // Scene 1 is not past a levelwithoutads of 1, which keeps the gate closed.
    w.setActiveScene(1);
    started(1);
    prefs.setInt(PrefKeys::kLevelClearAd, 1);
    prefs.setInt(PrefKeys::kRewardAd, 1);
    frame();
    EXPECT_EQ(shows(AdFormat::VideoRewarded), 1);
    EXPECT_EQ(prefs.getInt(PrefKeys::kRewardAd), 0);
    EXPECT_EQ(prefs.getInt(PrefKeys::kLevelClearAd), 1);  // waits for the gate
    // Tests for the key itself, not its value: a closed gate must not write it at all.
    EXPECT_FALSE(prefs.hasKey(PrefKeys::kFirstRunComplete));
    // Ends the rewarded video so that the screen is free for the request still waiting.
    ads.finishShowing(AdOutcome::Skipped);
    frame();

    w.setActiveScene(2);  // past the ad-free levels
    frame();
    EXPECT_EQ(shows(AdFormat::VideoDefault), 1);
    EXPECT_EQ(prefs.getInt(PrefKeys::kLevelClearAd), 0);
    EXPECT_EQ(prefs.getInt(PrefKeys::kFirstRunComplete), 1);
    ads.finishShowing(AdOutcome::Completed);
    frame();

    // Scene 0 is below the limit again, but the stored kFirstRunComplete now decides. The expected
    // 2 is the level-clear ad from before plus this one.
    w.setActiveScene(0);  // the gate stays open for good
    prefs.setInt(PrefKeys::kGameOverAd, 1);
    frame();
    EXPECT_EQ(shows(AdFormat::VideoDefault), 2);
}

// In kBannerAd, 1 asks for a banner and 2 for its removal; both are cleared once handled, even
// when there is nothing to remove.
TEST_F(AdsCallerTest, BannerRequestsReplaceAndRemoveTheBanner) {
    AdCallerScript& a = started();
    prefs.setInt(PrefKeys::kBannerAd, 2);  // nothing to remove
    frame();
    EXPECT_EQ(prefs.getInt(PrefKeys::kBannerAd), 0);
    EXPECT_EQ(a.bannerView, nullptr);

    prefs.setInt(PrefKeys::kBannerAd, 1);
    frame();
    ASSERT_NE(a.bannerView, nullptr);
    EXPECT_EQ(a.bannerView->size(), AdSize::SmartBanner);
    EXPECT_EQ(a.bannerView->position(), AdPosition::Top);
    EXPECT_EQ(a.bannerView->unitId(), kBanner);
    EXPECT_EQ(prefs.getInt(PrefKeys::kBannerAd), 0);
    // The banner needs a further frame to load before it can be visible.
    frame();
    const auto first = a.bannerView;
    EXPECT_TRUE(first->visible());

    prefs.setInt(PrefKeys::kBannerAd, 1);
    frame();
    // The old banner has to be destroyed when a new one is requested, or two would lie on top of
    // each other.
    EXPECT_TRUE(first->isDestroyed());
    EXPECT_NE(a.bannerView, first);

    prefs.setInt(PrefKeys::kBannerAd, 2);
    frame();
    EXPECT_EQ(ads.admob().currentBanner(), nullptr);
    EXPECT_EQ(prefs.getInt(PrefKeys::kBannerAd), 0);

    prefs.setInt(PrefKeys::kBannerAd, 3);  // not a request: left alone
    prefs.setInt(PrefKeys::kLevelClearAd, 7);
    frame();
    EXPECT_EQ(prefs.getInt(PrefKeys::kBannerAd), 3);
    EXPECT_EQ(prefs.getInt(PrefKeys::kLevelClearAd), 7);
    EXPECT_EQ(ads.admob().currentBanner(), nullptr);
}

TEST_F(AdsCallerTest, TheMenuRequestTriesTheVideoNetworkOnly) {
    started();
    ads.setReady(AdFormat::VideoDefault, false);
    prefs.setInt(PrefKeys::kMenuAd, 1);
    frame();
    EXPECT_EQ(shows(AdFormat::AdmobInterstitial), 0);
    // The single load is the one from the start. A level-clear or game-over request would have
    // made it 2 by using or replacing the interstitial.
    EXPECT_EQ(ads.loads(AdFormat::AdmobInterstitial), 1);
    EXPECT_EQ(prefs.getInt(PrefKeys::kMenuAd), 0);
}

// A rewarded request served by the video network (video ready) or by the mobile-ads plugin.
struct RewardCase {
    const char* name;
    bool videoReady;
    AdOutcome outcome;
    // Expected kRewardVideoFinished after the ad ends: 1 for a completed video, 0 for a skipped or
    // failed one.
    int32_t finished;
    // Whether kNotFinished is expected in the log: a failure reports it, a skip by the player does
    // not.
    bool warning;
};

class AdsCallerRewardTest : public AdsCallerTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(AdsCallerRewardTest, OnlyAVideoWatchedToTheEndMarksTheRewardDue) {
    const RewardCase& c = GetParam();
    started();
    // The default placement's readiness alone picks the network here, even though the request is
    // for a rewarded video.
    ads.setReady(AdFormat::VideoDefault, c.videoReady);
    // Created after started(), so that lines from starting up cannot satisfy or spoil the check at
    // the end.
    LogCapture log;
    prefs.setInt(PrefKeys::kRewardAd, 1);
    frame();
    EXPECT_EQ(shows(c.videoReady ? AdFormat::VideoRewarded : AdFormat::AdmobRewarded), 1);
    EXPECT_EQ(shows(c.videoReady ? AdFormat::AdmobRewarded : AdFormat::VideoRewarded), 0);
    EXPECT_EQ(prefs.getInt(PrefKeys::kRewardAd), 0);
    EXPECT_FALSE(prefs.hasKey(PrefKeys::kRewardVideoFinished));  // not before it ends
    // Asserted because the checks below mean nothing unless an ad really was on screen. They
    // follow without a frame: the outcome reaches the component during this call.
    ASSERT_TRUE(ads.finishShowing(c.outcome));
    EXPECT_EQ(prefs.getInt(PrefKeys::kRewardVideoFinished), c.finished);
    EXPECT_EQ(log.contains(AdCallerScript::kNotFinished), c.warning);
}

// Six cases, two networks by three outcomes. The name becomes part of the test's name, so gtest
// needs it unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Ads, AdsCallerRewardTest,
                         ::testing::Values(RewardCase{"VideoCompleted", true, AdOutcome::Completed, 1, false},
                                           RewardCase{"VideoSkipped", true, AdOutcome::Skipped, 0, false},
                                           RewardCase{"VideoFailed", true, AdOutcome::Failed, 0, true},
                                           RewardCase{"AdmobCompleted", false, AdOutcome::Completed, 1, false},
                                           RewardCase{"AdmobSkipped", false, AdOutcome::Skipped, 0, false},
                                           RewardCase{"AdmobFailed", false, AdOutcome::Failed, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsCallerTest, TheAdmobRewardedVideoServesOncePerLoad) {
    started();
    ads.setReady(AdFormat::VideoDefault, false);
    prefs.setInt(PrefKeys::kRewardAd, 1);
    frame();
    ads.finishShowing(AdOutcome::Completed);
    // Back to 0, so that a second reward would show up as 1 in the last check.
    prefs.setInt(PrefKeys::kRewardVideoFinished, 0);  // the menu paid
    prefs.setInt(PrefKeys::kRewardAd, 1);
    frame();
    frame();
    // Still the first show: the second request finds no loaded video, and two frames later nothing
    // has appeared.
    EXPECT_EQ(shows(AdFormat::AdmobRewarded), 1);
    EXPECT_FALSE(ads.anyOnScreen());
    EXPECT_EQ(prefs.getInt(PrefKeys::kRewardAd), 0);  // cleared all the same
    EXPECT_EQ(prefs.getInt(PrefKeys::kRewardVideoFinished), 0);
}

TEST_F(AdsCallerTest, ReadinessOfTheDefaultPlacementDecidesEvenWhenTheRewardedOneIsNotReady) {
    started();
    ads.setReady(AdFormat::VideoRewarded, false);
    LogCapture log;
    prefs.setInt(PrefKeys::kRewardAd, 1);
    // One frame is enough and finishShowing is not needed, because the failed show reports its
    // result at once.
    frame();
    // The network answered the show with a failure; the AdMob fallback was not tried.
    EXPECT_TRUE(log.contains(AdCallerScript::kNotFinished));
    // The sum covers both networks: neither the unready video nor the fallback may appear.
    EXPECT_EQ(shows(AdFormat::VideoRewarded) + shows(AdFormat::AdmobRewarded), 0);
    EXPECT_EQ(prefs.getInt(PrefKeys::kRewardVideoFinished), 0);
}

TEST_F(AdsCallerTest, TheAppInTheBackgroundStopsGameTimeAndComingBackRestartsIt) {
    started();
    w.setTimeScale(0.0f);  // say the pause dialog is open
    w.setBackground(true);
    EXPECT_EQ(w.timeScale(), 0.0f);
    w.setBackground(false);
    // Coming back sets the scale to 1 and does not restore the 0 from before.
    EXPECT_EQ(w.timeScale(), 1.0f);
    w.setTimeScale(0.5f);
    w.setBackground(true);
    EXPECT_EQ(w.timeScale(), 0.0f);
}

}  // namespace
}  // namespace pw

namespace pw {
namespace {

TEST(AdsCallerBuildIds, TestModeTakesTheAppsOwnIdsFromTheContent) {
    World world;
    // createUnbuilt and the later activateTree let the fields be filled in first, as loaded
    // content would do. The test above, which leaves the build fields alone, gets the
    // AdBuildSettings ids instead.
    auto& a = world.createUnbuilt("AdManager").addComponent<AdCallerScript>();
    a.AndroidTestMode = true;
    a.buildAdmobAppId = "ca-app-pub-1234567890123456~1234567890";
    a.buildAndroidVideoAdsId = "7654321";
    world.activateTree(a.gameObject());
    world.step(1 / 60.f);
    EXPECT_EQ(a.AdmobAppId, "ca-app-pub-1234567890123456~1234567890");
    EXPECT_EQ(a.VideoAdsId, "7654321");
    EXPECT_EQ(world.system<AdNetworks>().video().gameId(), "7654321");
}

// The build ids must travel from the template to the instance. If copying left them out, the
// instance would start in test mode without the ids checked here.
TEST(AdsCallerBuildIds, AnInstantiatedCopyKeepsTheBuildsOwnIds) {
    World world;
    GameObject& prefab = world.createUnbuilt("AdManager");
    auto& source = prefab.addComponent<AdCallerScript>();
    source.IOSTestMode = true;
    source.buildAdmobAppId = "ca-app-pub-1234567890123456~1234567890";
    source.buildIOSVideoAdsId = "7654321";
    // Comes after the fields are set, so that the template already carries them when it is
    // instantiated.
    world.makeTemplate(prefab);
    auto* a = world.instantiate(prefab).getComponent<AdCallerScript>();
    ASSERT_NE(a, nullptr);
    world.step(1 / 60.f);
    EXPECT_EQ(a->AdmobAppId, "ca-app-pub-1234567890123456~1234567890");
    EXPECT_EQ(a->VideoAdsId, "7654321");
    EXPECT_EQ(world.system<AdNetworks>().admob().appId(), "ca-app-pub-1234567890123456~1234567890");
}

}  // namespace
}  // namespace pw
