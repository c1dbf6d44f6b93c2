// The program under signals: SIGINT and SIGTERM end a run cleanly (store committed, temporary
// store folder removed), and a file-size limit fails the write with a message instead of
// killing the program by SIGXFSZ.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "parkway/Signals.h"
#include "platform/prefs/PrefStore.h"

namespace pw {
namespace {
namespace fs = std::filesystem;
using ::testing::HasSubstr;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

const char* strsignalName(int sig) {
    switch (sig) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "SIGPIPE";
    }
}

class SignalsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = (fs::temp_directory_path() / "parkway-signals-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        dir_ = name;
        fs::create_directories(dir_ / "tmp");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Starts `parkway run SCRIPT args...` with TMPDIR inside the test folder; a file-size limit
    // in bytes when given. Output goes to dir_/output.
    pid_t start(const std::string& script, std::vector<std::string> args, rlim_t fileLimit = RLIM_INFINITY) {
        std::ofstream(dir_ / "run.scn") << script;
        std::vector<std::string> all{PARKWAY_BINARY, "run", (dir_ / "run.scn").string(), "--content",
                                     PARKWAY_CONTENT_DIR};
        all.insert(all.end(), args.begin(), args.end());
        const std::string tmp = (dir_ / "tmp").string(), out = (dir_ / "output").string();
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            ::setenv("TMPDIR", tmp.c_str(), 1);
            const rlimit limit{fileLimit, fileLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            std::vector<char*> argv;
            for (std::string& a : all) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(PARKWAY_BINARY, argv.data());
            ::_exit(127);
        }
        return pid;
    }
    static int wait(pid_t pid) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        return status;
    }
    bool tmpIsEmpty() const { return fs::is_empty(dir_ / "tmp"); }

    fs::path dir_;
};

TEST_F(SignalsTest, StopSignalsEndTheRunCleanly) {
    const std::string forever = "prefs coins 7\nframes 100000000\n";
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        for (const bool kept : {true, false}) {
            SCOPED_TRACE(std::to_string(sig) + (kept ? " kept store" : " temporary store"));
            const fs::path store = dir_ / "prefs.sqlite";
            std::error_code ec;
            for (const char* s : {"", "-wal", "-shm"}) fs::remove(store.string() + s, ec);
            const pid_t pid = start(forever, kept ? std::vector<std::string>{"--prefs", store.string()}
                                                  : std::vector<std::string>{});
            // Running once its store exists (a kept one, or the temporary folder).
            for (int i = 0; i < 500 && (kept ? !fs::exists(store) : tmpIsEmpty()); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            ASSERT_EQ(::kill(pid, sig), 0);
            const int status = wait(pid);
            ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
            EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
            EXPECT_THAT(slurp(dir_ / "output"), HasSubstr(std::string("stopped by ") + strsignalName(sig)));
            EXPECT_TRUE(tmpIsEmpty()) << "a temporary store folder stayed behind";
            if (kept) {
                EXPECT_EQ(PrefStore::open(store)->getInt("coins"), 7);
            }
        }
    }
}

TEST_F(SignalsTest, FileSizeLimitFailsTheWriteWithAMessage) {
    std::string script;
    for (int i = 0; i < 3000; ++i) script += "prefs key-" + std::to_string(i) + "-" + std::string(40, 'x') + " 1\n";
    script += "frames 2\n";
    const pid_t pid = start(script, {"--prefs", (dir_ / "prefs.sqlite").string(), "--log"}, 64 * 1024);
    const int status = wait(pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    const std::string output = slurp(dir_ / "output");
    EXPECT_THAT(output, HasSubstr("file size limit"));
    EXPECT_THAT(output, HasSubstr("could not be saved"));
}

// A frame that never ends (a pile of thousands of bodies once took minutes) cannot wait for
// the run to look at the flag: within a second of the signal the program removes its
// temporary store and exits with the signal's status.
TEST_F(SignalsTest, AStopSignalEndsAFrameThatNeverEnds) {
    const fs::path folder = dir_ / "tmp" / "parkway-prefs-XXXX";
    const fs::path store = folder / "prefs.sqlite";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open((dir_ / "output").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 2);
        runner::installSignalHandlers();
        {
            auto prefs = PrefStore::open(store);
            prefs->setInt("coins", 1);
            prefs->commit();
            runner::setEmergencyCleanup(store);
            if (::write(ready[1], "r", 1) != 1) ::_exit(3);
            for (;;) ::pause();  // never looks at the flag
        }
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    // Far more than the second it may take; a frame that ignores the signal never ends.
    int status = 0;
    for (int i = 0; i < 3000 && ::waitpid(pid, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (::waitpid(pid, &status, WNOHANG) == 0 && !WIFEXITED(status) && !WIFSIGNALED(status)) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        FAIL() << "the signal did not end the frame";
    }
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    EXPECT_THAT(slurp(dir_ / "output"), HasSubstr("stopped by SIGTERM in the middle of a frame"));
    EXPECT_FALSE(fs::exists(folder)) << "the temporary store stayed behind";
}

}  // namespace
}  // namespace pw
