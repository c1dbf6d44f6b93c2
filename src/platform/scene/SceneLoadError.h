#pragma once
// Bad content: names the file, the JSON path inside it and what was expected.
#include <stdexcept>
#include <string>

namespace pw {

class SceneLoadError : public std::runtime_error {
public:
    // what() reads "FILE at /json/path: DETAIL" ("FILE: DETAIL" without a path).
    SceneLoadError(std::string file, std::string jsonPath, std::string detail);
    const std::string& file() const { return file_; }
    const std::string& jsonPath() const { return jsonPath_; }
    const std::string& detail() const { return detail_; }

    // The same error with a note of where it was reached from (a template used by a scene).
    SceneLoadError withNote(const std::string& note) const;

private:
    std::string file_, jsonPath_, detail_;
};

}  // namespace pw
