// Everything the program writes, as a careless or hostile user meets it: outputs that name the
// store or the script, full disks and devices, cut recordings; and expectations that must not
// hold on NaN.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "TestProcess.h"
#include "apps/CommandLineRun.h"
#include "parkway/Cli.h"
#include "parkway/OutputFile.h"
#include "parkway/Runner.h"
#include "parkway/ScriptParser.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefStore.h"

namespace pw::runner {
namespace {
namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::set<std::string> listing(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

class Outputs : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = (fs::temp_directory_path() / "parkway-outputs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        dir = name;
    }
    void TearDown() override { fs::remove_all(dir); }

    Said run(std::vector<std::string> args) { return runParkway(std::move(args)); }
    std::string file(const std::string& name, const std::string& text) { return writeFile(dir, name, text); }

    fs::path dir;
};

// An output naming the store would truncate it before it opens (a blank store: cash and
// levels gone, status 0); one naming the script would overwrite what is being played.
TEST_F(Outputs, AnOutputThatNamesTheStoreOrTheScriptIsRefused) {
    const std::string store = (dir / "prefs.sqlite").string();
    {
        auto prefs = PrefStore::open(store);
        prefs->setInt("Cash", 123456);
    }
    const std::string script = file("play.scn", "frames 2\n");
    fs::create_symlink(store, dir / "link-to-store");
    const std::string scriptText = slurp(script), storeBytes = slurp(store);
    struct Case {
        std::vector<std::string> args;
        const char* names;
    };
    const Case cases[] = {
        {{"run", script, "--prefs", store, "--state-trace", store}, "names the preference store"},
        {{"run", script, "--prefs", store, "--record", store}, "names the preference store"},
        {{"run", script, "--prefs", store, "--record", (dir / "link-to-store").string()}, "names the preference store"},
        {{"run", script, "--prefs", store, "--state-trace", store + "-wal"}, "a file of the preference store"},
        {{"run", script, "--record", script}, "names the script"},
        {{"run", script, "--state-trace", (dir / "." / "play.scn").string()}, "names the script"},
        {{"run", script, "--record", (dir / "both").string(), "--state-trace", (dir / "both").string()},
         "names the file of --record"},
        {{"shot", script, "--prefs", store, "--out", store}, "names the preference store"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const Said s = run(c.args);
        EXPECT_EQ(s.status, kScriptError);
        EXPECT_THAT(s.err, HasSubstr(c.names));
        EXPECT_EQ(slurp(script), scriptText);
        EXPECT_EQ(slurp(store), storeBytes);
    }
    EXPECT_EQ(PrefStore::open(store)->getInt("Cash"), 123456);
}

// A full disk (here /dev/full) under a trace or a recording is an error, not status 0.
TEST_F(Outputs, AFailedWriteOfATraceOrRecordingFailsTheRun) {
    const std::string script = file("play.scn", "frames 30\n");
    for (const char* option : {"--state-trace", "--record"}) {
        SCOPED_TRACE(option);
        const Said s = run({"run", script, option, "/dev/full"});
        EXPECT_EQ(s.status, kScriptError);
        EXPECT_THAT(s.err, HasSubstr("could not write the"));
        EXPECT_THAT(s.err, HasSubstr("/dev/full: No space left on device"));
        EXPECT_THAT(s.out, Not(HasSubstr("held")));
    }
    // A folder cannot be written at all.
    const Said folder = run({"run", script, "--record", dir.string()});
    EXPECT_EQ(folder.status, kScriptError);
    EXPECT_THAT(folder.err, HasSubstr("a folder"));
}

// A recording ends with a line of its own: one cut short (a full disk, a killed run) is
// refused instead of replaying as a valid, shorter scenario.
TEST_F(Outputs, ARecordingCutShortIsRefused) {
    const std::string script = file("play.scn", "prefs Cash 5\nframes 3\nprefs Cash 6\nframes 2\n");
    const std::string recorded = (dir / "rec.scn").string();
    ASSERT_EQ(run({"run", script, "--record", recorded}).status, kPassed);
    const std::string whole = slurp(recorded);
    ASSERT_THAT(whole, HasSubstr(std::string(kRecordingLastLine)));
    EXPECT_EQ(run({"run", recorded}).status, kPassed);

    const std::string cut = whole.substr(0, whole.find("prefs Cash 6"));
    const std::string cutFile = file("cut.scn", cut);
    const Said s = run({"run", cutFile});
    EXPECT_EQ(s.status, kScriptError);
    EXPECT_THAT(s.err, HasSubstr("the recording is cut off"));
    // A hand-written script needs no end line, nor does a recording made before it existed.
    EXPECT_NO_THROW(parseScript("frames 1\n", "hand.scn"));
    EXPECT_NO_THROW(parseScript(
        "# Recorded by parkway: replay with `parkway run` to play the same frames again.\nframes 1\n", "old.scn"));
}

// Whole-file writes (pictures, generated scenes): complete or not at all, onto regular files
// only, nothing left beside the target on failure.
TEST_F(Outputs, AWholeFileIsWrittenCompleteOrNotAtAll) {
    const fs::path target = dir / "picture.png";
    ASSERT_EQ(output::writeWholeFile(target, "first"), std::nullopt);
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    ASSERT_EQ(output::writeWholeFile(target, "second"), std::nullopt);
    EXPECT_EQ(slurp(target), "second");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0640));
    fs::create_symlink(target, dir / "link.png");
    ASSERT_EQ(output::writeWholeFile(dir / "link.png", "third"), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(dir / "link.png"));
    EXPECT_EQ(slurp(target), "third");

    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_directory(dir / "folder");
    const std::pair<fs::path, const char*> refused[] = {{dir / "pipe", "a pipe"},
                                                        {dir / "folder", "a folder"},
                                                        {"", "empty"},
                                                        {"/dev/null", "a device"},
                                                        {dir / "missing" / "x.png", "does not exist"}};
    for (const auto& [path, why] : refused) {
        SCOPED_TRACE(path.string());
        const auto problem = output::writeWholeFile(path, "bytes");
        ASSERT_TRUE(problem.has_value());
        EXPECT_THAT(*problem, HasSubstr(why));
    }
    EXPECT_TRUE(fs::is_fifo(dir / "pipe"));

    // Out of room (a file-size limit stands in for a full disk): the old file stays whole.
    const int status = inChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const auto problem = output::writeWholeFile(target, std::string(100000, 'x'));
        return problem && problem->find("File too large") != std::string::npos ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(slurp(target), "third");
    EXPECT_EQ(listing(dir), (std::set<std::string>{"picture.png", "link.png", "pipe", "folder"}));
}

// NaN passes every "greater than tolerance" test: expectations must fail on it instead.
TEST(OutputsExpect, ExpectationsDoNotHoldOnNaN) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const char* expectation : {"expect position Blown 0 0 0", "expect position Blown 5 5 5 0.5",
                                    "expect field Blown Transform.localPosition == 0,0,0"}) {
        SCOPED_TRACE(expectation);
        std::ostringstream err;
        Runner runner(RunOptions{}, err);
        runner.onWorldReady([&](World& w) { w.createObject("Blown").transform().setPosition(Vec3(nan, 0, 0)); });
        EXPECT_NE(runner.run(parseScript(std::string("frames 1\n") + expectation + "\n", "t.scn")), kPassed);
    }
    for (CompareOp op : {CompareOp::Eq, CompareOp::Lt, CompareOp::Le, CompareOp::Gt, CompareOp::Ge, CompareOp::Ne})
        EXPECT_FALSE(compareNumbers(std::nan(""), op, 1, 0.5));
}

// Numbers beyond float range would reach the game as infinities; lone CRs end lines.
TEST(OutputsScript, NumbersBeyondFloatRangeAreRefusedAndLoneCarriageReturnsEndLines) {
    for (const char* script : {"move #Player 0 1 0 1e300\n", "expect position #Player 1e39 0 0\n", "axis V -1e39\n"}) {
        SCOPED_TRACE(script);
        try {
            parseScript(script, "t.scn");
            ADD_FAILURE() << "accepted";
        } catch (const ScriptError& e) {
            EXPECT_THAT(e.what(), HasSubstr("beyond the range of a float"));
        }
    }
    const Script s = parseScript("# a comment\rframes 2\rexpect scene -1\r", "mac.scn");
    ASSERT_EQ(s.commands.size(), 2u);
    EXPECT_EQ(s.commands[1].line, 3);
    EXPECT_EQ(parseScript("frames 1\r\nframes 2\r\n", "dos.scn").commands.size(), 2u);
}

}  // namespace
}  // namespace pw::runner
