#pragma once
// Scene changes by build index and the load-progress figure (0 ... 100) that the menu and the
// level controllers keep while their load runs.
#include <cstdint>
#include <memory>

#include "platform/core/Routine.h"

namespace pw {

class World;
class LoadOperation;

class SceneLoading {
public:
    // Starts the asynchronous load of a build index; the returned load reports when it is done.
    static std::shared_ptr<LoadOperation> load(World& world, int32_t buildIndex);
    // Build index of the running scene.
    static int32_t current(const World& world);
    // Whether the build list holds a scene at `buildIndex`; true when the world has no project
    // to ask (a bare test world), so nothing is taken away there.
    static bool hasScene(const World& world, int32_t buildIndex);

    struct Step {
        float counter;
        bool finished;
    };
    // One frame of the figure: done -> 100 and finish; otherwise creep up, fast to 60, then
    // slower to 80, then slower still, never past 100 while the load runs.
    static Step advance(float counter, bool done);

    // The per-frame routine: reads `load` each frame (a component may start a second load),
    // ends at once when there is none, writes the figure into `counter`. Both must outlive the
    // routine: pass members of the component that starts it, which stops it when removed.
    static Routine showProgress(float& counter, const std::shared_ptr<LoadOperation>& load);
};

}  // namespace pw
