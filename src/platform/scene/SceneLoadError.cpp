/*
 * Builds the message of a content error and keeps its parts, so that withNote can compose a new
 * one from them.
 */
#include "platform/scene/SceneLoadError.h"

namespace pw {
namespace {
std::string format(const std::string& file, const std::string& path, const std::string& detail) {
    return path.empty() ? file + ": " + detail : file + " at " + path + ": " + detail;
}
}  // namespace

// The base is initialised first, so format reads the strings before they are moved into the
// members.
SceneLoadError::SceneLoadError(std::string file, std::string jsonPath, std::string detail)
    : std::runtime_error(format(file, jsonPath, detail)),
      file_(std::move(file)),
      jsonPath_(std::move(jsonPath)),
      detail_(std::move(detail)) {}

SceneLoadError SceneLoadError::withNote(const std::string& note) const {
    return SceneLoadError(file_, jsonPath_, detail_ + " (" + note + ")");
}

}  // namespace pw
