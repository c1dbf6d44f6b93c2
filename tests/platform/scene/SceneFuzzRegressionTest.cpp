// Inputs the scene fuzzer (fuzz/scene_fuzz.cpp) once broke the loader with, run the same way:
// as a scene of the shipped content, built and run for a frame. Each must load or be refused
// with a SceneLoadError naming the file; nothing else may escape.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"

namespace pw::test {
namespace {

TEST(SceneFuzzRegression, EveryKeptInputLoadsOrIsRefused) {
    std::vector<std::filesystem::path> inputs;
    for (const auto& entry : std::filesystem::directory_iterator(PARKWAY_TEST_DATA "/scene-fuzz"))
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    ASSERT_FALSE(inputs.empty());
    std::sort(inputs.begin(), inputs.end());
    for (const auto& path : inputs) {
        SCOPED_TRACE(path.filename().string());
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        World world;
        SceneManager& scenes = world.system<SceneManager>();
        scenes.setContentRoot(PARKWAY_CONTENT_DIR);
        try {
            scenes.buildSceneNow(bytes.str(), "fuzz.json", 1);
            world.step(1.0f / 60.0f);
        } catch (const SceneLoadError& e) {
            EXPECT_FALSE(e.file().empty());
            EXPECT_FALSE(e.detail().empty());
        } catch (const std::exception& e) {
            ADD_FAILURE() << "escaped: " << e.what();
        }
    }
}

}  // namespace
}  // namespace pw::test
