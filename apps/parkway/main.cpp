// parkway: the game's command-line program (headless runner).
#include <iostream>

#include "Cli.h"

int main(int argc, char** argv) {
    return pw::runner::runCommandLine(argc, argv, PARKWAY_CONTENT_DIR, std::cout, std::cerr);
}
