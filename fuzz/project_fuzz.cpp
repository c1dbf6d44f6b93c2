// Feeds arbitrary bytes to the project settings reader as content/project.json. A refused file
// ends in SceneLoadError; an accepted one must give settings a world can run frames with (a
// fixed step so small that a frame never ends was such a case).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/World.h"
#include "platform/scene/ProjectSettings.h"
#include "platform/scene/SceneLoadError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const pw::ProjectSettings settings =
            pw::ProjectSettings::parse(std::string_view(reinterpret_cast<const char*>(data), size));
        pw::World world;
        world.setLayerNames(settings.layers());
        world.setFixedDeltaTime(settings.fixedDeltaTime());
        for (int i = 0; i < 3; ++i) world.step(1.0f);
    } catch (const pw::SceneLoadError&) {
        // refused: the expected outcome for almost every input
    }
    return 0;
}
