#pragma once
// content/project.json: tags, layers, the fixed step, the build list, and the clips and
// textures that fields name. See docs/scene-format.md.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reflect/Assets.h"

namespace pw {

class ProjectSettings {
public:
    static constexpr int kLayerCount = 32;
    static constexpr const char* kFileName = "project.json";

    // Throws SceneLoadError naming project.json and the JSON path of the fault.
    static ProjectSettings parse(std::string_view text, const std::string& file = kFileName);

    float fixedDeltaTime() const { return fixedDeltaTime_; }
    float maximumDeltaTime() const { return maximumDeltaTime_; }

    const std::vector<std::string>& tags() const { return tags_; }
    bool hasTag(std::string_view tag) const;

    // Index = layer number; unused layers are "". Always kLayerCount long.
    const std::vector<std::string>& layers() const { return layers_; }
    int layer(std::string_view name) const;  // -1 when unknown

    // Index = build index; nullopt for an index left empty.
    const std::vector<std::optional<std::string>>& buildList() const { return build_; }
    const std::string* sceneFile(int buildIndex) const;

    ClipRef clip(std::string_view name) const;  // null when not declared
    std::optional<TextureRef> texture(std::string_view name) const;
    const std::map<std::string, ClipRef, std::less<>>& clips() const { return clips_; }

private:
    float fixedDeltaTime_ = 0.02f;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    std::vector<std::string> tags_;
    std::vector<std::string> layers_;
    std::vector<std::optional<std::string>> build_;
    std::map<std::string, ClipRef, std::less<>> clips_;
    std::vector<std::string> textures_;
};

}  // namespace pw
