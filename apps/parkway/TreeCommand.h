#pragma once
// `parkway tree [--scene INDEX|FILE] [--components]`: the object tree of a scene as the game
// builds it, so that a scenario writer finds targets without reading the JSON.
#include <filesystem>
#include <ostream>
#include <string>

namespace pw::runner {

struct TreeOptions {
    std::filesystem::path content;
    std::string scene = "0";  // a build index, or a scene file (relative to the content folder or a path)
    bool components = false;  // also every field of every component
};

// Returns the exit status: 0, or 2 with a message on err for a bad scene or content folder.
int printSceneTree(const TreeOptions& options, std::ostream& out, std::ostream& err);

}  // namespace pw::runner
