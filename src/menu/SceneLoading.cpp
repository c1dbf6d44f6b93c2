/*
 * Passes scene loads and queries to the SceneManager and keeps a progress figure during a load.
 * showProgress is a coroutine that runs the figure through advance once a frame until the load is
 * done.
 */
#include "menu/SceneLoading.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"

namespace pw {

std::shared_ptr<LoadOperation> SceneLoading::load(World& world, int32_t buildIndex) {
    return world.system<SceneManager>().loadSceneAsync(buildIndex);
}

int32_t SceneLoading::current(const World& world) {
    return world.activeScene();
}

bool SceneLoading::hasScene(const World& world, int32_t buildIndex) {
    const SceneManager* scenes = world.findSystem<SceneManager>();
    if (!scenes || !scenes->project()) return true;
    return scenes->hasBuildIndex(buildIndex);
}

SceneLoading::Step SceneLoading::advance(float counter, bool done) {
    if (done) return {100.0f, true};
    // The pace counts frames, not loaded data: 120 frames from 0 to 60, about 400 more to 80, then
    // about 2000 to 100.
    if (counter < 60.0f)
        counter += 0.5f;
    else if (counter < 80.0f)
        counter += 0.05f;
    else if (counter < 100.0f)
        counter = std::min(counter + 0.01f, 100.0f);
    return {counter, false};
}

Routine SceneLoading::showProgress(float& counter, const std::shared_ptr<LoadOperation>& load) {
    while (load) {
        const Step s = advance(counter, load->isDone());
        // Stored before the finish test, so the caller's figure ends at 100.
        counter = s.counter;
        if (s.finished) co_return;
        co_await NextFrame();
    }
}

}  // namespace pw
