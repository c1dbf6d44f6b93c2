/*
 * Runs ads through a world's simulated networks: a test asks for an ad, loads it, steps the world
 * so that the load can finish, shows it and ends it with finishShowing. One AdNetworks system
 * hands out both the Mobile Ads plugin and the video network, so fill, counters and the ledger of
 * calls cover the two together. Fill is set per format and decides whether a load comes through.
 * The last two tests need no world and check the ledger's cap and changes to an event's handlers
 * during an emit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/kits/KitEvent.h"
#include "platform/kits/ads/AdNetworks.h"
#include "platform/kits/ads/AdRequest.h"
#include "platform/kits/ads/AdSimulationSettings.h"

namespace pw {
namespace {

// Well formed for an ad unit: 16 digits, a slash, 10 digits. An application id has a tilde in
// place of the slash.
constexpr const char* kUnit = "ca-app-pub-1234567890123456/1234567890";

class AdsKitTest : public ::testing::Test {
protected:
    // Declared first because the references below are taken from it when the fixture is built.
    World w;
    AdNetworks& ads = w.system<AdNetworks>();
    MobileAdsPlugin& admob = ads.admob();
    VideoAdNetwork& video = ads.video();
    AdRequest empty = AdRequest::Builder().build();
};

TEST_F(AdsKitTest, InterstitialGoesThroughItsLifecycleAndRecordsEveryCall) {
    std::vector<std::string> events;
    auto ad = admob.createInterstitial(kUnit);
    ad->onAdLoaded.subscribe([&] { events.push_back("loaded"); });
    ad->onAdOpening.subscribe([&] { events.push_back("opening"); });
    ad->onAdClosed.subscribe([&] { events.push_back("closed"); });
    EXPECT_EQ(ad->state(), AdState::Created);

    ad->loadAd(empty);
    EXPECT_EQ(ad->state(), AdState::Loading);
    EXPECT_FALSE(ad->isLoaded());  // a load finishes in a later frame
    // The load finishes during this step and not inside loadAd, so the answer changes from false
    // to true here.
    w.step(1 / 60.f);
    EXPECT_TRUE(ad->isLoaded());
    ad->show();
    EXPECT_EQ(ad->state(), AdState::Shown);
    // Returns whether there was an ad on screen to end, which is why the second call gives false.
    EXPECT_TRUE(ads.finishShowing(AdOutcome::Completed));
    EXPECT_EQ(ad->state(), AdState::Closed);
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_FALSE(ads.finishShowing(AdOutcome::Completed));  // nothing on screen any more

    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "closed"}));
    EXPECT_EQ(ads.shows(AdFormat::AdmobInterstitial), 1);
    EXPECT_EQ(ads.loads(AdFormat::AdmobInterstitial), 1);
    const std::string l = ad->label();
    // Queries are recorded too: each isLoaded above has its line with the answer, while state()
    // leaves none. Another isLoaded call anywhere in this test would therefore change the list.
    const std::vector<std::string> expected{l + ".create " + kUnit,
                                            l + ".loadAd " + kUnit + " (empty request)",
                                            l + ".isLoaded -> false",
                                            l + ".isLoaded -> true",
                                            l + ".show",
                                            l + ".finish completed",
                                            l + ".isLoaded -> false"};
    EXPECT_EQ(std::vector<std::string>(ads.ledger().calls().begin(), ads.ledger().calls().end()), expected);
}

TEST_F(AdsKitTest, FillDecidesReadinessBothWays) {
    ads.setReady(AdFormat::AdmobInterstitial, false);
    auto ad = admob.createInterstitial(kUnit);
    ad->loadAd(empty);
    w.step(1 / 60.f);
    w.step(1 / 60.f);
    EXPECT_EQ(ad->state(), AdState::Loading);  // no fill: it waits, it does not fail

    // Fill that comes back does not complete the load on the spot: the waiting ad picks it up in
    // the next step.
    ads.setReady(AdFormat::AdmobInterstitial, true);
    EXPECT_FALSE(ad->isLoaded());
    w.step(1 / 60.f);
    EXPECT_TRUE(ad->isLoaded());

    ads.setReady(AdFormat::AdmobInterstitial, false);  // a loaded ad loses its fill at once
    EXPECT_FALSE(ad->isLoaded());
    // Without fill the show is ignored, and the count of shows stays at zero.
    ad->show();
    EXPECT_EQ(ads.shows(AdFormat::AdmobInterstitial), 0);

    // Fill of one kind leaves the others alone.
    auto banner = admob.createBanner(kUnit, AdSize::SmartBanner, AdPosition::Top);
    banner->loadAd(empty);
    w.step(1 / 60.f);
    EXPECT_TRUE(banner->visible());
}

TEST_F(AdsKitTest, MalformedUnitIdFailsTheLoadWithAWarning) {
    LogCapture log;
    // Besides the first, these have too few digits, an application id's tilde, and a wrong prefix.
    for (const char* id : {"", "ca-app-pub-1234/5678", "ca-app-pub-1234567890123456~1234567890",
                           "xx-app-pub-1234567890123456/1234567890"}) {
        auto ad = admob.createInterstitial(id);
        std::string reason;
        ad->onAdFailedToLoad.subscribe([&](const std::string& r) { reason = r; });
        ad->loadAd(empty);
        w.step(1 / 60.f);
        EXPECT_EQ(ad->state(), AdState::Failed) << id;
        EXPECT_FALSE(reason.empty()) << id;
        EXPECT_TRUE(
            log.contains("Mobile ads: " + ad->label() + " failed to load: the ad unit id \"" + id + "\" is malformed"))
            << id;
    }
}

TEST_F(AdsKitTest, MalformedAppIdIsWarnedAboutButStillStartsThePlugin) {
    EXPECT_TRUE(MobileAdsPlugin::wellFormedAppId("ca-app-pub-1234567890123456~1234567890"));
    LogCapture log;
    // A unit id's separator, a short id and a letter among the digits are all refused.
    for (const char* id : {"ca-app-pub-1234567890123456/1234567890", "ca-app-pub-1234~5678",
                           "ca-app-pub-123456789012345x~1234567890"}) {
        EXPECT_FALSE(MobileAdsPlugin::wellFormedAppId(id)) << id;
        // A plugin apart from the fixture's, with its own ledger, so each id gets a first
        // initialisation.
        MobileAdsPlugin plugin(std::make_shared<AdLedger>());
        plugin.initialize(id);
        EXPECT_TRUE(plugin.initialized()) << id;
        EXPECT_TRUE(log.contains(std::string("Mobile ads: the application id \"") + id + "\" is malformed")) << id;
    }
}

TEST_F(AdsKitTest, DestroyedAdsIgnoreLoadsAndShowsButOneOnScreenStaysUntilItEnds) {
    auto ad = admob.createInterstitial(kUnit);
    ad->loadAd(empty);
    w.step(1 / 60.f);
    ad->show();
    // Destroying an ad that is on screen does not end it; finishShowing still finds it afterwards.
    ad->destroy();
    // A weak pointer, so that the test itself does not keep the ad alive. After the reset just the
    // networks' side holds it, until the ad ends.
    std::weak_ptr<InterstitialAd> watch = ad;
    ad.reset();  // the game lets go of it in the frame it showed it
    ASSERT_FALSE(watch.expired());
    EXPECT_TRUE(watch.lock()->onScreen());
    EXPECT_TRUE(ads.finishShowing(AdOutcome::Skipped));
    EXPECT_TRUE(watch.expired());  // gone once it ended

    auto other = admob.createInterstitial(kUnit);
    other->destroy();
    // Ignored after destroy: the state stays Created, and the counts below remain at the 1 left by
    // the first ad.
    other->loadAd(empty);
    w.step(1 / 60.f);
    EXPECT_EQ(other->state(), AdState::Created);
    other->show();
    EXPECT_EQ(ads.loads(AdFormat::AdmobInterstitial), 1);
    EXPECT_EQ(ads.shows(AdFormat::AdmobInterstitial), 1);
}

TEST_F(AdsKitTest, SharedRewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    auto rv = admob.rewardBasedVideo();
    // There is one shared object, so the handlers subscribed once below hear all three rounds.
    EXPECT_EQ(rv, admob.rewardBasedVideo());
    int rewarded = 0, closed = 0, failed = 0;
    rv->onAdRewarded.subscribe([&](const AdReward&) { ++rewarded; });
    rv->onAdClosed.subscribe([&] { ++closed; });
    rv->onAdFailedToShow.subscribe([&](const std::string&) { ++failed; });

    struct Case {
        AdOutcome outcome;
        int rewarded, closed, failed;
        AdState after;
    };
    // Completed pays and closes, Skipped closes without pay, and Failed reports the failure with
    // neither. The rounds reuse one ad, so it must accept a new load after Closed, and the last
    // round relies on that as well.
    for (const Case& c :
         {Case{AdOutcome::Completed, 1, 1, 0, AdState::Closed}, Case{AdOutcome::Skipped, 0, 1, 0, AdState::Closed},
          Case{AdOutcome::Failed, 0, 0, 1, AdState::Failed}}) {
        rewarded = closed = failed = 0;
        rv->loadAd(empty, kUnit);
        w.step(1 / 60.f);
        ASSERT_TRUE(rv->isLoaded());
        rv->show();
        // Showing uses the load up, so each round has to load again.
        EXPECT_FALSE(rv->isLoaded());
        rv->show();  // a second show while on screen does nothing
        ads.finishShowing(c.outcome);
        ads.finishShowing(c.outcome);  // and the ad ends once
        EXPECT_EQ(rewarded, c.rewarded) << adOutcomeName(c.outcome);
        EXPECT_EQ(closed, c.closed) << adOutcomeName(c.outcome);
        EXPECT_EQ(failed, c.failed) << adOutcomeName(c.outcome);
        EXPECT_EQ(rv->state(), c.after);
    }
    // One per round: the repeated show calls add nothing, while the round that ended in failure
    // does count.
    EXPECT_EQ(ads.shows(AdFormat::AdmobRewarded), 3);
}

TEST_F(AdsKitTest, LoadedBannerShowsItselfUntilDestroyed) {
    auto banner = admob.createBanner(kUnit, AdSize::SmartBanner, AdPosition::Top);
    banner->loadAd(empty);
    EXPECT_FALSE(banner->visible());
    // There is no call to show: the load finishing in this step puts the banner up and counts as
    // its show.
    w.step(1 / 60.f);
    EXPECT_TRUE(banner->visible());
    EXPECT_EQ(ads.shows(AdFormat::AdmobBanner), 1);
    EXPECT_EQ(admob.currentBanner(), banner);
    EXPECT_FALSE(ads.anyOnScreen());  // a banner is not a full-screen ad
    banner->destroy();
    EXPECT_FALSE(banner->visible());
    EXPECT_EQ(admob.currentBanner(), nullptr);
}

TEST_F(AdsKitTest, VideoPlacementsAreReadyAFrameAfterInitialisationAndAfterEachShow) {
    EXPECT_FALSE(video.isReady());
    video.initialize("1234567", true);
    EXPECT_TRUE(video.testMode());
    // Initialising starts the fetch, and the placements become ready in the next step.
    EXPECT_FALSE(video.isReady());
    w.step(1 / 60.f);
    EXPECT_TRUE(video.isReady());
    EXPECT_TRUE(video.isReady(VideoAdNetwork::kRewardedPlacement));

    std::vector<std::string> ends;
    video.onFinish.subscribe(
        [&](const std::string& p, VideoShowResult r) { ends.push_back(p + " " + videoShowResultName(r)); });
    video.show(VideoAdNetwork::kRewardedPlacement);
    EXPECT_TRUE(video.onScreen());
    // The default placement is ready, but the rewarded video holds the screen. onFinish reports
    // the failure before show returns, and the running video goes on.
    video.show();  // one video at a time: the second fails at once
    EXPECT_EQ(ends, std::vector<std::string>{"default Failed"});
    EXPECT_TRUE(ads.finishShowing(AdOutcome::Completed));
    EXPECT_FALSE(video.isReady(VideoAdNetwork::kRewardedPlacement));  // fetching the next one
    w.step(1 / 60.f);
    EXPECT_TRUE(video.isReady(VideoAdNetwork::kRewardedPlacement));
    video.show("interstitialVideo");  // unknown placement
    // In order of ending and not of showing: the refused default video comes before the rewarded
    // one, which was started first.
    EXPECT_EQ(ends, (std::vector<std::string>{"default Failed", "rewardedVideo Finished", "interstitialVideo Failed"}));
    EXPECT_EQ(ads.shows(AdFormat::VideoRewarded), 1);
    // The refused show is not counted.
    EXPECT_EQ(ads.shows(AdFormat::VideoDefault), 0);
}

TEST_F(AdsKitTest, VideoNetworkKeepsItsFirstInitialisationAndNeedsAWellFormedGameId) {
    LogCapture log;
    video.initialize("12345", false);
    // This id is well formed but comes second, so it is ignored. The network stays with the
    // malformed one and has no video ready.
    video.initialize("1234567", false);
    w.step(1 / 60.f);
    EXPECT_EQ(video.gameId(), "12345");
    EXPECT_FALSE(video.isReady());
    EXPECT_TRUE(log.contains("Video ads: the game id \"12345\" is malformed; no video will be ready"));
}

TEST_F(AdsKitTest, VideoFillIsPerPlacement) {
    video.initialize("1234567", false);
    // Withholds fill from the default placement alone; the rewarded one becomes ready in the same
    // step regardless.
    ads.setReady(AdFormat::VideoDefault, false);
    w.step(1 / 60.f);
    EXPECT_FALSE(video.isReady());
    EXPECT_TRUE(video.isReady(VideoAdNetwork::kRewardedPlacement));
    ads.setReady(AdFormat::VideoDefault, true);
    w.step(1 / 60.f);
    EXPECT_TRUE(video.isReady());
}

TEST_F(AdsKitTest, FinishEndsTheAdShownLastAcrossBothNetworks) {
    video.initialize("1234567", false);
    auto ad = admob.createInterstitial(kUnit);
    ad->loadAd(empty);
    w.step(1 / 60.f);
    ad->show();
    video.show();
    // The video was shown last, so it ends first and leaves the interstitial on screen for the
    // second call.
    EXPECT_TRUE(ads.finishShowing(AdOutcome::Skipped));
    EXPECT_FALSE(video.onScreen());
    EXPECT_TRUE(ad->onScreen());
    EXPECT_TRUE(ads.finishShowing(AdOutcome::Completed));
    EXPECT_FALSE(ads.anyOnScreen());
}

TEST_F(AdsKitTest, TheSceneSettingGivesEachKindItsFill) {
    // Made unbuilt so that the two fields can be set before the component goes live in
    // activateTree.
    GameObject& o = w.createUnbuilt("AdSimulation");
    auto& settings = o.addComponent<AdSimulationSettings>();
    settings.admobInterstitial = false;
    settings.videoRewarded = false;
    w.activateTree(o);
    // Goes through all formats, so it also shows that kinds left at their default keep their fill.
    for (AdFormat f : kAllAdFormats)
        EXPECT_EQ(ads.ready(f), f != AdFormat::AdmobInterstitial && f != AdFormat::VideoRewarded) << adFormatName(f);
}

TEST(AdsKitLedger, CallsSinceSurvivesTheCap) {
    AdLedger ledger;
    const uint64_t mark = ledger.callCount();
    // Ten more than fit: "call 0" to "call 9" drop out and "call 10" becomes the oldest kept.
    for (size_t i = 0; i < AdLedger::kMaxCalls + 10; ++i) ledger.record("call " + std::to_string(i));
    EXPECT_EQ(ledger.calls().size(), AdLedger::kMaxCalls);
    EXPECT_EQ(ledger.calls().front(), "call 10");
    EXPECT_EQ(ledger.callsSince(mark).size(), AdLedger::kMaxCalls);
    // The mark counts calls ever recorded and not those still kept, so it stays valid although the
    // ledger is full and the next record drops another line.
    const uint64_t late = ledger.callCount();
    ledger.record("last");
    EXPECT_EQ(ledger.callsSince(late), std::deque<std::string>{"last"});
    EXPECT_TRUE(ledger.callsSince(ledger.callCount() + 100).empty());  // a mark past the end
}

TEST(AdsKitEvent, HandlersRemovedDuringAnEmitAreSkippedAndAddedOnesWaitForTheNext) {
    KitEvent<int> event;
    std::vector<std::string> heard;
    // Filled in after the first handler is subscribed. That handler captures it by reference and
    // so reads the real id when the event is emitted.
    KitEvent<int>::Id second = 0;
    event.subscribe([&](int v) {
        heard.push_back("first " + std::to_string(v));
        // The second handler is still due in this emit, and removing it here must keep it from
        // running.
        event.unsubscribe(second);
        event.subscribe([&](int x) { heard.push_back("late " + std::to_string(x)); });
    });
    second = event.subscribe([&](int v) { heard.push_back("second " + std::to_string(v)); });
    event.emit(1);
    // The handler added during the emit has not run either; it would first be heard in another
    // one.
    EXPECT_EQ(heard, std::vector<std::string>{"first 1"});
    EXPECT_FALSE(event.unsubscribe(second));
    // The first handler and the late one remain.
    EXPECT_EQ(event.size(), 2u);
}

}  // namespace
}  // namespace pw
