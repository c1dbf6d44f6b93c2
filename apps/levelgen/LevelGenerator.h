#pragma once
// Builds career scenes from short level descriptions (content/level-routes.json): a route of
// points becomes road pieces with kerbs, pads at the bends, a checkpoint at every bend, the
// guidance arrow, the destination bay at the end, ground and a fall zone under all of it, and
// the level template with the level's texts. Hazards (water, pro-mode fences, a time-trial
// clock) are switched on per level. The shipped scene files are this generator's output; a
// test keeps them so.
#include <filesystem>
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

// Reads the description file and writes (or, with check, compares) the scenes below content.
// Returns the names of the files that differ (check) or were written.
std::vector<std::string> runGenerator(const std::filesystem::path& content, bool check);

}  // namespace pw::levelgen
