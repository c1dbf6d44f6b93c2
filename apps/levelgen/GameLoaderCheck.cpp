#include "levelgen/GameLoaderCheck.h"

#include <stdlib.h>

#include <fstream>

#include "platform/core/World.h"
#include "platform/scene/JsonReader.h"
#include "platform/scene/SceneManager.h"

namespace pw::levelgen {
namespace fs = std::filesystem;

namespace {

// A copy of the content folder (about a megabyte) with the new scenes in place of the files
// they will replace: the loader sees the content as it will be, and nothing in it is touched.
// Copied, not linked: the loader refuses links that lead out of its folder.
class ShadowContent {
public:
    ShadowContent(const fs::path& content, const std::vector<const GeneratedScene*>& scenes) {
        std::string name = (fs::temp_directory_path() / "parkway-levelgen-XXXXXX").string();
        if (!::mkdtemp(name.data())) throw std::runtime_error("cannot make a temporary folder");
        root_ = name;
        fs::copy(content, root_, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        for (const GeneratedScene* g : scenes) {
            const fs::path at = root_ / g->file;
            std::error_code ec;
            fs::remove(at, ec);
            fs::create_directories(at.parent_path());
            std::ofstream(at, std::ios::binary) << g->text;
        }
    }
    ~ShadowContent() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    ShadowContent(const ShadowContent&) = delete;
    ShadowContent& operator=(const ShadowContent&) = delete;
    const fs::path& root() const { return root_; }

private:
    fs::path root_;
};

}  // namespace

SceneCheck gameLoaderCheck(const fs::path& content) {
    return [content](const std::vector<const GeneratedScene*>& scenes) -> std::optional<SceneRefusal> {
        for (const GeneratedScene* g : scenes)
            if (g->text.size() > JsonReader::kMaxBytes)  // the game reads no larger scene file
                return SceneRefusal{
                    g, "the scene is " + std::to_string(g->text.size() >> 20) + " MiB, larger than the game reads"};
        try {
            const ShadowContent shadow(content, scenes);
            for (const GeneratedScene* g : scenes) {
                World world;
                SceneManager& manager = world.system<SceneManager>();
                try {
                    manager.setContentRoot(shadow.root());
                    manager.buildSceneNow(g->text, g->file, g->index);
                } catch (const SceneLoadError& e) {
                    return SceneRefusal{g, e.what()};
                }
            }
        } catch (const std::exception& e) {
            return SceneRefusal{scenes.front(), std::string("cannot check it: ") + e.what()};
        }
        return std::nullopt;
    };
}

}  // namespace pw::levelgen
