// Loading a large level: 5,000 objects, each with a transform, a box collider, a renderer and
// one game component, parsed and built into a fresh world. The goal is 50 ms in a fresh
// process, so the first load is reported on its own ("first_ms") next to the steady average;
// the 20,000-object runs show that the build grows linearly, in either layout. Unloading (not in the timing)
// is reported as "unload_ms".
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneManager.h"

namespace {

// Groups of 100 under a parent each, as a level's road pieces and props are: on a grid of
// rows 97 wide, or all along one line, as a road's kerbs and posts run (the order that once
// grew the physics bounds tree into a list).
std::string levelText(int count, bool line) {
    std::string s = R"({"objects": [)";
    const int perGroup = 100;
    for (int g = 0; g * perGroup < count; ++g) {
        if (g) s += ",";
        s += R"({"name": "Group)" + std::to_string(g) + R"(", "children": [)";
        for (int i = g * perGroup; i < count && i < (g + 1) * perGroup; ++i) {
            if (i > g * perGroup) s += ",";
            const std::string x = std::to_string(line ? i : i % 97), z = std::to_string(line ? 0 : i / 97);
            s += R"({"name": "Prop)" + std::to_string(i) + R"(", "transform": {"position": [)" + x + ", 0, " + z +
                 R"(], "rotation": [0, 45, 0]}, "components": [)"
                 R"({"type": "BoxCollider", "fields": {"size": [1, 1, 1]}},)"
                 R"({"type": "Renderer", "fields": {"shape": "Box", "size": [1, 1, 1], "color": [0.5, 0.5, 0.5]}},)"
                 R"({"type": "RotateGlow", "fields": {"rate": [1, 1]}}]})";
        }
        s += "]}";
    }
    return s + "]}";
}

void sceneLoad(benchmark::State& state, bool line) {
    const std::string text = levelText(static_cast<int>(state.range(0)), line);
    double firstMs = -1, totalMs = 0, unloadMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<pw::World>();
        pw::SceneManager& scenes = world->system<pw::SceneManager>();
        scenes.setContentRoot(PARKWAY_CONTENT_DIR);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        scenes.buildSceneNow(text, "scenes/bench.json", 0);
        // Colliders join the physics world at its first use: a ray puts them all in.
        benchmark::DoNotOptimize(pw::Physics::raycast(*world, {0, 10, 0}, {0, -1, 0}, 20));
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (firstMs < 0) firstMs = ms;
        totalMs += ms;
        state.PauseTiming();
        const auto t1 = std::chrono::steady_clock::now();
        world->unloadSceneObjects();
        unloadMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t1).count();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["first_ms"] = firstMs;
    state.counters["mean_ms"] = totalMs / static_cast<double>(state.iterations());
    state.counters["unload_ms"] = unloadMs / static_cast<double>(state.iterations());
    state.counters["objects"] = static_cast<double>(state.range(0));
}
void BM_SceneLoad(benchmark::State& state) {
    sceneLoad(state, false);
}
void BM_SceneLoadAlongALine(benchmark::State& state) {
    sceneLoad(state, true);
}
BENCHMARK(BM_SceneLoad)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SceneLoadAlongALine)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
