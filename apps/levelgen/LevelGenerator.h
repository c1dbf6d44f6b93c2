#pragma once
// Builds career scenes from short level descriptions (content/level-routes.json): a route of
// points becomes road pieces with kerbs, pads at the bends, a checkpoint at every bend, the
// guidance arrow, the destination bay at the end, ground and a fall zone under all of it, and
// the level template with the level's texts. Hazards (water, pro-mode fences, a time-trial
// clock) are switched on per level. The shipped scene files are this generator's output; a
// test keeps them so.
#include <filesystem>
#include <functional>
#include <optional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace pw::levelgen {

// Thrown for a bad description; the message names the file and the field.
struct DescriptionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Scene file name (relative to the content folder) -> its text, for every described level.
std::map<std::string, std::string> generateLevels(const std::string& descriptionText, const std::string& descriptionName);

// The scene is laid out exactly as the generator writes one (not by hand).
bool looksGenerated(const std::string& text);

// One generated scene: its build index, file (relative to the content folder), where the
// description gives it ("/levels/3"), its "//" comment and its text.
struct GeneratedScene {
    int index = 0;
    std::string file, where, comment, text;
};
std::vector<GeneratedScene> generateScenes(const std::string& descriptionText, const std::string& descriptionName);

// What the game's own loader says of the scenes about to be written, all together (a new
// level's file is in the build list before it exists): the first one refused and why.
struct SceneRefusal {
    const GeneratedScene* scene = nullptr;
    std::string why;
};
using SceneCheck = std::function<std::optional<SceneRefusal>(const std::vector<const GeneratedScene*>&)>;

// Reads the description file and writes (or, with check, compares) the scenes below content.
// Before anything is written, every scene's build index must match project.json's build list,
// its file must lie in the content folder's scenes/ and be new or one the generator wrote,
// and sceneCheck (when given) must accept it. Returns the names of the files that differ
// (check) or were written.
std::vector<std::string> runGenerator(const std::filesystem::path& content, bool check,
                                      const SceneCheck& sceneCheck = {});

}  // namespace pw::levelgen
