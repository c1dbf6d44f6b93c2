#pragma once
// The preference store: the game's only persistent state, a map from key to 32-bit int.
// Writes land in memory at once and reach the SQLite file at the end of the frame, in one
// transaction (see docs/engine.md).
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/WorldSystem.h"

struct sqlite3;
struct sqlite3_stmt;

namespace pw {

class World;

// A store that cannot be opened: the message names the file and the reason.
class PrefStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A world system: the host installs the store it runs with (World::setPrefs), and the store
// commits at the end of every frame.
class PrefStore : public WorldSystem {
public:
    // Opens (creating when absent) the store at path. Throws PrefStoreError when the file is
    // not a Parkway store, is corrupt, cannot be opened or is in use by another open store
    // (another game); such a file is left untouched. The store holds NAME.lock while open.
    static std::unique_ptr<PrefStore> open(const std::filesystem::path& path);
    // A fresh store in a temporary file, removed when the store is destroyed.
    static std::unique_ptr<PrefStore> openTemporary();
    // $XDG_DATA_HOME/parkway/prefs.sqlite, or ~/.local/share/parkway/prefs.sqlite.
    static std::filesystem::path defaultPath();
    // The range the game's rules allow for a key: a value read from the file outside it reads
    // as the nearest bound (the file keeps it until the game writes the key). The game
    // registers its keys once, at start-up.
    static void setValueRange(std::string key, int32_t min, int32_t max);
    // What a world whose host installed no store makes on first use: a temporary one.
    static std::unique_ptr<PrefStore> makeDefault(World&) { return openTemporary(); }

    // Writes what is still pending (with a full sync) before closing.
    ~PrefStore() override;
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    int32_t getInt(std::string_view key) const;  // absent reads 0
    void setInt(std::string_view key, int32_t value);
    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);

    // Commits pending changes now with a full sync. Returns false (and logs an error) when the
    // commit failed; the file then keeps its previous values and the changes stay pending.
    bool save();
    // End-of-frame commit (WAL, synchronous=NORMAL). Does nothing when nothing changed.
    // Same failure rules as save().
    bool commit();
    bool hasPendingChanges() const { return !pending_.empty(); }
    void endOfFrameCommit() override { commit(); }

    // Absolute path of the file.
    const std::filesystem::path& path() const { return path_; }
    // The folder an openTemporary() store lives in (removed with it); empty otherwise.
    const std::filesystem::path& temporaryFolder() const { return tempDir_; }
    const std::map<std::string, int32_t, std::less<>>& values() const { return values_; }

private:
    friend struct PrefStoreTestAccess;  // tests shrink the file's size limit to force a failure

    PrefStore() = default;
    void connect();
    bool commitPending(bool fullSync);
    std::optional<std::string> writePending();  // the error, if any
    bool setSynchronous(const char* mode);
    void reportWriteFailure(const std::string& what, bool always);

    std::filesystem::path path_;
    std::filesystem::path tempDir_;  // set for openTemporary(): removed with the store
    int lockFd_ = -1;                // flock on NAME.lock, held while the store is open
    // The log and index files this connection made beside the path (device, inode): removed
    // at close when the store was deleted under us, so no later store replays them.
    struct FileId {
        uint64_t device = 0, inode = 0;
    };
    std::optional<FileId> walId_, shmId_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    bool unsynced_ = false;       // commits since the last full sync
    bool writeFailing_ = false;   // the last commit failed; log once per failing streak
    bool spaceRanOut_ = false;    // the last write failed for want of space
    std::map<std::string, int32_t, std::less<>> values_;
    // key -> new value, or nullopt for a deletion
    std::map<std::string, std::optional<int32_t>, std::less<>> pending_;
};

}  // namespace pw
