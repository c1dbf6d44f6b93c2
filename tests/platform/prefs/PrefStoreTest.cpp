// The store's behaviour on real SQLite files: what reaches the file, when, and what a
// failing commit leaves behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <climits>
#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"

namespace pw {

// Reaches the store's connection: SQLite's size limit is per connection.
struct PrefStoreTestAccess {
    // The handle stays the store's own: tests may run statements on it but must not close it.
    static sqlite3* db(PrefStore& store) { return store.db_; }
};

namespace {
namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Gives each test a database path in a fresh folder and leaves opening to the test, because
// several tests depend on exactly when a store closes and opens again.
class PrefStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place, so the name has to be a writable string, and only
        // after the call does it hold the real folder.
        std::string name = (fs::temp_directory_path() / "parkway-prefs-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        folder_ = name;
        path_ = folder_ / "prefs.sqlite";
    }
    // Removing the folder rather than the one file also takes away the side files SQLite keeps
    // next to a database in WAL mode. Stores are locals of the test bodies, so they are closed by
    // now.
    void TearDown() override { fs::remove_all(folder_); }

    std::unique_ptr<PrefStore> open() { return PrefStore::open(path_); }

    // What the file holds now, read through a connection of its own (a second store on the
    // same file is refused while the first is open).
    std::map<std::string, int32_t, std::less<>> onDisk() {
        // The comparator is part of the map's type, and EXPECT_EQ needs the same type on both
        // sides, so the expected maps in the tests spell out std::less<> too.
        std::map<std::string, int32_t, std::less<>> values;
        sqlite3* db = nullptr;
        // A separate connection sees only committed transactions, including those still in the
        // write-ahead log. That makes it a fair witness of what commit() has written, while the
        // store's pending values stay invisible to it.
        EXPECT_EQ(sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &stmt, nullptr), SQLITE_OK);
        // Keys are read up to their first NUL byte and values are narrowed to 32 bits. Tests on
        // keys or values beyond that compare through values() or a statement of their own.
        while (sqlite3_step(stmt) == SQLITE_ROW)
            values.emplace(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                           static_cast<int32_t>(sqlite3_column_int64(stmt, 1)));
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return values;
    }

    // Runs on the store's own connection, since a setting such as synchronous belongs to a
    // connection and another one would answer with its own. SQLite converts a numeric answer to
    // text, so callers compare with "1"; no row gives an empty string.
    static std::string pragma(PrefStore& store, const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(PrefStoreTestAccess::db(store), sql.c_str(), -1, &stmt, nullptr), SQLITE_OK);
        std::string result;
        if (sqlite3_step(stmt) == SQLITE_ROW) result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        return result;
    }

    // Level and text must match on the same line; an Error line and a separate line with the text
    // do not add up to a match.
    static bool logged(const LogCapture& log, LogLevel level, const std::string& text) {
        for (const auto& line : log.lines())
            if (line.level == level && line.text.find(text) != std::string::npos) return true;
        return false;
    }

    fs::path folder_;
    fs::path path_;
};

TEST_F(PrefStoreTest, ValuesRoundTripAcrossReopenWithAnyKey) {
    // The keys with quotes, SQL and parameter names survive only if a key's bytes never become
    // part of the statement text. The explicit length 10 keeps the NUL and what follows it;
    // without it the key would shrink to "nul" and collide with the next entry.
    const std::map<std::string, int32_t, std::less<>> expected = {
        {"coins", 250},
        {"Coins", -3},  // keys are case-sensitive
        {"", 7},
        {"it's \"quoted\"", INT32_MAX},
        {"x'); DROP TABLE prefs; --", INT32_MIN},
        {"?1 ?2 :name @p $v", 1},
        {"Pista \xC3\xA0 \xE6\x97\xA5\xE6\x9C\xAC", 42},
        {std::string("nul\0inside", 10), 11},
        {std::string("nul"), 12},
        {"zero", 0},
    };
    {
        // The inner block closes this store before the next open(), which would otherwise be
        // refused.
        auto store = open();
        for (const auto& [key, value] : expected) store->setInt(key, value);
        EXPECT_TRUE(store->commit());
    }
    auto store = open();
    // Comparing the whole map also catches extra, merged or shortened keys, which single lookups
    // would miss.
    EXPECT_EQ(store->values(), expected);
    EXPECT_EQ(store->getInt("coins"), 250);
    EXPECT_EQ(store->getInt("COINS"), 0);
    EXPECT_FALSE(store->hasKey("COINS"));
    EXPECT_TRUE(store->hasKey("zero"));
    EXPECT_EQ(store->getInt(std::string("nul\0inside", 10)), 11);
}

TEST_F(PrefStoreTest, AbsentKeyReadsZeroAndDeletionPersists) {
    auto store = open();
    // A value of 0 does not tell an absent key from a stored zero; hasKey() does.
    EXPECT_EQ(store->getInt("never"), 0);
    EXPECT_FALSE(store->hasKey("never"));

    store->setInt("a", 1);
    store->setInt("b", 2);
    ASSERT_TRUE(store->commit());
    store->deleteKey("a");
    // The deletion shows in the store at once, before the commit takes the row out of the file.
    EXPECT_FALSE(store->hasKey("a"));
    EXPECT_EQ(store->getInt("a"), 0);
    ASSERT_TRUE(store->commit());
    EXPECT_EQ(onDisk(), (std::map<std::string, int32_t, std::less<>>{{"b", 2}}));

    store->deleteKey("never");  // nothing to delete: nothing to write
    EXPECT_FALSE(store->hasPendingChanges());
}

TEST_F(PrefStoreTest, EachCommitReachesTheFileWhileTheStoreStaysOpen) {
    auto store = open();
    store->setInt("level", 3);
    // setInt() changes memory only. The query itself succeeds here, so the table already exists
    // after open(), before the first commit.
    EXPECT_TRUE(onDisk().empty());
    ASSERT_TRUE(store->commit());
    EXPECT_EQ(onDisk().at("level"), 3);

    store->setInt("level", 4);
    ASSERT_TRUE(store->save());
    EXPECT_EQ(onDisk().at("level"), 4);
}

TEST_F(PrefStoreTest, UnchangedWritesCostNothing) {
    auto store = open();
    store->setInt("coins", 5);
    store->setInt("flag", 0);  // a new key, even at 0, is a change: hasKey turns true
    EXPECT_TRUE(store->hasPendingChanges());
    ASSERT_TRUE(store->commit());
    EXPECT_FALSE(store->hasPendingChanges());

    sqlite3* db = PrefStoreTestAccess::db(*store);
    // sqlite3_total_changes counts the rows inserted, updated or deleted since the connection
    // opened. An equal count at the end shows that neither commit() nor save() rewrote a row with
    // the value it already had.
    const int changesBefore = sqlite3_total_changes(db);
    store->setInt("coins", 5);
    store->setInt("flag", 0);
    EXPECT_FALSE(store->hasPendingChanges());
    EXPECT_TRUE(store->commit());
    EXPECT_TRUE(store->save());
    EXPECT_EQ(sqlite3_total_changes(db), changesBefore);
}

TEST_F(PrefStoreTest, PendingWritesOfTheLastFrameLandWhenTheStoreCloses) {
    {
        // Leaves one deletion and one overwrite uncommitted when the block ends, so closing the
        // store has to write both kinds of change.
        auto store = open();
        store->setInt("coins", 9);
        store->setInt("gone", 1);
        ASSERT_TRUE(store->commit());
        store->deleteKey("gone");
        store->setInt("coins", 10);
    }
    EXPECT_EQ(onDisk(), (std::map<std::string, int32_t, std::less<>>{{"coins", 10}}));
}

TEST_F(PrefStoreTest, CommitsUseWalWithNormalSyncAndSaveRestoresIt) {
    auto store = open();
    EXPECT_EQ(pragma(*store, "PRAGMA journal_mode"), "wal");
    // SQLite reports NORMAL as 1 (OFF is 0, FULL is 2). The same check after save() makes sure
    // that whatever level save() uses for its own write does not stay on for the commits of later
    // frames.
    EXPECT_EQ(pragma(*store, "PRAGMA synchronous"), "1");
    store->setInt("k", 1);
    ASSERT_TRUE(store->save());
    EXPECT_EQ(pragma(*store, "PRAGMA synchronous"), "1");
}

// Frames committed with NORMAL sit in the log; a later save() with nothing new still has to
// make them durable, which moves them into the main file.
TEST_F(PrefStoreTest, SaveWithNothingPendingSyncsEarlierFramesIntoTheFile) {
    auto store = open();
    store->setInt("coins", 7);
    ASSERT_TRUE(store->commit());
    const fs::path copy = folder_ / "copy.sqlite";
    // Only the main file is copied, without its write-ahead log, so the copy shows just what has
    // been moved into the main file. The temporary store on the copy closes at the end of its
    // statement, before the copy is overwritten below.
    fs::copy_file(path_, copy);
    EXPECT_FALSE(PrefStore::open(copy)->hasKey("coins"));

    ASSERT_FALSE(store->hasPendingChanges());
    ASSERT_TRUE(store->save());
    fs::copy_file(path_, copy, fs::copy_options::overwrite_existing);
    EXPECT_EQ(PrefStore::open(copy)->getInt("coins"), 7);
}

// A frame whose last write does not fit: the whole frame stays off the file, stays pending,
// and lands once there is room again.
TEST_F(PrefStoreTest, FullDiskKeepsOldValuesAndTheFrameWhole) {
    auto store = open();
    store->setInt("coins", 100);
    store->setInt("level", 1);
    ASSERT_TRUE(store->commit());

    sqlite3* db = PrefStoreTestAccess::db(*store);
    // SQLite does not set the limit below the file's present size, so asking for 1 means "no
    // further growth". Existing rows can still be updated in place, while a key that needs new
    // pages fails as on a full disk.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA max_page_count = 1", nullptr, nullptr, nullptr), SQLITE_OK);
    store->setInt("coins", 40);
    store->setInt("level", 2);
    // At 20003 bytes the key is far longer than SQLite's default page of 4096. Sorting last
    // matters if keys are written in order: coins and level then go in before the failure, and the
    // file shows the old values only if they are rolled back.
    const std::string bigKey = "zz-" + std::string(20000, 'k');  // sorts last, needs new pages
    store->setInt(bigKey, 1);

    LogCapture log;
    EXPECT_FALSE(store->commit());
    EXPECT_TRUE(logged(log, LogLevel::Error, path_.string()));
    EXPECT_TRUE(logged(log, LogLevel::Error, "database or disk is full"));
    EXPECT_TRUE(store->hasPendingChanges());
    // Memory and file now differ on purpose: the game reads its new 40 while the file keeps 100
    // until a commit succeeds.
    EXPECT_EQ(store->getInt("coins"), 40);
    EXPECT_EQ(onDisk(), (std::map<std::string, int32_t, std::less<>>{{"coins", 100}, {"level", 1}}));

    // Frame after frame on a full disk: one error line, not one per frame.
    log.clear();
    EXPECT_FALSE(store->commit());
    EXPECT_TRUE(log.lines().empty());
    // An explicit save always reports.
    EXPECT_FALSE(store->save());
    EXPECT_TRUE(logged(log, LogLevel::Error, "database or disk is full"));

    // No value is set again after this, so the commit can only write what stayed pending from the
    // failed frame.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA max_page_count = 100000", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_TRUE(store->commit());
    EXPECT_FALSE(store->hasPendingChanges());
    EXPECT_TRUE(logged(log, LogLevel::Info, "written again"));
    auto disk = onDisk();
    EXPECT_EQ(disk.at("coins"), 40);
    EXPECT_EQ(disk.at("level"), 2);
    EXPECT_EQ(disk.at(bigKey), 1);
}

TEST_F(PrefStoreTest, FileLockedByAnotherProgramFailsTheCommitAndItRetries) {
    auto store = open();
    store->setInt("coins", 1);
    ASSERT_TRUE(store->commit());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock without changing anything. In WAL mode readers carry
    // on, so only the store's commit is blocked.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    store->setInt("coins", 2);
    LogCapture log;
    EXPECT_FALSE(store->commit());
    EXPECT_TRUE(logged(log, LogLevel::Error, path_.string()));
    EXPECT_TRUE(logged(log, LogLevel::Error, "database is locked"));
    EXPECT_TRUE(store->hasPendingChanges());

    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // The retry needs no new setInt(): the 2 from the failed commit is still pending.
    EXPECT_TRUE(store->commit());
    EXPECT_EQ(onDisk().at("coins"), 2);
}

// Values that do not fit 32 bits only arrive by editing the file: they read clamped, with a
// warning, and the file keeps them until the game writes the key.
TEST_F(PrefStoreTest, OutOfRangeValuesInTheFileReadClamped) {
    {
        // Closing the store writes both rows, which the UPDATE statements below need to find.
        auto store = open();
        store->setInt("big", 1);
        store->setInt("small", 1);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "UPDATE prefs SET value = 9999999999 WHERE key = 'big';"
                           "UPDATE prefs SET value = -9999999999 WHERE key = 'small';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    // Capturing starts before open(), so the warning is caught whether it comes while loading or
    // at the first read.
    LogCapture log;
    {
        auto store = open();
        EXPECT_EQ(store->getInt("big"), INT32_MAX);
        EXPECT_EQ(store->getInt("small"), INT32_MIN);
        EXPECT_TRUE(logged(log, LogLevel::Warning, path_.string()));
        EXPECT_TRUE(logged(log, LogLevel::Warning, "'big' holds 9999999999"));
        // This commit has something to write but leaves "big" alone. Writing the clamped
        // 2147483647 back along with it would lose the number in the file.
        store->setInt("other", 1);
        store->setInt("small", 5);
        ASSERT_TRUE(store->commit());
    }

    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    // Read as 64 bits with its own statement, because onDisk() would narrow 9999999999.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'big'", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int64(stmt, 0), 9999999999LL);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    EXPECT_EQ(onDisk().at("small"), 5);
}

}  // namespace
}  // namespace pw
