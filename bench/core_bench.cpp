// One frame of 10,000 idle components against a plain virtual-call loop over the same objects.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/core/World.h"
#include "platform/reflect/Registry.h"

namespace {

constexpr int kCount = 10000;

class Idle : public pw::Component {
public:
    int ticks = 0;
    void FixedUpdate() override { ++ticks; }
    void Update() override { ++ticks; }
    void LateUpdate() override { ++ticks; }
    void Tick() { ++ticks; }
};

double gLoopNs = 0;  // per frame, measured by the plain loop first
double gLoopFiringNs = 0;

double nsPerIteration(benchmark::State& state, std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::nano>(d).count() / static_cast<double>(state.iterations());
}

// The same components, built by the same world, called by a bare loop: what is left of the
// frame's cost is the engine's own.
void BM_PlainVirtualLoop(benchmark::State& state) {
    const bool firing = state.range(0) != 0;
    pw::World world;
    std::vector<pw::Component*> objects;
    for (int i = 0; i < kCount; ++i) objects.push_back(&world.createObject("idle").addComponent<Idle>());
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (pw::Component* o : objects) o->FixedUpdate();
        for (pw::Component* o : objects) o->Update();
        if (firing)
            for (pw::Component* o : objects) static_cast<Idle*>(o)->Tick();
        for (pw::Component* o : objects) o->LateUpdate();
        benchmark::ClobberMemory();
    }
    (firing ? gLoopFiringNs : gLoopNs) = nsPerIteration(state, std::chrono::steady_clock::now() - t0);
}

void BM_WorldFrame(benchmark::State& state) {
    const bool firing = state.range(0) != 0;
    pw::World world;
    for (int i = 0; i < kCount; ++i) {
        Idle& c = world.createObject("idle").addComponent<Idle>();
        // Pending and far away, or due every frame.
        if (firing) world.schedule(c, "Tick", [&c] { c.Tick(); }, 0.0f, 0.0f, true);
        else c.Invoke("Tick", 1e6f);
    }
    world.step(0.02f);  // Start
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) world.step(0.02f);  // one fixed step a frame
    const double ns = nsPerIteration(state, std::chrono::steady_clock::now() - t0);
    const double loop = firing ? gLoopFiringNs : gLoopNs;
    if (loop > 0) state.counters["x_plain_loop"] = ns / loop;
}

}  // namespace

PW_REGISTER(Idle) { t.op("Tick", &Idle::Tick); }

// Arg 0: each component's timed call is pending; arg 1: it fires every frame.
BENCHMARK(BM_PlainVirtualLoop)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorldFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
