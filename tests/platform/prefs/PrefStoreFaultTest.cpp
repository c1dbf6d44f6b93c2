// The store under faults from outside: its file deleted or replaced while the game runs, a
// refused read-only file, and the leftovers of a killed first start.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"

namespace pw {
namespace {
namespace fs = std::filesystem;
using ::testing::HasSubstr;

std::set<std::string> listing(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

bool loggedError(const LogCapture& log, const std::string& text) {
    for (const auto& line : log.lines())
        if (line.level == LogLevel::Error && line.text.find(text) != std::string::npos) return true;
    return false;
}

class PrefStoreFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = (fs::temp_directory_path() / "parkway-prefs-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        folder_ = name;
        path_ = folder_ / "prefs.sqlite";
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(folder_, ec);
    }

    fs::path folder_;
    fs::path path_;
};

TEST_F(PrefStoreFaultTest, StoreDeletedOrReplacedWhileOpenFailsEveryWriteAndKeepsItPending) {
    const std::pair<const char*, std::function<void(const fs::path&)>> cases[] = {
        {"deleted", [](const fs::path& p) { fs::remove(p); }},
        {"replaced by a folder",
         [](const fs::path& p) {
             for (const char* s : {"", "-wal", "-shm"}) fs::remove(p.string() + s);
             fs::create_directory(p);
         }},
        {"replaced by another file",
         [](const fs::path& p) {
             const fs::path other = p.string() + ".other";
             std::ofstream(other) << "x";
             fs::rename(other, p);
         }},
    };
    for (const auto& [what, damage] : cases) {
        SCOPED_TRACE(what);
        std::error_code ec;
        fs::remove_all(path_, ec);
        auto store = PrefStore::open(path_);
        store->setInt("coins", 1);
        ASSERT_TRUE(store->commit());

        damage(path_);
        store->setInt("coins", 2);
        LogCapture log;
        EXPECT_FALSE(store->commit());
        EXPECT_TRUE(loggedError(log, "deleted or replaced")) << path_;
        EXPECT_FALSE(store->save());
        EXPECT_TRUE(store->hasPendingChanges());
        EXPECT_EQ(store->getInt("coins"), 2);
        store.reset();
        fs::remove_all(path_, ec);
        for (const char* s : {"-wal", "-shm"}) fs::remove(path_.string() + s, ec);
    }
}

// A write-protected store is refused, and nothing the refusal made stays beside it: once the
// file is writable again the next run keeps its writes. Root ignores file modes, so the check
// runs in a child that drops to an unprivileged user.
TEST_F(PrefStoreFaultTest, RefusedReadOnlyStoreLeavesNoLogBehind) {
    {
        auto store = PrefStore::open(path_);
        store->setInt("coins", 5);
    }
    ASSERT_EQ(listing(folder_), (std::set<std::string>{"prefs.sqlite"}));
    const bool root = ::geteuid() == 0;
    constexpr uid_t kNobody = 65534;
    if (root) {
        ASSERT_EQ(::chown(folder_.c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(::chown(path_.c_str(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(::chmod(path_.c_str(), 0444), 0);

    // 0 refused as read-only, 1 opened, 2 another error, 3 could not drop privileges
    auto inChild = [&](const std::function<int()>& body) {
        pid_t pid = ::fork();
        if (pid == 0) {
            if (root && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(3);
            ::_exit(body());
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
    };
    const int refused = inChild([&] {
        try {
            PrefStore::open(path_);
            return 1;
        } catch (const PrefStoreError& e) {
            return std::string(e.what()).find("read-only") != std::string::npos ? 0 : 2;
        }
    });
    if (refused == 3) GTEST_SKIP() << "cannot switch to an unprivileged user to make the file's mode count";
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(listing(folder_), (std::set<std::string>{"prefs.sqlite"}));

    ASSERT_EQ(::chmod(path_.c_str(), 0644), 0);
    EXPECT_EQ(inChild([&] {
                  {
                      auto store = PrefStore::open(path_);
                      store->setInt("coins", 6);
                      if (!store->save()) return 2;
                  }
                  return PrefStore::open(path_)->getInt("coins") == 6 ? 0 : 1;
              }),
              0);
}

// What a first start killed mid-creation leaves (NAME.new-XXXXXX and its journals) goes when
// the store next opens; a creation still in progress (its file locked) is left alone.
TEST_F(PrefStoreFaultTest, LeftoversOfAKilledFirstStartAreRemoved) {
    const std::set<std::string> stale = {"prefs.sqlite.new-AbC123", "prefs.sqlite.new-AbC123-journal",
                                         "prefs.sqlite.new-zz9Zz9", "prefs.sqlite.new-zz9Zz9-wal",
                                         "prefs.sqlite.new-zz9Zz9-shm"};
    const std::set<std::string> kept = {"prefs.sqlite.new-LiVe00", "prefs.sqlite.new-short", "other.new-AbC123"};
    for (const auto& name : stale) std::ofstream(folder_ / name) << "x";
    for (const auto& name : kept) std::ofstream(folder_ / name) << "x";
    const int live = ::open((folder_ / "prefs.sqlite.new-LiVe00").c_str(), O_RDONLY);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);

    PrefStore::open(path_)->setInt("k", 1);
    ::close(live);
    std::set<std::string> expected = kept;
    expected.insert("prefs.sqlite");
    EXPECT_EQ(listing(folder_), expected);
}

}  // namespace
}  // namespace pw
