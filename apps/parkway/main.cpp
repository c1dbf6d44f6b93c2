// parkway: the game's command-line program (headless runner).
#include <iostream>

#include "Cli.h"
#include "Signals.h"

int main(int argc, char** argv) {
    pw::runner::installSignalHandlers();
    const int status = pw::runner::runCommandLine(argc, argv, PARKWAY_CONTENT_DIR, std::cout, std::cerr);
    // Stopped by a signal: the conventional 128 + its number, once everything is closed.
    if (const int s = pw::runner::stopSignal()) return 128 + s;
    return status;
}
