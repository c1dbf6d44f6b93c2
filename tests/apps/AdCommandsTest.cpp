/*
 * Covers the scenario runner's ad commands in two stages. The parse tests check that script text
 * becomes typed commands, or a ScriptError naming the line. The run tests play whole scripts
 * through a Runner with one AdCallerScript in its world, and check the exit status and error text.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ads/AdCallerScript.h"
#include "parkway/Runner.h"
#include "parkway/ScriptParser.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace pw::runner {
namespace {

TEST(AdsScenarioParse, AdCommandsAreCheckedBeforeAnythingRuns) {
    const Script s = parseScript(
        "ad ready admob.interstitial false\n"
        "ad finish skipped\n"
        "expect ad shown video.rewardedVideo 2\n"
        "expect ad loaded admob.banner true\n",
        "t.scn");
    // Asserted because the lines below index all four commands. std::get throws if a command was
    // parsed into another type, which also fails the test.
    ASSERT_EQ(s.commands.size(), 4u);
    const auto& ready = std::get<cmd::AdReady>(std::get<AdCommand>(s.commands[0].body));
    EXPECT_EQ(ready.format, AdFormat::AdmobInterstitial);
    EXPECT_FALSE(ready.ready);
    EXPECT_EQ(std::get<cmd::AdFinish>(std::get<AdCommand>(s.commands[1].body)).outcome, AdOutcome::Skipped);
    const auto& shown = std::get<cmd::ExpectAdShown>(std::get<AdCommand>(s.commands[2].body));
    EXPECT_EQ(shown.format, AdFormat::VideoRewarded);
    EXPECT_EQ(shown.count, 2);
    EXPECT_TRUE(std::get<cmd::ExpectAdLoaded>(std::get<AdCommand>(s.commands[3].body)).loaded);

    struct Bad {
        const char* line;
        const char* message;
    };
    // Covers unknown words, missing and surplus arguments, and counts that are negative or have
    // trailing characters.
    for (const Bad& b : {
             Bad{"ad ready admob.video true", "\"admob.video\" is not an ad kind"},
             Bad{"ad ready video.default maybe", "expected true or false, got \"maybe\""},
             Bad{"ad ready video.default", "too few arguments"},
             Bad{"ad finish watched", "expected completed, skipped or failed, got \"watched\""},
             Bad{"ad finish completed now", "too many arguments"},
             Bad{"ad skip", "unknown ad command \"skip\""},
             Bad{"ad", "ad what?"},
             Bad{"expect ad shown admob.banner -1", "count \"-1\" is not a whole number of 0 or more"},
             Bad{"expect ad shown admob.banner 1x", "count \"1x\""},
             Bad{"expect ad played admob.banner 1", "unknown expectation \"expect ad played\""},
         }) {
        try {
            parseScript(std::string("frames 1\n") + b.line + "\n", "t.scn");
            ADD_FAILURE() << b.line << " was accepted";
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.line(), 2) << b.line;
            // Looks for a part of the message, so an entry may give just its beginning, as the one
            // for 1x does.
            EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << b.line << ": " << e.what();
        }
    }
}

struct Outcome {
    int status;
    std::string err;
};

// Runs one script from parsing to exit status. A ScriptError is not caught here, so a script that
// does not parse fails the calling test.
Outcome play(const std::string& text) {
    std::ostringstream err;
    Runner runner(RunOptions{}, err);
    // Registered before run, so the component exists when the first scripted frame is stepped.
    runner.onWorldReady([](World& w) {
        auto& ads = w.createObject("AdManager").addComponent<AdCallerScript>();
        ads.levelwithoutads = -2;  // no scene runs here: the gate is open
        // Test mode supplies the unit ids, which this helper does not set itself.
        ads.AndroidTestMode = true;
    });
    const int status = runner.run(parseScript(text, "t.scn"));
    return {status, err.str()};
}

TEST(AdsScenarioRun, CommandsDriveTheNetworksAndCheckWhatTheyShowed) {
    // The first two frames start the component and finish its loads. Turning the default video off
    // sends the game-over request to the interstitial, whose replacement needs one more frame to
    // load. Turning it on again sends the reward request to the video network, and completing that
    // video sets the preference.
    const Outcome o = play(
        "frames 2\n"
        "expect ad loaded admob.interstitial true\n"
        "expect ad loaded admob.banner false\n"
        "ad ready video.default false\n"
        "prefs Adsss_GameOver_Ad 1\n"
        "frames 1\n"
        "expect ad shown admob.interstitial 1\n"
        "expect ad shown video.default 0\n"
        "expect ad loaded admob.interstitial false\n"  // the fresh one is still loading
        "ad finish completed\n"
        "frames 1\n"
        "expect ad loaded admob.interstitial true\n"
        "prefs Adsss_Banner_Ad 1\n"
        "frames 2\n"
        "expect ad loaded admob.banner true\n"
        "expect ad shown admob.banner 1\n"
        "ad ready video.default true\n"
        "frames 1\n"
        "prefs Adss_Reward_Ad 1\n"
        "frames 1\n"
        "expect ad shown video.rewardedVideo 1\n"
        "ad finish completed\n"
        "expect pref RewardVideoFinished == 1\n");
    EXPECT_EQ(o.status, kPassed) << o.err;
}

TEST(AdsScenarioRun, FailuresNameTheKindAndWhatWasSeen) {
    struct Case {
        const char* script;
        const char* message;
    };
    for (const Case& c : {
             Case{"frames 2\nexpect ad shown admob.interstitial 1\n",
                  "t.scn:2: expected admob.interstitial shown 1 times, it was shown 0 times"},
             Case{"frames 2\nexpect ad loaded admob.rewarded false\n",
                  "t.scn:2: expected admob.rewarded not loaded, it is loaded"},
             Case{"frames 2\nad finish completed\n", "t.scn:2: ad finish completed: no ad is on screen"},
         }) {
        const Outcome o = play(c.script);
        EXPECT_EQ(o.status, kExpectationFailed) << c.script;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    }
}

}  // namespace
}  // namespace pw::runner
