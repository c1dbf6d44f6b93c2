#pragma once
// Signals of the headless program: SIGINT, SIGTERM, SIGHUP (the terminal closed) and SIGPIPE
// (the reader of our output went away, `play --log | head -1`) stop a run between frames, so
// the store commits and a temporary store folder is removed on the way out. A frame that does
// not end within a second of the signal (thousands of bodies arriving at one point) cannot
// wait for that: the program then removes the temporary store itself and exits at once,
// which the store survives as it survives a kill. SIGXFSZ is ignored, so a file-size limit
// fails the write with a message instead of killing the program silently.
#include <filesystem>

namespace pw::runner {

// Installs the handlers (the program's main calls this once).
void installSignalHandlers();
// The stop signal received since, or 0.
int stopSignal();
// The run has seen the stop signal and winds down by itself: no need to cut it short.
void stopSeen();
// The temporary store to remove (the file, its log and lock, then its folder) if a stop signal
// must end the program in the middle of a frame; an empty path forgets it.
void setEmergencyCleanup(const std::filesystem::path& store);
// "SIGINT", "SIGTERM", "SIGHUP", "SIGPIPE".
const char* signalName(int signal);

}  // namespace pw::runner
