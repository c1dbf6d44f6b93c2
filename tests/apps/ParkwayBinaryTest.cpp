// The parkway program as a player of scripts runs it: exit status and messages.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Starts the built program as a child process and judges it by its exit status and by what it
// wrote to stdout and stderr. The fixture gives each test a folder of its own for scripts, stores
// and captured output. A test writes its scripts there, passes their paths to run(), and compares
// the Result that comes back. The statuses expected are 0 for success, 1 for an expectation that
// did not hold, and 2 for bad usage, scripts, content or display.
extern char** environ;

namespace pw {
namespace {

namespace fs = std::filesystem;

// A status of -1 means that the program was never started.
struct Result {
    int status = -1;
    std::string out, err;
};

// A file that cannot be opened reads as an empty string, just as an empty file does.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class ParkwayBinary : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart, and the test name does so
        // for the tests within one of them.
        dir = fs::temp_directory_path() / ("parkway-bin-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a run that was killed before TearDown may have left a folder
        // of this name with old stores in it.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the program with these arguments (no shell), stdout and stderr into files; the
    // variables named in `unset` are left out of its environment, `extra` ones added.
    Result run(const std::vector<std::string>& args, const std::vector<std::string>& unset = {},
               const std::vector<std::string>& extra = {}) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string var = *e;
            bool drop = false;
            // The "=" makes the whole name count: unsetting DISPLAY drops "DISPLAY=:0" but keeps
            // "DISPLAYS=1", and position 0 keeps "WAYLAND_DISPLAY=..." too.
            for (const std::string& name : unset) drop = drop || var.rfind(name + "=", 0) == 0;
            if (!drop) env.push_back(var);
        }
        // Added after the filter, so a variable named in both lists ends up with the extra value
        // alone.
        env.insert(env.end(), extra.begin(), extra.end());
        // These pointers lead into the strings of env, so env must not change from here until the
        // spawn. The closing null is how the child finds the end of the list.
        std::vector<char*> envp;
        for (std::string& v : env) envp.push_back(v.data());
        envp.push_back(nullptr);
        const fs::path out = dir / "stdout", err = dir / "stderr";
        posix_spawn_file_actions_t actions;
        // The child opens the two files as its descriptors 1 and 2. Every run in a test uses the
        // same two files, so O_TRUNC is needed to clear what a longer earlier output would leave
        // behind.
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // By convention the first argument is the program itself; the test's own arguments follow
        // it.
        std::vector<std::string> all{PARKWAY_BINARY};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        Result r;
        const int rc = posix_spawn(&pid, PARKWAY_BINARY, &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        // posix_spawn returns its error number directly. With no child there is nothing to wait
        // for, and the result keeps its -1.
        if (rc != 0) {
            ADD_FAILURE() << "cannot start " << PARKWAY_BINARY;
            return r;
        }
        int wstatus = 0;
        // The output is read only after the child has ended, when it can write no more.
        waitpid(pid, &wstatus, 0);
        // Death by a signal is reported as a shell does it: signal 11 gives 139, which cannot pass
        // for the 0, 1 or 2 the tests expect.
        r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
        r.out = slurp(out);
        r.err = slurp(err);
        return r;
    }
    fs::path script(const std::string& name, const std::string& text) {
        const fs::path p = dir / name;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before any child reads it.
        std::ofstream(p) << text;
        return p;
    }
    static std::string bad(const std::string& name) {
        return std::string(PARKWAY_TEST_DATA) + "/scenarios-bad/" + name;
    }
    static std::string content() { return PARKWAY_CONTENT_DIR; }

    fs::path dir;
};

TEST_F(ParkwayBinary, HelpAndVersionExitZeroAndUsageErrorsExitTwo) {
    Result help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("run"), std::string::npos);
    EXPECT_NE(help.out.find("play"), std::string::npos);
    Result runHelp = run({"run", "--help"});
    EXPECT_EQ(runHelp.status, 0);
    EXPECT_NE(runHelp.out.find("--prefs"), std::string::npos);
    Result version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("parkway ") + PARKWAY_VERSION + "\n");

    for (const auto& args : std::vector<std::vector<std::string>>{
             {}, {"fly"}, {"run"}, {"run", "x.scn", "--fps", "0"}, {"run", "x.scn", "--seed", "-3"}}) {
        Result r = run(args);
        // The first case has no arguments at all, so args[0] may not be read for it.
        EXPECT_EQ(r.status, 2) << (args.empty() ? "(none)" : args[0]);
        EXPECT_FALSE(r.err.empty());
    }
}

TEST_F(ParkwayBinary, BadScriptsExitTwoNamingFileAndLine) {
    struct Case {
        const char* file;
        const char* message;  // what stderr starts with after the path
    };
    // A message that ends in a newline pins the rest of its line; the others pin only how the line
    // begins.
    const Case cases[] = {
        {"unknown-command.scn", ":4: unknown command \"jump\"; the commands are start, frames, seconds, "},
        {"open-quote.scn", ":2: a quoted token is not closed\n"},
        {"unknown-type.scn", ":3: bad target \"@NoSuchComponent\": unknown component type \"NoSuchComponent\"\n"},
        {"missing-object.scn", ":3: \"Nowhere/Button\" names nothing"},
        {"bad-index.scn", ":2: no scene at build index 99 in the build list\n"},
        {"second-start.scn", ":3: the game has already started; start may be given once\n"},
    };
    for (const Case& c : cases) {
        Result r = run({"run", bad(c.file), "--content", content()});
        EXPECT_EQ(r.status, 2) << c.file << ": " << r.err;
        // Searching backwards from position 0 can match only at the very start, so nothing may be
        // printed before the path.
        EXPECT_EQ(r.err.rfind(bad(c.file) + c.message, 0), 0u) << c.file << ": " << r.err;
    }
    Result missing = run({"run", (dir / "none.scn").string()});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, (dir / "none.scn").string() + ": no such script file\n");
}

TEST_F(ParkwayBinary, BadContentExitsTwoNamingTheFileAndJsonPath) {
    struct Case {
        const char* folder;
        std::vector<const char*> parts;  // each appears in stderr
    };
    // A broken scene is reported against the script line that was being played, a broken
    // project.json against the content folder.
    const Case cases[] = {
        {"content-bad-scene", {"boot.scn:2: ", "scenes/broken.json", "/objects/0/components/0"}},
        {"content-bad-project", {"parkway: content folder ", "content-bad-project: project.json", "line 4, column 1"}},
    };
    for (const Case& c : cases) {
        Result r = run({"run", bad("boot.scn"), "--content", bad(c.folder)});
        EXPECT_EQ(r.status, 2) << c.folder << ": " << r.err;
        for (const char* part : c.parts) EXPECT_NE(r.err.find(part), std::string::npos) << c.folder << ": " << r.err;
    }
}

TEST_F(ParkwayBinary, AFailedExpectationExitsOneWithExpectedAndActual) {
    const fs::path s = script("fail.scn", "prefs Cash 5\nframes 2\nexpect pref Cash == 6\nexpect pref Cash == 5\n");
    Result r = run({"run", s.string(), "--content", content()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, s.string() + ":3: expected pref Cash == 6, got 5\n");
}

TEST_F(ParkwayBinary, APrefsFileKeepsValuesBetweenRuns) {
    const std::string prefs = (dir / "store.sqlite").string();
    // Tutorial is set after the last frame, so the store must also keep a value that no later
    // frame follows.
    const fs::path write = script("write.scn", "prefs Cash 1200\nframes 1\nprefs Tutorial 1\n");
    const fs::path check = script("check.scn", "expect pref Cash == 1200\nexpect pref Tutorial == 1\n");
    ASSERT_EQ(run({"run", write.string(), "--content", content(), "--prefs", prefs}).status, 0);
    Result again = run({"run", check.string(), "--content", content(), "--prefs", prefs});
    EXPECT_EQ(again.status, 0) << again.err;
    // Without --prefs the same script finds no Cash, which shows that the run before it took its
    // values from the file.
    Result fresh = run({"run", check.string(), "--content", content()});
    EXPECT_EQ(fresh.status, 1);
    EXPECT_NE(fresh.err.find("expected pref Cash == 1200, got absent"), std::string::npos) << fresh.err;
}

TEST_F(ParkwayBinary, TheLogFlagPrintsTheDevelopmentLogWithPrefixes) {
    // The loader logs a load of a build index outside the list, and the run stops there.
    const fs::path s =
        script("log.scn", "prefs LoadLevel 99\nstart 0\nframes 1\ncall @MainMenuScript playsss\nframes 1\n");
    Result quiet = run({"run", s.string(), "--content", content()});
    EXPECT_EQ(quiet.status, 2);
    // Without --log the loader's message must be missing altogether, and the script error comes
    // first in stderr.
    EXPECT_EQ(quiet.err.find("error: "), std::string::npos) << quiet.err;
    EXPECT_EQ(quiet.err.rfind(s.string() + ":4: ", 0), 0u) << quiet.err;
    Result loud = run({"run", s.string(), "--content", content(), "--log"});
    EXPECT_EQ(loud.status, 2);
    // With the game time of the frame that wrote it, as the narration gives its lines.
    EXPECT_EQ(loud.err.rfind("   0.03 s  error: scene 99 not loaded: ", 0), 0u) << loud.err;
    EXPECT_NE(loud.err.find("\n" + s.string() + ":4: "), std::string::npos) << loud.err;
}

TEST_F(ParkwayBinary, PlayTellsWhatHappensLineByLine) {
    Result r = run({"play", "--content", content()});
    EXPECT_EQ(r.status, 0) << r.err;
    // The narration goes to stdout, so a good run leaves stderr empty.
    EXPECT_EQ(r.err, "");
    // In this order, each on a line of its own after the game time.
    size_t at = 0;
    for (const char* told : {"s  in the menu (scene 0)\n", "s  menu: the play screen\n", "s  cash: 1000\n",
                             "s  menu: the mode screen\n", "s  menu: the level list\n", "s  menu: the garage\n",
                             "s  menu: the loading screen\n", "s  rides vehicle 0\n", "s  enters level 1 (scene 1)\n",
                             "s  level: the objective\n", "s  objective: ", "s  level: choosing the controls\n",
                             "s  level: riding\n", "s  level: level cleared\n", "s  progress: 2 career levels open\n",
                             "s  cash: 6000 (was 1000)\n", "s  enters level 2 (scene 2)\n",
                             "s  level: riding\n", "s  level: level cleared\n", "s  progress: 3 career levels open\n",
                             "s  cash: 11000 (was 6000)\n", "s  in the menu (scene 0)\n",
                             "\ndone: the menu, cash 11000, 3 career levels open, "}) {
        // Each search begins where the last one matched, so the second "level: riding" has to come
        // after level 2 is entered and cannot be met by the ride in level 1. It resumes at the
        // start of that match, not past it, so two neighbouring entries must differ.
        const size_t found = r.out.find(told, at);
        EXPECT_NE(found, std::string::npos) << told << " after " << at << " in\n" << r.out;
        // A missing line leaves the position alone, so the entries after it are still checked and
        // one gap does not fail them all.
        if (found != std::string::npos) at = found;
    }
    // The game's own log only when asked for.
    EXPECT_EQ(r.out.find("log: "), std::string::npos) << r.out;
    // In play the log joins the narration on stdout, while run prints its log to stderr.
    Result loud = run({"play", "--content", content(), "--log"});
    EXPECT_EQ(loud.status, 0) << loud.err;
    EXPECT_NE(loud.out.find(" s  log: "), std::string::npos) << loud.out;
}

TEST_F(ParkwayBinary, AWindowWithNoDisplayFailsAtOnceSayingSo) {
    // 100000 seconds are nearly 28 hours of game time: the run has to fail before it plays them.
    const fs::path s = script("long.scn", "start 0\nseconds 100000\n");
    // SDL's video drivers, tried and given up, leave Mesa's few bytes behind under the leak checker.
    const std::vector<std::string> displays{"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "ASAN_OPTIONS"};
    struct Case {
        std::vector<std::string> args, env;
        const char* why;
    };
    const Case cases[] = {
        {{"play", "--window"}, {}, "DISPLAY is not set"},
        {{"run", s.string(), "--window"}, {}, "DISPLAY is not set"},
        // A display that does not answer: SDL would fall back to drawing offscreen.
        {{"play", "--window"}, {"DISPLAY=:987"}, "DISPLAY :987 does not answer"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--content", content()});
        std::vector<std::string> env = c.env;
        // The caller's own ASAN_OPTIONS is among the dropped variables, so this setting is the
        // only one the child sees.
        env.push_back("ASAN_OPTIONS=detect_leaks=0");
        Result r = run(args, displays, env);
        EXPECT_EQ(r.status, 2) << c.args[0] << " " << c.why << ": " << r.err;
        EXPECT_NE(r.err.find(std::string("parkway: no display to open a window on: ") + c.why), std::string::npos)
            << r.err;
        // Nothing on stdout means that the narration had not begun when the display was found
        // missing.
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace
}  // namespace pw
