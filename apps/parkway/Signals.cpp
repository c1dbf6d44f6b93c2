#include "Signals.h"

#include <signal.h>

namespace pw::runner {
namespace {
volatile sig_atomic_t received = 0;

extern "C" void onStop(int signal) { received = signal; }
}  // namespace

void installSignalHandlers() {
    struct sigaction stop {};
    stop.sa_handler = onStop;
    sigemptyset(&stop.sa_mask);
    // A second Ctrl-C while the run winds down ends the program at once.
    stop.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &stop, nullptr);
    sigaction(SIGTERM, &stop, nullptr);
    signal(SIGXFSZ, SIG_IGN);
}

int stopSignal() { return received; }

const char* signalName(int signal) {
    switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    default: return "a signal";
    }
}

}  // namespace pw::runner
