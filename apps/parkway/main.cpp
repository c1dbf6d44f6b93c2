// parkway: the game's command-line program (headless runner and desktop client).
#include <iostream>

#include "Cli.h"
#include "window/DesktopHost.h"

int main(int argc, char** argv) {
    pw::runner::DesktopHost window;
    return pw::runner::runCommandLine(argc, argv, PARKWAY_CONTENT_DIR, std::cout, std::cerr, &window);
}
