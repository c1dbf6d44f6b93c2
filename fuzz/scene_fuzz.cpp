// Feeds arbitrary bytes to the scene loader as a scene file of the shipped content: parse,
// check, build into a throwaway world, run a few frames (physics steps, timed calls, the
// components' first updates, where a NaN or a pile of bodies shows). Bad content must end in
// SceneLoadError, never in a crash, a hang or undefined behaviour. Crashing inputs are kept
// as regression tests in tests/data/scene-fuzz/.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pw::World world;
    pw::SceneManager& scenes = world.system<pw::SceneManager>();
    scenes.setContentRoot(PARKWAY_CONTENT_DIR);
    try {
        scenes.buildSceneNow(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json", 1);
        for (int frame = 0; frame < 5; ++frame) world.step(1.0f / 60.0f);
    } catch (const pw::SceneLoadError&) {
        // refused content: the expected outcome for almost every input
    }
    return 0;
}
