// The kill harness: N trials of a writer through the real preference store, each killed by
// SIGKILL at a random moment (some while the store is first created). After each kill the
// store must open, pass SQLite's integrity_check, hold every commit the writer saw succeed,
// and show each frame whole. Usage:
//   prefs_kill_harness [--trials N] [--seed S] [--folder DIR]
// Exit status 0 when every trial held, 1 when one failed, 2 for bad arguments.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "platform/prefs/PrefStore.h"

namespace {
namespace fs = std::filesystem;

// The child: one frame per commit, three keys per frame; every tenth frame is a save(). Each
// commit is reported on the pipe once it returned true.
[[noreturn]] void writeUntilKilled(const fs::path& path, int fd) {
    int status = 0;
    try {
        auto store = pw::PrefStore::open(path);
        for (int32_t i = store->getInt("counter") + 1; i < INT32_MAX; ++i) {
            store->setInt("counter", i);
            store->setInt("mirror", i);
            store->setInt("slot-" + std::to_string(i % 64), i);
            if (!(i % 10 == 0 ? store->save() : store->commit())) {
                status = 3;
                break;
            }
            if (::write(fd, &i, sizeof i) != sizeof i) {
                status = 4;
                break;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "writer: %s\n", e.what());
        status = 2;
    }
    ::_exit(status);
}

// Reads whole int32 reports until the pipe ends; returns the last one (or `last`).
int32_t drain(int fd, int32_t last) {
    int32_t value = 0;
    for (;;) {
        ssize_t n = ::read(fd, &value, sizeof value);
        if (n < 0 && errno == EINTR) continue;
        if (n != static_cast<ssize_t>(sizeof value)) return last;
        last = value;
    }
}

std::string integrity(const fs::path& path) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        else
            result = sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

int usage() {
    std::fprintf(stderr, "usage: prefs_kill_harness [--trials N] [--seed S] [--folder DIR]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    long trials = 50;
    unsigned long seed = std::random_device{}();
    fs::path folder;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return usage();
        char* end = nullptr;
        if (arg == "--trials") trials = std::strtol(argv[++i], &end, 10);
        else if (arg == "--seed") seed = std::strtoul(argv[++i], &end, 10);
        else if (arg == "--folder") folder = argv[++i];
        else return usage();
        if (end && *end) return usage();
    }
    if (trials < 1) return usage();
    const bool ownFolder = folder.empty();
    if (ownFolder) {
        std::string name = (fs::temp_directory_path() / "parkway-kill-XXXXXX").string();
        if (!::mkdtemp(name.data())) return std::perror("mkdtemp"), 2;
        folder = name;
    }
    fs::create_directories(folder);
    const fs::path path = folder / "prefs.sqlite";
    std::printf("kill harness: %ld trials, seed %lu, store %s\n", trials, seed, path.c_str());
    std::mt19937_64 random(seed);
    ::signal(SIGPIPE, SIG_IGN);

    int32_t acknowledged = 0;  // the highest commit any writer reported
    long failures = 0, firstStarts = 0;
    for (long trial = 1; trial <= trials; ++trial) {
        // One trial in five starts from nothing, so kills land inside the first creation.
        const bool firstStart = random() % 5 == 0;
        if (firstStart) {
            std::error_code ec;
            for (const char* s : {"", "-wal", "-shm", "-journal"}) fs::remove(path.string() + s, ec);
            acknowledged = 0;
            ++firstStarts;
        }
        int fds[2];
        if (::pipe(fds) != 0) return std::perror("pipe"), 2;
        const pid_t pid = ::fork();
        if (pid < 0) return std::perror("fork"), 2;
        if (pid == 0) {
            ::close(fds[0]);
            writeUntilKilled(path, fds[1]);
        }
        ::close(fds[1]);
        // Kill after a random time: from at once (inside open) to 150 ms of commits.
        const auto wait = std::chrono::microseconds(firstStart ? random() % 3000 : random() % 150000);
        const auto until = std::chrono::steady_clock::now() + wait;
        int32_t last = acknowledged;
        while (std::chrono::steady_clock::now() < until) {
            pollfd p{fds[0], POLLIN, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (::poll(&p, 1, static_cast<int>(left.count()) + 1) <= 0) continue;
            int32_t value = 0;
            if (::read(fds[0], &value, sizeof value) != sizeof value) break;
            last = value;
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        last = drain(fds[0], last);
        ::close(fds[0]);
        if (WIFEXITED(status)) {
            std::printf("trial %ld: the writer stopped by itself (status %d)\n", trial, WEXITSTATUS(status));
            ++failures;
            continue;
        }
        acknowledged = last;

        std::string problem;
        try {
            auto store = pw::PrefStore::open(path);
            const int32_t counter = store->getInt("counter");
            const std::string check = integrity(path);
            if (check != "ok") problem = "integrity_check: " + check;
            else if (counter < acknowledged)
                problem = "commit " + std::to_string(acknowledged) + " was acknowledged, the store holds " +
                          std::to_string(counter);
            else if (store->getInt("mirror") != counter ||
                     (counter > 0 && store->getInt("slot-" + std::to_string(counter % 64)) != counter))
                problem = "frame " + std::to_string(counter) + " is only partly there";
            acknowledged = counter;
            for (const auto& entry : fs::directory_iterator(folder))
                if (entry.path().filename().string().find(".new-") != std::string::npos)
                    problem = "a leftover of a first start stayed: " + entry.path().filename().string();
        } catch (const std::exception& e) {
            problem = std::string("the store does not open: ") + e.what();
        }
        if (!problem.empty()) {
            std::printf("trial %ld%s: %s\n", trial, firstStart ? " (first start)" : "", problem.c_str());
            ++failures;
        }
    }
    std::printf("kill harness: %ld of %ld trials held (%ld first starts), last commit %d\n", trials - failures,
                trials, firstStarts, acknowledged);
    if (ownFolder) fs::remove_all(folder);
    return failures == 0 ? 0 : 1;
}
