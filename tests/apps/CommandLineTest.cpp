// The command line as a newcomer meets it: what each mistake says, the pass line, `tree`.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "apps/CommandLineRun.h"
#include "parkway/Cli.h"
#include "parkway/Runner.h"
#include "parkway/ScriptParser.h"
#include "platform/core/World.h"

namespace pw::runner {
namespace {

namespace fs = std::filesystem;

// A window that draws nothing and is closed by its viewer after closeAfter frames.
class StandInWindow : public WindowHost {
public:
    // The default is a count no test reaches, so the window stays open until the script ends by
    // itself.
    uint64_t closeAfter = UINT64_MAX;
    int shots = 0;
    int play(Runner& runner, const Script& script, bool keepPlaying) override {
        // The hook answers false once the frame count reaches closeAfter, which is how the runner
        // learns that the viewer left. It captures this, so the window has to outlive the run, and
        // it must be set before run() starts.
        runner.onHostFrame([this](World& w) { return w.frameCount() < closeAfter; });
        runner.setKeepPlaying(keepPlaying);
        return runner.run(script);
    }
    // Only counts the call: no script is played and no picture is written, so a status of 0 means
    // just that the command got as far as the window.
    int shot(Runner&, const Script&, const std::filesystem::path&, int, int, bool) override {
        ++shots;
        return 0;
    }
};

// Gives each test an empty folder of its own and removes it afterwards. Scripts, stores and scenes
// are written there, and their full paths come back as text because the messages under test repeat
// them.
class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together keep test processes running side by side out
        // of each other's folders.
        dir = fs::temp_directory_path() / ("parkway-cli-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process that died may have left a folder under the same name; removing one that does
        // not exist is no error.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    Said run(std::vector<std::string> args, WindowHost* window = nullptr) {
        return runParkway(std::move(args), window);
    }
    std::string file(const std::string& name, const std::string& text) { return writeFile(dir, name, text); }

    fs::path dir;
};

TEST_F(CommandLine, EachMistakeSaysWhatIsWrongAndExitsTwo) {
    // A valid script, so in the cases that use it the option after it is the only mistake.
    const std::string ok = file("ok.scn", "frames 1\nexpect scene -1\n");
    const std::string notFolder = file("notes.txt", "not a content folder");
    const std::string noFolder = (dir / "missing" / "store.sqlite").string();
    struct Case {
        std::vector<std::string> args;
        std::string err;  // the whole of stderr, or its start when it ends in "..."
    };
    // Raw escape bytes go in and must come out as visible text: the third command is 8 bytes long
    // with a real escape byte, and the message spells it \x1b. The limits are tried from just
    // outside or well outside, such as 0 for --fps, whose range starts at 1.
    const std::vector<Case> cases = {
        {{}, "parkway: no command given; the commands are run, play, tree..."},
        {{"frob"},
         "parkway: unknown command \"frob\"; the commands are run, play, tree, shot, chaos (parkway --help tells "
         "more)\n"},
        {{std::string("fr\x1b[2Job", 8)}, "parkway: unknown command \"fr\\x1b[2Job\"..."},
        {{"run", dir.string()}, dir.string() + ": is a directory, not a script file\n"},
        {{"run", (dir / "none.scn").string()}, (dir / "none.scn").string() + ": no such script file\n"},
        {{"run", ok, "--fps", "abc"}, "--fps: \"abc\" is not a number..."},
        {{"run", ok, "--fps", "0"}, "--fps: 0 must lie between 1 and 1000..."},
        {{"run", ok, "--seed", "-3"}, "--seed: -3 must lie between 0 and 4294967295..."},
        {{"run", ok, "--content", notFolder}, "parkway: content folder " + notFolder + " is not a folder\n"},
        {{"run", ok, "--content", (dir / "nowhere").string()},
         "parkway: content folder " + (dir / "nowhere").string() + " not found\n"},
        {{"run", ok, "--prefs", noFolder},
         "parkway: the folder of the preference store " + noFolder + " does not exist\n"},
        {{"tree", "--content", notFolder}, "parkway: content folder " + notFolder + " is not a folder\n"},
    };
    for (const Case& c : cases) {
        const Said s = run(c.args);
        // back() on an empty vector is undefined, and the first case has no arguments.
        const std::string what = c.args.empty() ? std::string("(nothing)") : c.args.back();
        EXPECT_EQ(s.status, 2) << what << ": " << s.err;
        if (c.err.size() > 3 && c.err.ends_with("...")) {
            const std::string start = c.err.substr(0, c.err.size() - 3);
            // substr stops at the end of a shorter string, so too little output shows up as a
            // mismatch and does not throw.
            EXPECT_EQ(s.err.substr(0, start.size()), start) << what;
        } else {
            EXPECT_EQ(s.err, c.err) << what;
        }
        // Checked for each case, since a comparison of the start alone would miss an escape byte
        // further on.
        EXPECT_EQ(s.err.find('\x1b'), std::string::npos) << what;
    }
    EXPECT_FALSE(fs::exists(dir / "missing"));  // never created on the way
}

TEST_F(CommandLine, AScriptThatTriesNothingIsAScriptError) {
    struct Case {
        const char* text;
        // Null where only the status and the empty output matter; the case then fails for another
        // reason than an idle script.
        const char* message;
    };
    // Comments and blank lines count as no command. In the last case there are commands, but
    // frames 0 plays nothing, and setting a preference or tapping a key checks nothing.
    const Case cases[] = {
        {"", "the script is empty: no command to run"},
        {"# only a comment\n\n   \n", "the script is empty: no command to run"},
        {"prefs Cash 5\nset-aside\n", nullptr},  // an unknown command is found first
        {"prefs Cash 5\nframes 0\nkey W tap\n",
         "the script runs no frame and checks nothing (add start, frames or an expect)"},
    };
    for (const Case& c : cases) {
        const std::string path = file("idle.scn", c.text);
        const Said s = run({"run", path});
        EXPECT_EQ(s.status, 2) << c.text;
        EXPECT_EQ(s.out, "") << c.text;
        if (c.message) {
            EXPECT_EQ(s.err, path + ": " + c.message + "\n") << c.text;
        }
    }
    // Either one is enough.
    EXPECT_EQ(run({"run", file("frames.scn", "prefs Cash 5\nframes 1\n")}).status, 0);
    // An expectation alone passes without a single frame played.
    EXPECT_EQ(run({"run", file("checks.scn", "expect pref Cash absent\n")}).status, 0);
}

TEST_F(CommandLine, APassingRunSaysHowMuchItCheckedAndRan) {
    // Three frames at the default 60 per second make 3 / 60 = 0.05 s.
    const std::string two = file("two.scn", "frames 3\nexpect pref Cash absent\nexpect scene -1\n");
    Said s = run({"run", two});
    EXPECT_EQ(s.status, 0) << s.err;
    EXPECT_EQ(s.out, two + ": 2 expectations held, 3 frames, 0.05 s of game time\n");
    EXPECT_EQ(s.err, "");
    const std::string one = file("one.scn", "seconds 1\nexpect ad shown admob.banner 0\n");
    // One second at 30 frames per second is 30 frames, so the game time stays 1.00 s while the
    // frame count follows --fps. A single expectation also takes the singular in the line.
    s = run({"run", one, "--fps", "30"});
    EXPECT_EQ(s.out, one + ": 1 expectation held, 30 frames, 1.00 s of game time\n");
    // A failed run prints no such line.
    s = run({"run", file("fail.scn", "frames 1\nexpect scene 4\n")});
    // Status 1 is an expectation that did not hold; 2 is kept for mistakes in the command or the
    // script.
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.out, "");
}

TEST_F(CommandLine, AWindowSessionSaysHowItEnded) {
    const std::string script = file("watch.scn", "frames 10\nexpect pref Cash absent\n");
    StandInWindow window;
    // The window stays open here, so the script ends first and the line reads as it does without a
    // window: 10 / 60 rounds to 0.17 s.
    Said s = run({"run", script, "--window"}, &window);
    EXPECT_EQ(s.status, 0) << s.err;
    EXPECT_EQ(s.out, script + ": 1 expectation held, 10 frames, 0.17 s of game time\n");
    // Closed while the script still ran: the line says what was not played.
    window.closeAfter = 4;
    s = run({"run", script, "--window"}, &window);
    EXPECT_EQ(s.out,
              script + ": the window was closed at line 1; 0 expectations held, 4 frames, 0.07 s of game time\n");
    window.closeAfter = 30;
    // No script is named here, so the session lasts until the window closes at 30 frames, 0.50 s,
    // and the summary tells the state of the game instead of expectations.
    s = run({"play", "--window"}, &window);
    EXPECT_EQ(s.status, 0) << s.err;
    EXPECT_EQ(s.out,
              "parkway play: the window was closed\ndone: the menu, cash 1000, 1 career level open, 30 frames, 0.50 s "
              "of game time\n");
}

TEST_F(CommandLine, AShotThatCannotBeWrittenIsRefusedBeforeItPlays) {
    const std::string script = file("shot.scn", "frames 1\n");
    const std::string notFolder = file("notes.txt", "text");
    const std::string missing = (dir / "pictures").string();
    struct Case {
        std::string out, why;
    };
    // The three ways a picture path fails: its folder is missing, its folder is really a file, or
    // the path itself is a folder.
    const Case cases[] = {
        {missing + "/menu.png", "the folder " + missing + " does not exist"},
        {notFolder + "/menu.png", notFolder + " is not a folder"},
        {dir.string(), dir.string() + " is a folder, not a picture file"},
    };
    StandInWindow window;
    for (const Case& c : cases) {
        const Said s = run({"shot", script, "--out", c.out}, &window);
        EXPECT_EQ(s.status, 2);
        EXPECT_EQ(s.err, "parkway shot: cannot write " + c.out + ": " + c.why + "\n");
    }
    // The same window served all three refusals, so a count of zero shows that the path is checked
    // before the window is asked for anything.
    EXPECT_EQ(window.shots, 0) << "a script played for a picture that could not be written";
    EXPECT_EQ(run({"shot", script, "--out", (dir / "menu.png").string()}, &window).status, 0);
    EXPECT_EQ(window.shots, 1);
}

TEST_F(CommandLine, TheDemoOnAStoreWithAGamePlaysANewPlayerAndLeavesThatGameAlone) {
    const std::string store = (dir / "mine.sqlite").string();
    // Saves a game into the store through an ordinary run. It is an assertion because everything
    // below depends on that game being there.
    ASSERT_EQ(
        run({"run", file("mine.scn", "prefs Cash 777\nprefs LevelsClearedAmature 5\nframes 1\n"), "--prefs", store})
            .status,
        0);
    const Said s = run({"play", "--prefs", store});
    EXPECT_EQ(s.status, 0) << s.err;
    // rfind with position 0 can match only at the very start, so a result of 0 means the output
    // begins with this text.
    EXPECT_EQ(s.out.rfind("parkway play: " + store +
                              " holds a game (cash 777, 5 career levels open); the demo plays a new player on a "
                              "fresh store and leaves it as it is\n",
                          0),
              0u)
        << s.out;
    // The demo's closing figures are those of its own new player, not the 777 and 5 in the store.
    // The match stops before the frame count, which is left free.
    EXPECT_NE(s.out.find("\ndone: the menu, cash 11000, 3 career levels open, "), std::string::npos) << s.out;
    // A separate run reads the store back, so the values come from the file and not from anything
    // the demo held in memory.
    const Said after =
        run({"run", file("check.scn", "expect pref Cash == 777\nexpect pref LevelsClearedAmature == 5\n"), "--prefs",
             store});
    EXPECT_EQ(after.status, 0) << after.err;
}

TEST_F(CommandLine, ControlBytesFromFilesAreShownEscaped) {
    // The script itself is valid, so this ends as a failed expectation with status 1, and the
    // preference's name is escaped where the message repeats it.
    const std::string script = file("esc.scn", std::string("frames 1\nexpect pref Ca\x01sh\x7f == 1\n"));
    Said s = run({"run", script});
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.err, script + ":2: expected pref Ca\\x01sh\\x7f == 1, got absent (reads 0)\n");
    // The length is given because the text holds a zero byte: 9 bytes for the first line, 3 for
    // fly, 1 for the zero and 5 for the rest make 18. Without it the string would end after fly.
    const std::string nul = file("nul.scn", std::string("frames 1\nfly\0away\n", 18));
    s = run({"run", nul});
    EXPECT_EQ(s.status, 2);
    EXPECT_EQ(s.err.rfind(nul + ":2: unknown command \"fly\\x00away\"; the commands are start, frames, ", 0), 0u)
        << s.err;
    // A content file: a component type named with an escape byte.
    const std::string scene =
        file("esc.json", R"({"objects": [{"name": "A", "components": [{"type": "Bad\u001bType"}]}]})");
    s = run({"tree", "--scene", scene});
    EXPECT_EQ(s.status, 2);
    EXPECT_NE(s.err.find("Bad\\x1bType"), std::string::npos) << s.err;
    EXPECT_EQ(s.err.find('\x1b'), std::string::npos) << s.err;
}

TEST_F(CommandLine, TreePrintsTheMenuAsScriptsNameIt) {
    Said s = run({"tree"});
    ASSERT_EQ(s.status, 0) << s.err;
    EXPECT_EQ(s.out.rfind("scenes/menu.json, build index 0\n", 0), 0u) << s.out.substr(0, 200);
    // Each level of depth indents by two spaces. The newlines around each text pin the whole line,
    // so a wrong depth, an extra component or a missing mark fails.
    for (const char* line :
         {"\nMain Camera  #MainCamera  [AudioListener]\n", "\nCanvas  [RectTransform]\n",
          "\n  PlayScreen  [RectTransform, Image]\n", "\n    Play  [RectTransform, Image, Button]\n",
          "\n      Label  [RectTransform, Text]\n", "\n  SettingsScreen  (inactive)  [RectTransform, Image]\n",
          "\n        Lock  [RectTransform, UiCover, Image, Button]\n"})
        EXPECT_NE(s.out.find(line), std::string::npos) << line;
    EXPECT_EQ(s.out.find(":Button"), std::string::npos);  // fields only when asked

    // Named by path, the scene's heading carries no build index, unlike the heading of the default
    // scene above.
    Said fields = run({"tree", "--scene", "scenes/menu.json", "--components"});
    ASSERT_EQ(fields.status, 0) << fields.err;
    EXPECT_EQ(fields.out.rfind("scenes/menu.json\n", 0), 0u);
    const size_t play = fields.out.find("\n    Play  [RectTransform, Image, Button]\n");
    ASSERT_NE(play, std::string::npos);
    // Searching on from Play's own line, and then requiring the binding to come before Settings,
    // ties it to the Play button and not to a later one.
    const size_t binding = fields.out.find("onClick = [MainMenu:MainMenuScript.playScreenOptions(1)]\n", play);
    EXPECT_NE(binding, std::string::npos);
    EXPECT_LT(binding, fields.out.find("\n    Settings  ", play));

    // A plain number picks the scene by its place in the build list.
    Said level = run({"tree", "--scene", "2"});
    EXPECT_EQ(level.status, 0) << level.err;
    EXPECT_NE(level.out.find("#GameController"), std::string::npos);

    // A number outside the build list, a path with no file and a path to a folder each get a
    // message of their own.
    for (const auto& [scene, message] : std::vector<std::pair<std::string, std::string>>{
             {"99", "parkway: no scene at build index 99 in the build list\n"},
             {"scenes/none.json", "parkway: scenes/none.json: no such scene file\n"},
             {"scenes", "parkway: scenes: is a directory, not a scene file\n"}}) {
        Said bad = run({"tree", "--scene", scene});
        EXPECT_EQ(bad.status, 2) << scene;
        EXPECT_EQ(bad.err, message) << scene;
    }
}

}  // namespace
}  // namespace pw::runner
