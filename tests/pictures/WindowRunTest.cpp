// `parkway run --window` as a person watches a script: the window (here on SDL's offscreen
// driver, chosen explicitly) plays it at its pace and ends with the same pass line as a
// headless run; a machine with no sound device hears about it once, in our words.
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

extern char** environ;

namespace pw::test {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(WindowRun, AWatchedScriptEndsWithItsPassLine) {
    const fs::path dir = fs::temp_directory_path() / ("parkway-window-run-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path script = dir / "watch.scn", out = dir / "stdout", err = dir / "stderr";
    std::ofstream(script) << "start 0\nframes 20\nexpect scene 0\n";

    std::vector<std::string> args{PARKWAY_BINARY, "run", script.string(), "--window", "--content", PARKWAY_CONTENT_DIR};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env{"SDL_VIDEODRIVER=offscreen"};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("SDL_VIDEODRIVER=", 0) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, PARKWAY_BINARY, &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(pid, &status, 0);
    const std::string said = slurp(out), complained = slurp(err);
    fs::remove_all(dir);

    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << complained;
    EXPECT_EQ(said, script.string() + ": 1 expectation held, 21 frames, 0.35 s of game time\n");
    // Whatever the sound library thinks of the machine stays off the terminal.
    std::istringstream lines(complained);
    for (std::string line; std::getline(lines, line);)
        EXPECT_EQ(line, "parkway: no sound device; the game plays on silent") << complained;
}

}  // namespace
}  // namespace pw::test
