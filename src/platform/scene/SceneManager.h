#pragma once
// Scenes by build index, loaded asynchronously: the file is read and parsed on a background
// thread; the switch happens at the start of a later frame (headless: the next one).
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/core/World.h"

namespace pw {

// Bad content: names the file, the JSON path and what was expected.
class SceneLoadError : public std::runtime_error {
public:
    SceneLoadError(std::string file, std::string jsonPath, std::string message);
    const std::string& file() const { return file_; }
    const std::string& jsonPath() const { return jsonPath_; }
    const std::string& detail() const { return detail_; }

private:
    std::string file_, jsonPath_, detail_;
};

class LoadOperation {
public:
    bool isDone() const { return done_; }
    float progress() const { return progress_; }  // 0 to 1; 0.9 while waiting for the switch
    int buildIndex() const { return buildIndex_; }
    const std::optional<std::string>& error() const { return error_; }

private:
    friend class SceneManager;
    bool done_ = false;
    float progress_ = 0.0f;
    int buildIndex_ = -1;
    std::optional<std::string> error_;
};

class SceneManager : public WorldSystem {
public:
    explicit SceneManager(World& world);
    ~SceneManager() override;

    // Reads content/project.json (tags, layers, fixed step, build list). Throws SceneLoadError.
    void setContentRoot(const std::filesystem::path& root);
    const std::filesystem::path& contentRoot() const;

    bool hasBuildIndex(int index) const;
    int activeBuildIndex() const;

    // Starts loading; an index outside the build list gives an operation with an error (and
    // an error in the log), and the running scene stays.
    std::shared_ptr<LoadOperation> loadSceneAsync(int buildIndex);

    // The first content error of a load since the last call (the runner exits 2 on it).
    std::optional<SceneLoadError> takeError();

    // Loaded once and kept; throws SceneLoadError.
    GameObject& loadTemplate(const std::string& file);

    void frameStart() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pw
