// The store against what happens around it: the log of a dead store left beside the path, a
// second game on the same file, schema objects someone added, values edited out of range, and
// a file-size limit smaller than the log.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "TestProcess.h"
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

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

void exec(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

class PrefStoreOutsideTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = (fs::temp_directory_path() / "parkway-prefs-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        folder_ = name;
        path_ = folder_ / "prefs.sqlite";
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
    fs::path path_;
};

// A killed run leaves its log; deleting only the store file must give a fresh, sound store,
// never the old values (a few keys) or a corrupt file (a few thousand keys).
TEST_F(PrefStoreOutsideTest, NewStoreNeverReplaysTheLogOfADeadOne) {
    for (const int keys : {5, 3000}) {
        SCOPED_TRACE(std::to_string(keys) + " keys");
        std::error_code ec;
        for (const char* s : {"", "-wal", "-shm"}) fs::remove(path_.string() + s, ec);
        ASSERT_EQ(inChild([&] {
                      auto store = PrefStore::open(path_);
                      store->setInt("Cash", 123456);
                      for (int k = 0; k < keys; ++k) store->setInt("level-" + std::to_string(k), k + 1);
                      if (!store->commit()) return 1;
                      ::_exit(0);  // killed: no close, so the log stays uncheckpointed
                  }),
                  0);
        ASSERT_TRUE(fs::exists(path_.string() + "-wal"));
        fs::remove(path_);

        {
            auto fresh = PrefStore::open(path_);
            EXPECT_TRUE(fresh->values().empty());
            fresh->setInt("Cash", 1000);
            ASSERT_TRUE(fresh->save());
        }
        auto again = PrefStore::open(path_);
        EXPECT_EQ(again->values(), (std::map<std::string, int32_t, std::less<>>{{"Cash", 1000}}));
    }
}

// A store deleted while the game runs: the game's log and index go with its close, so a
// store made at the path afterwards starts blank.
TEST_F(PrefStoreOutsideTest, StoreDeletedWhileOpenLeavesNoLogForTheNextOne) {
    {
        auto store = PrefStore::open(path_);
        store->setInt("Cash", 123456);
        ASSERT_TRUE(store->commit());
        fs::remove(path_);
        store->setInt("Cash", 5);
        EXPECT_FALSE(store->commit());
    }
    EXPECT_EQ(listing(folder_), std::set<std::string>{});
    EXPECT_TRUE(PrefStore::open(path_)->values().empty());
}

// Two games on one store each write back their own copy: the second is turned away, naming
// the first, until the first closes; nothing of the lock stays behind.
TEST_F(PrefStoreOutsideTest, ASecondGameOnTheSameStoreIsRefused) {
    {
        auto first = PrefStore::open(path_);
        first->setInt("Cash", 5000);
        ASSERT_TRUE(first->commit());
        const int refused = inChild([&] {
            try {
                PrefStore::open(path_);
                return 1;
            } catch (const PrefStoreError& e) {
                const std::string what = e.what();
                return what.find("another game is using this store") != std::string::npos &&
                               what.find("process " + std::to_string(::getppid())) != std::string::npos &&
                               what.find(path_.string()) != std::string::npos
                           ? 0
                           : 2;
            }
        });
        EXPECT_EQ(refused, 0);
        EXPECT_THROW(PrefStore::open(path_), PrefStoreError);  // the same process counts too
        EXPECT_EQ(first->getInt("Cash"), 5000);
    }
    EXPECT_EQ(PrefStore::open(path_)->getInt("Cash"), 5000);
    EXPECT_EQ(listing(folder_), std::set<std::string>{"prefs.sqlite"});
}

// Triggers, views, indexes or tables someone added would change or hide the game's writes.
TEST_F(PrefStoreOutsideTest, SchemaObjectsTheGameDidNotMakeAreRefused) {
    const std::pair<const char*, const char*> cases[] = {
        {"CREATE TRIGGER zero AFTER UPDATE ON prefs BEGIN UPDATE prefs SET value = 0 WHERE key = new.key; END",
         "trigger 'zero'"},
        {"CREATE TRIGGER gone AFTER INSERT ON prefs BEGIN DELETE FROM prefs WHERE key = new.key; END",
         "trigger 'gone'"},
        {"CREATE VIEW shown AS SELECT * FROM prefs", "view 'shown'"},
        {"CREATE INDEX byvalue ON prefs(value)", "index 'byvalue'"},
        {"CREATE TABLE other(x)", "table 'other'"},
    };
    for (const auto& [sql, named] : cases) {
        SCOPED_TRACE(sql);
        std::error_code ec;
        for (const char* s : {"", "-wal", "-shm"}) fs::remove(path_.string() + s, ec);
        PrefStore::open(path_)->setInt("Cash", 7);
        exec(path_, sql);
        const std::string before = readBytes(path_);
        try {
            PrefStore::open(path_);
            ADD_FAILURE() << "opened";
        } catch (const PrefStoreError& e) {
            EXPECT_THAT(e.what(), HasSubstr(named));
            EXPECT_THAT(e.what(), HasSubstr(path_.string()));
        }
        EXPECT_EQ(readBytes(path_), before);
    }
}

// A key the game gave a range reads clamped into it (the ad counter at -9e18 would overflow
// its -1); other keys keep the 32-bit rule; the file keeps the value until it is written.
TEST_F(PrefStoreOutsideTest, ValuesOutsideAKeysRangeReadAsTheNearestBound) {
    PrefStore::setValueRange("test-flag", 0, 1);
    PrefStore::open(path_)->setInt("plain", 1);
    exec(path_,
         "INSERT INTO prefs VALUES('Pause_Ad_Count', -9000000000000000000), ('Cash', 9000000000),"
         "('test-flag', 7), ('plain-low', -5)");
    LogCapture log;
    auto store = PrefStore::open(path_);
    EXPECT_EQ(store->getInt("Pause_Ad_Count"), 0);
    EXPECT_EQ(store->getInt("Cash"), 1'000'000'000);
    EXPECT_EQ(store->getInt("test-flag"), 1);
    EXPECT_EQ(store->getInt("plain-low"), -5);
    bool warned = false;
    for (const auto& line : log.lines())
        warned |= line.level == LogLevel::Warning &&
                  line.text.find("'test-flag' holds 7, outside 0 ... 1") != std::string::npos;
    EXPECT_TRUE(warned);
}

// Under a file-size limit smaller than the log would grow, commits go on: the log is copied
// into the file and starts over, as on a nearly full disk.
TEST_F(PrefStoreOutsideTest, AFileSizeLimitBelowTheLogSizeKeepsCommitting) {
    PrefStore::open(path_);  // made before the limit
    const int failed = inChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{256 * 1024, 256 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        auto store = PrefStore::open(path_);
        int failures = 0;
        for (int frame = 1; frame <= 300; ++frame) {
            for (int k = 0; k < 20; ++k) store->setInt("key-" + std::to_string(k) + std::string(200, 'x'), frame);
            failures += !store->commit();
        }
        return std::min(failures, 99);
    });
    EXPECT_EQ(failed, 0);
    auto store = PrefStore::open(path_);
    EXPECT_EQ(store->getInt("key-0" + std::string(200, 'x')), 300);
}

}  // namespace
}  // namespace pw
