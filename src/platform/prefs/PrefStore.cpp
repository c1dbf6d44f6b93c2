#include "platform/prefs/PrefStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <pwd.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace pw {
namespace fs = std::filesystem;

namespace {

constexpr uint32_t kApplicationId = 0x50524B57;  // 'PRKW'
constexpr int64_t kFormatVersion = 1;
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL) STRICT, WITHOUT ROWID";

[[noreturn]] void fail(const fs::path& path, std::string_view reason) {
    throw PrefStoreError("cannot open preference store '" + path.string() + "': " + std::string(reason));
}

std::string keyText(std::string_view key) { return "'" + std::string(key) + "'"; }

// SQLite wants write access to roll back a hot journal or rebuild the WAL index; the
// read-only check connection cannot, so the caller recovers with a writing connection.
struct NeedsRecovery {};

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;

DbHandle openConnection(const fs::path& path, int flags) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    DbHandle db(raw);
    if (rc != SQLITE_OK) fail(path, db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc));
    sqlite3_extended_result_codes(db.get(), 1);
    return db;
}

// SQLite reads errno late, so its record can miss the cause; the file sizes, the process's
// file-size limit and the free space tell what a failed write ran into.
int likelyWriteErrno(sqlite3* db) {
    const int recorded = sqlite3_system_errno(db);
    if (recorded == ENOSPC || recorded == EDQUOT || recorded == EFBIG) return recorded;
    const char* file = sqlite3_db_filename(db, "main");
    if (!file || !*file) return recorded;
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-journal"}) {
            const auto size = fs::file_size(std::string(file) + suffix, ec);
            if (!ec && size + 65536 > limit.rlim_cur) return EFBIG;
        }
    }
    struct statvfs disk{};
    if (::statvfs(fs::path(file).parent_path().c_str(), &disk) == 0 && uint64_t(disk.f_bavail) * disk.f_frsize < 65536)
        return ENOSPC;
    return recorded;
}

// SQLite's own words, with what the system said where that is clearer than "disk I/O error".
std::string systemReason(sqlite3* db) {
    const std::string message = sqlite3_errmsg(db);
    const int code = sqlite3_extended_errcode(db) & 0xff;
    if (code != SQLITE_FULL && code != SQLITE_IOERR && code != SQLITE_CANTOPEN) return message;
    const int err = likelyWriteErrno(db);
    if (err == ENOSPC || code == SQLITE_FULL) return "the disk is full (SQLite: " + message + ")";
    if (err == EDQUOT) return "the disk quota is used up (SQLite: " + message + ")";
    if (err == EFBIG) return "the file reached the file size limit (SQLite: " + message + ")";
    return message;
}

std::string describe(sqlite3* db, int rc) {
    if (rc == SQLITE_READONLY_ROLLBACK || rc == SQLITE_READONLY_RECOVERY) throw NeedsRecovery{};
    if ((rc & 0xff) == SQLITE_NOTADB) return "not an SQLite database";
    if ((rc & 0xff) == SQLITE_CORRUPT) return std::string("corrupt: ") + sqlite3_errmsg(db);
    return systemReason(db);
}

// One statement, stepped row by row; any error throws a PrefStoreError naming the file.
class Query {
public:
    Query(sqlite3* db, const fs::path& path, const char* sql) : db_(db), path_(path) {
        int rc = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
        if (rc != SQLITE_OK) fail(path_, describe(db_, rc));
    }
    ~Query() { sqlite3_finalize(stmt_); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    bool next() {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        fail(path_, describe(db_, rc));
    }
    int type(int col) const { return sqlite3_column_type(stmt_, col); }
    int64_t integer(int col) const { return sqlite3_column_int64(stmt_, col); }
    std::string text(int col) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, col))) : std::string();
    }

private:
    sqlite3* db_;
    const fs::path& path_;
    sqlite3_stmt* stmt_ = nullptr;
};

int64_t queryInteger(sqlite3* db, const fs::path& path, const char* sql) {
    Query q(db, path, sql);
    if (!q.next()) fail(path, std::string("no result for ") + sql);
    return q.integer(0);
}

fs::path sidecar(const fs::path& path, const char* suffix) { return fs::path(path.string() + suffix); }

bool nonEmptyFile(const fs::path& p) {
    std::error_code ec;
    auto size = fs::file_size(p, ec);
    return !ec && size > 0;
}

// A 0-byte file with no journal or log beside it holds nothing: it is made a new store.
bool isBlank(const fs::path& path) {
    std::error_code ec;
    return fs::file_size(path, ec) == 0 && !ec && !fs::exists(sidecar(path, "-journal"), ec) &&
           !nonEmptyFile(sidecar(path, "-wal"));
}

// Reads the fixed 100-byte header ourselves, so another program's database is turned away
// before SQLite touches it (opening one may create -wal/-shm files or roll back its journal).
void checkHeader(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail(path, std::string("cannot read the file: ") + std::strerror(errno));
    unsigned char header[100] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    if (in.gcount() < static_cast<std::streamsize>(sizeof header) ||
        std::memcmp(header, "SQLite format 3", 16) != 0)
        fail(path, "not an SQLite database");
    uint32_t id = uint32_t(header[68]) << 24 | uint32_t(header[69]) << 16 | uint32_t(header[70]) << 8 |
                  uint32_t(header[71]);
    if (id != kApplicationId) {
        char reason[160];
        std::snprintf(reason, sizeof reason,
                      "not a Parkway preference store (SQLite application_id 0x%08X, expected 0x%08X)", id,
                      kApplicationId);
        fail(path, reason);
    }
}

using Values = std::map<std::string, int32_t, std::less<>>;
using Ranges = std::map<std::string, std::pair<int32_t, int32_t>, std::less<>>;

Ranges& valueRanges() {
    static Ranges ranges;
    return ranges;
}

// Checks a store through a read-only connection and reads its values.
Values readStore(const fs::path& path) {
    DbHandle holder = openConnection(path, SQLITE_OPEN_READONLY);
    sqlite3* db = holder.get();

    if (uint32_t(queryInteger(db, path, "PRAGMA application_id")) != kApplicationId)
        fail(path, "not a Parkway preference store");
    int64_t version = queryInteger(db, path, "PRAGMA user_version");
    if (version > kFormatVersion)
        fail(path, "written by a newer version of the game (format " + std::to_string(version) + ")");
    if (version != kFormatVersion) fail(path, "unknown store format " + std::to_string(version));

    {
        Query check(db, path, "PRAGMA quick_check(3)");
        std::string problems;
        while (check.next()) {
            std::string line = check.text(0);
            if (line == "ok") break;
            std::replace(line.begin(), line.end(), '\n', ' ');
            problems += (problems.empty() ? "" : "; ") + line;
        }
        if (!problems.empty()) fail(path, "corrupt: " + problems);
    }

    {
        Query table(db, path,
                    "SELECT (SELECT wr = 1 AND strict = 1 FROM pragma_table_list "
                    "        WHERE schema = 'main' AND name = 'prefs' AND type = 'table'),"
                    "       (SELECT group_concat(name || ' ' || type || ' ' || pk, ',') FROM "
                    "        (SELECT * FROM pragma_table_info('prefs') ORDER BY cid))");
        table.next();
        if (table.type(0) == SQLITE_NULL) fail(path, "the table 'prefs' is missing");
        if (table.integer(0) != 1 || table.text(1) != "key TEXT 1,value INTEGER 0")
            fail(path, "the table 'prefs' has an unexpected layout");
    }
    {
        // A trigger, view, index or table of someone else's would change or hide what the
        // game writes: the store holds the one table and nothing else.
        Query extra(db, path,
                    "SELECT type, name FROM sqlite_schema WHERE NOT (type = 'table' AND name = 'prefs') "
                    "ORDER BY type, name");
        if (extra.next())
            fail(path, "holds a " + extra.text(0) + " " + keyText(extra.text(1)) +
                           " that the game did not make (a store has only the table 'prefs')");
    }

    // Values outside 32 bits only get here by editing the file: they read as the nearest
    // int32 and the file keeps them until the game writes that key.
    // Keys the game gave a range get the same treatment within it: a counter edited to -9e18
    // must not overflow the game's arithmetic.
    const Ranges& ranges = valueRanges();
    Values values;
    Query rows(db, path, "SELECT key, value FROM prefs");
    while (rows.next()) {
        std::string key = rows.text(0);
        if (rows.type(1) != SQLITE_INTEGER) fail(path, "key " + keyText(key) + " holds a value that is not an integer");
        int64_t raw = rows.integer(1);
        int64_t low = std::numeric_limits<int32_t>::min(), high = std::numeric_limits<int32_t>::max();
        const char* within = "32 bits";
        std::string allowed;
        if (auto range = ranges.find(key); range != ranges.end()) {
            low = range->second.first;
            high = range->second.second;
            allowed = std::to_string(low) + " ... " + std::to_string(high);
            within = allowed.c_str();
        }
        int64_t value = std::clamp<int64_t>(raw, low, high);
        if (value != raw)
            Log::warning("PrefStore: '" + path.string() + "': key " + keyText(key) + " holds " +
                         std::to_string(raw) + ", outside " + within + "; it reads as " + std::to_string(value));
        values.emplace(std::move(key), static_cast<int32_t>(value));
    }
    return values;
}

// Opens a writing connection once so SQLite rolls back a hot journal (or rebuilds the log
// index) of a store that was killed mid-write. Only done to files with our application_id.
void recover(const fs::path& path) {
    DbHandle db = openConnection(path, SQLITE_OPEN_READWRITE);
    queryInteger(db.get(), path, "SELECT count(*) FROM sqlite_schema");
}

// Runs readStore, recovering a store a killed writer left behind.
Values readChecked(const fs::path& path) {
    try {
        try {
            return readStore(path);
        } catch (const NeedsRecovery&) {
            recover(path);
            return readStore(path);
        }
    } catch (const NeedsRecovery&) {
        fail(path, "the store needs recovery but cannot be written");
    }
}

// Files SQLite creates beside a store that is then turned away are removed again: left behind
// (with the refused file's mode, say 0444) they would break the next run.
class SidecarGuard {
public:
    explicit SidecarGuard(const fs::path& path) : wal_(sidecar(path, "-wal")), shm_(sidecar(path, "-shm")) {
        std::error_code ec;
        hadWal_ = fs::exists(wal_, ec);
        hadShm_ = fs::exists(shm_, ec);
    }
    // Call once every connection to the file is closed.
    void removeCreated() const {
        std::error_code ec;
        if (!hadWal_ && !nonEmptyFile(wal_)) fs::remove(wal_, ec);
        if (!hadShm_ && !fs::exists(wal_, ec)) fs::remove(shm_, ec);
    }

private:
    fs::path wal_, shm_;
    bool hadWal_ = false, hadShm_ = false;
};

constexpr std::string_view kNewSuffix = ".new-";

// A killed first start leaves NAME.new-XXXXXX (and its journals) beside the store. The creator
// holds an flock on its file while it works, so a file we can lock has no live owner.
void removeStaleNewFiles(const fs::path& path) {
    const std::string prefix = path.filename().string() + std::string(kNewSuffix);
    std::error_code ec;
    std::vector<fs::path> stale;
    for (fs::directory_iterator it(path.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix) || name.size() != prefix.size() + 6) continue;
        int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) stale.push_back(it->path());
        ::close(fd);
    }
    for (const fs::path& p : stale)
        for (const char* suffix : {"-journal", "-wal", "-shm", ""}) fs::remove(sidecar(p, suffix), ec);
}

std::string ownerOf(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    std::string pid = n > 0 ? std::string(text, static_cast<size_t>(n)) : std::string();
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    return pid.find_first_not_of("0123456789") == std::string::npos ? pid : std::string();
}

bool sameFile(int fd, const fs::path& path) {
    struct stat held{}, named{};
    return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

// One game per store: each process writes back only its own changes over its own copy of the
// values, so a second one on the same file would silently undo the first's. The lock lives in
// NAME.lock (never the store itself: closing any descriptor of the store would drop SQLite's
// own locks), holds the owner's process id for the message, and is removed at close.
int lockStore(const fs::path& path) {
    const fs::path lock = sidecar(path, ".lock");
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0) fail(path, "cannot create the lock file '" + lock.string() + "': " + std::strerror(errno));
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            const std::string owner = ownerOf(fd);
            ::close(fd);
            if (err == EWOULDBLOCK)
                fail(path, "another game is using this store" + (owner.empty() ? "" : " (process " + owner + ")") +
                               "; close it first, or give another --prefs file");
            fail(path, "cannot lock '" + lock.string() + "': " + std::strerror(err));
        }
        // Its last owner may have removed the file between our open and our lock: then the
        // lock we hold is on a name nobody else will find.
        if (sameFile(fd, lock)) {
            const std::string pid = std::to_string(::getpid()) + "\n";
            if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
                // The process id only makes the refusal message friendlier.
            }
            return fd;
        }
        ::close(fd);
    }
    fail(path, "cannot lock the store: its lock file '" + lock.string() + "' keeps changing");
}

void unlockStore(int fd, const fs::path& path) {
    if (fd < 0) return;
    const fs::path lock = sidecar(path, ".lock");
    if (sameFile(fd, lock)) ::unlink(lock.c_str());
    ::close(fd);
}

// Holds the lock while open() works; the store takes it over at the end.
struct LockGuard {
    int fd;
    const fs::path& path;
    ~LockGuard() { unlockStore(fd, path); }
    int release() { return std::exchange(fd, -1); }
};

// A log or index beside a path that holds no store belongs to a store that is gone (deleted
// after a killed run, say). A new store must not inherit it: SQLite would replay the old log
// into the new file, bringing old values back or corrupting it.
void removeOrphanedSidecars(const fs::path& path) {
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const fs::path file = sidecar(path, suffix);
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(file, ec))) continue;
        if (fs::remove(file, ec))
            Log::warning("PrefStore: removed '" + file.string() + "', left by a store that is no longer at '" +
                         path.string() + "'");
        else
            fail(path, "cannot remove '" + file.string() + "', left by an earlier store: " + ec.message());
    }
}

void syncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0)
        Log::warning("PrefStore: could not sync folder '" + folder.string() + "': " + std::strerror(errno));
    if (fd >= 0) ::close(fd);
}

// Builds a new store in a temporary file beside path and renames it into place, so the
// path never holds a half-made store, whenever the process dies.
void createStore(const fs::path& path) {
    std::string name = path.string() + std::string(kNewSuffix) + "XXXXXX";
    int fd = ::mkstemp(name.data());
    if (fd < 0) fail(path, std::string("cannot create the file: ") + std::strerror(errno));
    // Held until the rename: tells a later open that this file is not stale (see above).
    ::flock(fd, LOCK_EX);
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } holder{fd};
    const fs::path temp = name;
    try {
        removeOrphanedSidecars(path);
        DbHandle db = openConnection(temp, SQLITE_OPEN_READWRITE);
        std::string sql = "BEGIN; PRAGMA application_id = " + std::to_string(int32_t(kApplicationId)) +
                          "; PRAGMA user_version = " + std::to_string(kFormatVersion) + "; " +
                          kCreateTable + "; COMMIT;";
        // Debian's default synchronous=FULL syncs this commit and the switch to WAL.
        if (sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_exec(db.get(), "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(path, "cannot create the store: " + systemReason(db.get()));
        if (sqlite3_close(db.release()) != SQLITE_OK) fail(path, "cannot close the new store");
        std::error_code ec;
        fs::rename(temp, path, ec);
        if (ec) fail(path, "cannot create the file: " + ec.message());
    } catch (...) {
        std::error_code ec;
        for (const char* suffix : {"", "-journal", "-wal", "-shm"}) fs::remove(sidecar(temp, suffix), ec);
        throw;
    }
    syncFolder(path.parent_path());
}

}  // namespace

std::unique_ptr<PrefStore> PrefStore::open(const fs::path& given) {
    if (given.empty()) throw PrefStoreError("cannot open preference store: the path is empty");
    std::error_code ec;
    // Absolute, so SQLite never reads the name as a "file:" URI.
    const fs::path path = fs::absolute(given, ec).lexically_normal();
    if (ec) fail(given, ec.message());
    if (path.filename().empty()) fail(path, "the path names a folder");

    fs::create_directories(path.parent_path(), ec);
    if (ec) fail(path, "cannot create folder '" + path.parent_path().string() + "': " + ec.message());

    auto status = fs::status(path, ec);
    if (ec && status.type() != fs::file_type::not_found) fail(path, ec.message());
    if (fs::exists(status) && !fs::is_regular_file(status)) fail(path, "not a regular file");
    LockGuard lock{lockStore(path), path};
    removeStaleNewFiles(path);
    if (!fs::exists(status) || isBlank(path)) createStore(path);

    checkHeader(path);
    const SidecarGuard sidecars(path);
    std::unique_ptr<PrefStore> store(new PrefStore());
    store->path_ = path;
    try {
        store->values_ = readChecked(path);
        store->connect();
    } catch (const PrefStoreError&) {
        store.reset();  // closes the connection first
        sidecars.removeCreated();
        throw;
    }
    store->lockFd_ = lock.release();
    return store;
}

std::unique_ptr<PrefStore> PrefStore::openTemporary() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string name = (base / "parkway-prefs-XXXXXX").string();
    if (!::mkdtemp(name.data()))
        throw PrefStoreError("cannot create a temporary folder in '" + base.string() + "': " + std::strerror(errno));
    const fs::path folder = name;
    try {
        auto store = open(folder / "prefs.sqlite");
        store->tempDir_ = folder;
        return store;
    } catch (...) {
        fs::remove_all(folder, ec);
        throw;
    }
}

fs::path PrefStore::defaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "parkway" / "prefs.sqlite";

    fs::path home;
    if (const char* env = std::getenv("HOME"); env && fs::path(env).is_absolute()) {
        home = env;
    } else {
        std::vector<char> buffer(16384);
        passwd entry{};
        passwd* found = nullptr;
        if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
            found->pw_dir && fs::path(found->pw_dir).is_absolute())
            home = found->pw_dir;
    }
    if (home.empty()) throw PrefStoreError("cannot place the preference store: no XDG_DATA_HOME or home folder");
    return home / ".local" / "share" / "parkway" / "prefs.sqlite";
}

namespace {
std::optional<std::pair<uint64_t, uint64_t>> fileId(const fs::path& path) {
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
    return std::pair<uint64_t, uint64_t>(st.st_dev, st.st_ino);
}
}  // namespace

void PrefStore::setValueRange(std::string key, int32_t min, int32_t max) {
    valueRanges()[std::move(key)] = {std::min(min, max), std::max(min, max)};
}

void PrefStore::connect() {
    db_ = openConnection(path_, SQLITE_OPEN_READWRITE).release();
    // SQLite quietly opens a write-protected file read-only; every commit would then fail.
    if (sqlite3_db_readonly(db_, "main") == 1) fail(path_, "the file is read-only");

    {
        Query mode(db_, path_, "PRAGMA journal_mode = WAL");
        if (!mode.next() || mode.text(0) != "wal")
            Log::warning("PrefStore: '" + path_.string() + "' cannot use a write-ahead log; commits are slower");
    }
    // WAL with NORMAL survives a killed process at a fraction of FULL's cost; save() syncs fully.
    // No busy timeout: if another process holds the file, the frame's commit fails and retries
    // next frame instead of stalling the frame.
    if (!setSynchronous("NORMAL")) fail(path_, sqlite3_errmsg(db_));
    // A short log: with the default 4 MB one, a nearly full disk failed every commit once the
    // log could not grow. The log is cut back to the limit after each checkpoint.
    sqlite3_exec(db_, "PRAGMA wal_autocheckpoint = 256; PRAGMA journal_size_limit = 1048576", nullptr, nullptr,
                 nullptr);

    const char* upsert =
        "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
    int rc = sqlite3_prepare_v3(db_, upsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v3(db_, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &remove_,
                                nullptr);
    if (rc != SQLITE_OK) fail(path_, describe(db_, rc));
    // The reads above opened the log and its index.
    if (auto id = fileId(sidecar(path_, "-wal"))) walId_ = FileId{id->first, id->second};
    if (auto id = fileId(sidecar(path_, "-shm"))) shmId_ = FileId{id->first, id->second};
}

PrefStore::~PrefStore() {
    try {
        if (db_ && tempDir_.empty() && !pending_.empty()) commitPending(true);
    } catch (...) {
        // A failed log line must not escape a destructor.
    }
    sqlite3_finalize(upsert_);
    sqlite3_finalize(remove_);
    int moved = 0;
    if (db_) sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved);
    if (db_ && sqlite3_close(db_) != SQLITE_OK) {
        try {
            Log::error("PrefStore: could not close '" + path_.string() + "': " + sqlite3_errmsg(db_));
        } catch (...) {
        }
    }
    // Our store was deleted or replaced under us: SQLite leaves its log beside the path (it
    // does not checkpoint into a moved file), and the next store there would replay it.
    if (moved) {
        const std::pair<const char*, const std::optional<FileId>&> ours[] = {{"-wal", walId_}, {"-shm", shmId_}};
        for (const auto& [suffix, id] : ours) {
            const fs::path file = sidecar(path_, suffix);
            const auto now = fileId(file);
            if (id && now && now->first == id->device && now->second == id->inode) ::unlink(file.c_str());
        }
    }
    std::error_code ec;
    if (!tempDir_.empty()) fs::remove_all(tempDir_, ec);
    unlockStore(lockFd_, path_);
}

int32_t PrefStore::getInt(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

bool PrefStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PrefStore::setInt(std::string_view key, int32_t value) {
    if (auto it = values_.find(key); it != values_.end()) {
        if (it->second == value) return;
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    if (auto it = pending_.find(key); it != pending_.end())
        it->second = value;
    else
        pending_.emplace(std::string(key), value);
}

void PrefStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    if (auto p = pending_.find(key); p != pending_.end())
        p->second = std::nullopt;
    else
        pending_.emplace(std::string(key), std::nullopt);
}

bool PrefStore::commit() { return commitPending(false); }

bool PrefStore::save() {
    if (!pending_.empty()) return commitPending(true);
    if (!unsynced_) return true;
    // Nothing new, but earlier frames went out with NORMAL. A checkpoint syncs the log before
    // copying it into the file and syncs the file after, which makes them durable too.
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        reportWriteFailure("could not sync '" + path_.string() + "': " + sqlite3_errmsg(db_), true);
        return false;
    }
    unsynced_ = false;
    return true;
}

bool PrefStore::setSynchronous(const char* mode) {
    std::string sql = std::string("PRAGMA synchronous = ") + mode;
    return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// save() switches the connection to synchronous=FULL for its one commit: in WAL mode that
// syncs the log at commit, which also makes every earlier NORMAL commit durable.
bool PrefStore::commitPending(bool fullSync) {
    if (pending_.empty()) return true;
    // Deleted or replaced under us, the open file is no longer the one at the path: writes
    // would succeed into a file nobody will read again.
    int moved = 0;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved) {
        reportWriteFailure("could not write '" + path_.string() +
                               "': the file was deleted or replaced while the game ran; the changes stay pending",
                           fullSync);
        return false;
    }
    if (fullSync && !setSynchronous("FULL")) {
        reportWriteFailure("could not sync '" + path_.string() + "': " + sqlite3_errmsg(db_), true);
        return false;
    }
    std::optional<std::string> error = writePending();
    if (error && spaceRanOut_) {
        // The log may be what filled the disk: copied into the file, it starts over in the
        // room it already has. One retry, then the failure is reported.
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        error = writePending();
    }
    if (fullSync && !setSynchronous("NORMAL"))
        Log::warning("PrefStore: '" + path_.string() + "' stays on full sync: " + sqlite3_errmsg(db_));
    if (error) {
        reportWriteFailure("could not write '" + path_.string() + "': " + *error + "; the changes stay pending",
                           fullSync);
        return false;
    }
    pending_.clear();
    unsynced_ = !fullSync;
    // A saved state is copied into the file at once, so the log stays short.
    if (fullSync && sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) != SQLITE_OK)
        Log::warning("PrefStore: '" + path_.string() + "' could not copy its log into the file: " + systemReason(db_));
    if (writeFailing_) {
        writeFailing_ = false;
        Log::info("PrefStore: '" + path_.string() + "' is written again");
    }
    return true;
}

// All pending changes in one transaction: a frame's writes land together or not at all.
std::optional<std::string> PrefStore::writePending() {
    spaceRanOut_ = false;
    auto failed = [this]() -> std::optional<std::string> {
        const int code = sqlite3_extended_errcode(db_) & 0xff;
        // A quota or a file-size limit runs out like a disk: the log may be what grew past it.
        const int err = code == SQLITE_FULL || code == SQLITE_IOERR ? likelyWriteErrno(db_) : 0;
        spaceRanOut_ = code == SQLITE_FULL || err == ENOSPC || err == EDQUOT || err == EFBIG;
        std::string message = systemReason(db_);
        sqlite3_reset(upsert_);
        sqlite3_reset(remove_);
        // Some errors (full disk, I/O) already rolled the transaction back.
        if (!sqlite3_get_autocommit(db_) && sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK)
            message += " (rollback failed: " + std::string(sqlite3_errmsg(db_)) + ")";
        return message;
    };

    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return failed();
    for (const auto& [key, value] : pending_) {
        sqlite3_stmt* stmt = value ? upsert_ : remove_;
        int rc = sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (rc == SQLITE_OK && value) rc = sqlite3_bind_int(stmt, 2, *value);
        if (rc == SQLITE_OK) rc = sqlite3_step(stmt) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
        if (rc != SQLITE_OK) return failed();
        if (sqlite3_reset(stmt) != SQLITE_OK) return failed();
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return failed();
    return std::nullopt;
}

void PrefStore::reportWriteFailure(const std::string& what, bool always) {
    // A full disk would otherwise log every frame: one line per failing streak, unless asked.
    if (always || !writeFailing_) Log::error("PrefStore: " + what);
    writeFailing_ = true;
}

}  // namespace pw
