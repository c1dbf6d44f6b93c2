#pragma once
// Scenes by build index, loaded asynchronously: the file is read, parsed and checked on a
// background thread; the switch happens at the start of a later frame (headless: the next
// one, as the manager waits for its thread there). A scene that fails to load never replaces
// the running one. File format: docs/scene-format.md.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/World.h"
#include "platform/reflect/Assets.h"
#include "platform/scene/LoadOperation.h"
#include "platform/scene/ProjectSettings.h"
#include "platform/scene/SceneLoadError.h"

namespace pw {

class SceneManager : public WorldSystem {
public:
    explicit SceneManager(World& world);
    ~SceneManager() override;

    // Reads ROOT/project.json (tags, layers, fixed step, build list, clips, textures) and
    // applies the layer names and the fixed step to the world. Throws SceneLoadError (the
    // settings in use stay as they were).
    void setContentRoot(const std::filesystem::path& root);
    const std::filesystem::path& contentRoot() const;  // empty before setContentRoot
    // The project's settings; null before setContentRoot.
    const ProjectSettings* project() const;
    const std::vector<std::string>& tags() const;
    ClipRef clip(std::string_view name) const;                       // null when not declared
    std::optional<TextureRef> texture(std::string_view name) const;  // nullopt when not declared

    bool hasBuildIndex(int index) const;
    int activeBuildIndex() const;

    // Starts loading. A failure (an index outside the build list, a bad file) marks the
    // operation done with error() set, logs the message, keeps it for takeError, and leaves
    // the running scene as it is. Several loads asked for in one frame finish in that order.
    std::shared_ptr<LoadOperation> loadSceneAsync(int buildIndex);
    // The same, finished before it returns (start-up, tools); call it between frames.
    std::shared_ptr<LoadOperation> loadSceneNow(int buildIndex);
    // Checks and builds a scene from text at once, as build index buildIndex (tests, tools,
    // the fuzzer). Throws SceneLoadError, and then the running scene stays.
    void buildSceneNow(std::string_view text, const std::string& file, int buildIndex);

    // The first load error since the last call (the runner exits 2 on it).
    std::optional<SceneLoadError> takeError();

    // A template by file name relative to the content folder ("prefabs/bike0.json"): loaded
    // once and kept, never live; copy it with World::instantiate. Throws SceneLoadError.
    GameObject& loadTemplate(const std::string& file);

    void frameStart() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pw
