#pragma once
// Signals of the headless program: SIGINT and SIGTERM stop a run between frames, so the store
// commits and a temporary store folder is removed on the way out; SIGXFSZ is ignored, so a
// file-size limit fails the write with a message instead of killing the program silently.

namespace pw::runner {

// Installs the handlers (the program's main calls this once).
void installSignalHandlers();
// The SIGINT or SIGTERM received since, or 0.
int stopSignal();
// "SIGINT", "SIGTERM".
const char* signalName(int signal);

}  // namespace pw::runner
