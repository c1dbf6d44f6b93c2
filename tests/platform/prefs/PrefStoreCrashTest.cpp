// Writers killed with SIGKILL: the store opens afterwards, keeps every commit the writer saw
// succeed, and never shows half a frame.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/prefs/PrefStore.h"

namespace pw {
namespace {
namespace fs = std::filesystem;

bool readInt(int fd, int32_t& out) {
    char buffer[sizeof out];
    size_t got = 0;
    while (got < sizeof buffer) {
        ssize_t n = ::read(fd, buffer + got, sizeof buffer - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += size_t(n);
    }
    std::memcpy(&out, buffer, sizeof out);
    return true;
}

// The child: one frame per commit, three keys per frame, each commit reported once it returned.
int writeUntilKilled(const fs::path& path, int fd) {
    try {
        auto store = PrefStore::open(path);
        for (int32_t i = store->getInt("counter") + 1; i < INT32_MAX; ++i) {
            store->setInt("counter", i);
            store->setInt("mirror", i);
            store->setInt("slot-" + std::to_string(i % 64), i);
            if (!store->commit()) return 3;
            if (::write(fd, &i, sizeof i) != sizeof i) return 4;
        }
    } catch (...) {
        return 2;
    }
    return 0;
}

class PrefStoreCrashTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = (fs::temp_directory_path() / "parkway-prefs-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        folder_ = name;
        path_ = folder_ / "prefs.sqlite";
        PrefStore::open(path_);  // made before forking, so the children only write
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
    fs::path path_;
};

TEST_F(PrefStoreCrashTest, KilledWriterKeepsEveryCommitItReported) {
    int32_t committed = 0;
    // Reports to wait for before the kill; the longer runs cross automatic log checkpoints.
    for (int reportsBeforeKill : {300, 1500, 2500}) {
        SCOPED_TRACE(reportsBeforeKill);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            ::_exit(writeUntilKilled(path_, fds[1]));
        }
        ::close(fds[1]);
        int32_t last = committed;
        int32_t report = 0;
        for (int seen = 0; seen < reportsBeforeKill && readInt(fds[0], report); ++seen) last = report;
        ::kill(pid, SIGKILL);
        while (readInt(fds[0], report)) last = report;  // sent before the kill landed
        ::close(fds[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself, exit code " << WEXITSTATUS(status);
        ASSERT_GE(last, committed + reportsBeforeKill);
        EXPECT_GT(fs::file_size(path_.string() + "-wal"), 0u);  // the kill left a log to recover

        auto store = PrefStore::open(path_);
        const int32_t counter = store->getInt("counter");
        EXPECT_GE(counter, last);
        EXPECT_LE(counter, last + 1);  // it may have died between a commit and its report
        EXPECT_EQ(store->getInt("mirror"), counter);
        EXPECT_EQ(store->getInt("slot-" + std::to_string(counter % 64)), counter);
        committed = counter;
    }
}

// A store left in rollback-journal mode by another tool, killed mid-transaction after part of
// it spilled into the file: opening rolls the journal back instead of refusing the store.
TEST_F(PrefStoreCrashTest, HotJournalOfAKilledWriterIsRolledBack) {
    {
        auto store = PrefStore::open(path_);
        store->setInt("coins", 1);
    }
    const auto sizeBefore = fs::file_size(path_);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        sqlite3* db = nullptr;
        if (sqlite3_open(path_.c_str(), &db) != SQLITE_OK) ::_exit(2);
        const char* sql =
            "PRAGMA journal_mode = DELETE; PRAGMA cache_size = 10; BEGIN;"
            "UPDATE prefs SET value = 2 WHERE key = 'coins';"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
            "  INSERT INTO prefs SELECT printf('junk-%d-%0100d', i, i), i FROM n;";
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) ::_exit(3);
        ::raise(SIGKILL);
        ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit code " << WEXITSTATUS(status);
    ASSERT_TRUE(fs::exists(path_.string() + "-journal"));
    ASSERT_GT(fs::file_size(path_), sizeBefore);  // the half-done transaction reached the file

    auto store = PrefStore::open(path_);
    EXPECT_EQ(store->values(), (std::map<std::string, int32_t, std::less<>>{{"coins", 1}}));
    store->setInt("coins", 3);
    EXPECT_TRUE(store->commit());
    EXPECT_FALSE(fs::exists(path_.string() + "-journal"));
}

}  // namespace
}  // namespace pw
