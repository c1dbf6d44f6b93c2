#include "Signals.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace pw::runner {
namespace {
volatile sig_atomic_t received = 0;

// What the emergency exit removes, laid out before any signal so the handler only reads it.
constexpr int kCleanupFiles = 5;
char cleanupFiles[kCleanupFiles][PATH_MAX] = {};
char cleanupFolder[PATH_MAX] = {};
volatile sig_atomic_t cleanupArmed = 0;

void say(const char* text) {
    if (::write(STDERR_FILENO, text, std::strlen(text)) < 0) {
        // Nothing more to do for a message that cannot be written.
    }
}

extern "C" void onStop(int signal) {
    if (received != 0) return;
    received = signal;
    // The run reads the flag between frames; if it has not within a second, onLate ends it.
    ::alarm(1);
}

extern "C" void onLate(int) {
    const int signal = received;
    if (signal == 0) return;
    say("parkway: stopped by ");
    say(signalName(signal));
    say(" in the middle of a frame that did not end within a second\n");
    if (cleanupArmed) {
        for (const char* file : cleanupFiles)
            if (file[0]) ::unlink(file);
        if (cleanupFolder[0]) ::rmdir(cleanupFolder);
    }
    ::_exit(128 + signal);
}

bool copyPath(char (&to)[PATH_MAX], const std::string& from) {
    if (from.size() >= PATH_MAX) return false;
    std::memcpy(to, from.c_str(), from.size() + 1);
    return true;
}
}  // namespace

void installSignalHandlers() {
    struct sigaction stop {};
    stop.sa_handler = onStop;
    sigemptyset(&stop.sa_mask);
    // A second Ctrl-C while the run winds down ends the program at once.
    stop.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &stop, nullptr);
    sigaction(SIGTERM, &stop, nullptr);
    sigaction(SIGHUP, &stop, nullptr);
    // Every later write to the closed pipe raises it again: it must not turn deadly.
    struct sigaction pipe = stop;
    pipe.sa_flags = 0;
    sigaction(SIGPIPE, &pipe, nullptr);
    struct sigaction late {};
    late.sa_handler = onLate;
    sigemptyset(&late.sa_mask);
    sigaction(SIGALRM, &late, nullptr);
    signal(SIGXFSZ, SIG_IGN);
}

int stopSignal() { return received; }

void stopSeen() { ::alarm(0); }

void setEmergencyCleanup(const std::filesystem::path& store) {
    cleanupArmed = 0;
    for (auto& file : cleanupFiles) file[0] = '\0';
    cleanupFolder[0] = '\0';
    if (store.empty()) return;
    const std::string base = store.string();
    const char* suffixes[kCleanupFiles] = {"", "-wal", "-shm", "-journal", ".lock"};
    for (int i = 0; i < kCleanupFiles; ++i)
        if (!copyPath(cleanupFiles[i], base + suffixes[i])) return;
    if (!copyPath(cleanupFolder, store.parent_path().string())) return;
    cleanupArmed = 1;
}

const char* signalName(int signal) {
    switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    case SIGPIPE: return "SIGPIPE";
    default: return "a signal";
    }
}

}  // namespace pw::runner
