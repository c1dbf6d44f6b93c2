// parkway-levelgen [--check] [CONTENT]: writes the scenes that content/level-routes.json
// describes, or with --check only says which shipped files are not its output (status 1).
#include <iostream>
#include <string>

#include "levelgen/GameLoaderCheck.h"
#include "levelgen/LevelGenerator.h"

// Exit status: 0 when the run succeeds, 1 when --check finds differing files, 2 when a
// DescriptionError is caught.
int main(int argc, char** argv) {
    bool check = false;
    std::string content = "content";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--check") {
            check = true;
        } else if (a == "--help" || a == "-h") {
            std::cout << "usage: parkway-levelgen [--check] [CONTENT]\n";
            return 0;
        } else {
            // Anything that is not a known option is taken as the content directory; when several
            // are given, the last one wins.
            content = a;
        }
    }
    try {
        // Both the generator and the loader check take the same directory, so the arguments must
        // all be read first.
        const auto files = pw::levelgen::runGenerator(content, check, pw::levelgen::gameLoaderCheck(content));
        for (const auto& f : files) std::cout << (check ? "differs: " : "wrote: ") << f << "\n";
        // A non-empty list is a failure only under --check; otherwise it just names what was
        // written.
        if (check && !files.empty()) {
            std::cerr << "parkway-levelgen: the scenes above are not what level-routes.json describes; run parkway-levelgen\n";
            return 1;
        }
        return 0;
    } catch (const pw::levelgen::DescriptionError& e) {
        std::cerr << "parkway-levelgen: " << e.what() << "\n";
        return 2;
    }
}
