// parkway: the game's command-line program (headless runner and desktop client).
#include <iostream>

#include "Cli.h"
#include "Signals.h"
#include "window/DesktopHost.h"

int main(int argc, char** argv) {
    pw::runner::installSignalHandlers();
    pw::runner::DesktopHost window;
    const int status = pw::runner::runCommandLine(argc, argv, PARKWAY_CONTENT_DIR, std::cout, std::cerr, &window);
    // Stopped by a signal: the conventional 128 + its number, once everything is closed.
    if (const int s = pw::runner::stopSignal()) return 128 + s;
    return status;
}
