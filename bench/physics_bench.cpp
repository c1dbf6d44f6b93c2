// One fixed step against the look-ahead rays of a street full of cars: 1,000 car-sized boxes at
// rest on a floor (kept awake, as driving cars are), three 5-unit rays from each front bumper.
// The rays are cast three ways: Bullet's stock rayTest, our single ray, and one fan per car.
// The summary gives each as a ratio to the step.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace {

using namespace pw;

// Times four benchmarks against one shared street, which is built by the first benchmark that asks
// for it and then reused. The constructor lets the cars settle and records each car's ray origin
// and directions once, so the three ray benchmarks cast identical rays through runRays and differ
// only in the call they pass in. The reporter gathers the times by function name as results
// arrive, and works out the ratios after the last one.
constexpr int kCars = 1000;
constexpr float kRay = 5.0f;

struct Street {
    World world;
    std::vector<Rigidbody*> bodies;
    // World-space rays of one car: straight ahead, then 30 degrees to either side (0.5 and 0.866
    // are the sine and cosine, so the directions have unit length).
    struct Fan {
        Vec3 origin;
        std::array<Vec3, 3> dirs;
    };
    std::vector<Fan> fans;

    Street() {
        GameObject& ground = world.createUnbuilt("Ground");
        // Centre at -0.5 with a height of 1 puts the top at y = 0, where a 1.5-high car centred at
        // 0.75 just touches it.
        ground.transform().setPosition({80, -0.5f, 100});
        ground.addComponent<BoxCollider>().size = {400, 1, 400};
        world.activateTree(ground);
        Random& rnd = world.random();
        for (int i = 0; i < kCars; ++i) {
            // 40 lanes 4 apart, 25 cars a lane 8 apart: the car ahead is 3.5 from a bumper.
            GameObject& car = world.createUnbuilt("Car" + std::to_string(i));
            // The integer division picks the row: car 41 lands at x = 4, z = 8, and the last, car
            // 999, at x = 156, z = 192.
            car.transform().setPosition({(i % 40) * 4.0f, 0.75f, (i / 40) * 8.0f});
            car.transform().setEulerAngles({0, rnd.range(-8.0f, 8.0f), 0});
            car.addComponent<BoxCollider>().size = {2, 1.5f, 4.5f};
            car.addComponent<Rigidbody>().mass = 1200;
            world.activateTree(car);
            bodies.push_back(car.getComponent<Rigidbody>());
        }
        // Settle first: the fans below copy the poses and don't follow later movement.
        for (int i = 0; i < 30; ++i) world.step(world.fixedDeltaTime());
        for (Rigidbody* rb : bodies) {
            const Transform& t = rb->transform();
            // The box's front face is at 2.25, so an origin at 2.3 starts the rays just outside
            // the car's own collider.
            fans.push_back(
                {t.transformPoint({0, 0, 2.3f}),
                 {t.forward(), t.transformDirection({-0.5f, 0, 0.866f}), t.transformDirection({0.5f, 0, 0.866f})}});
        }
    }
    PhysicsSystem& physics() { return world.system<PhysicsSystem>(); }
};

Street& street() {
    // The library may call a benchmark function several times to find its iteration count; the
    // static keeps those calls from rebuilding the street.
    static auto s = std::make_unique<Street>();
    return *s;
}

void BM_FixedStep(benchmark::State& state) {
    Street& s = street();
    for (auto _ : state) {
        // Bodies at rest would otherwise fall asleep and drop out of the step's work. The wake-up
        // calls are part of the measured time.
        for (Rigidbody* rb : s.bodies) rb->WakeUp();
        s.physics().fixedStep(s.world.fixedDeltaTime());
    }
}

// cast takes the street and one fan and returns how many of its three rays hit.
template <class Cast>
void runRays(benchmark::State& state, Cast cast) {
    Street& s = street();
    s.physics().fixedStep(s.world.fixedDeltaTime());  // bounds as after a step
    int64_t hits = 0;
    for (auto _ : state) {
        // Reset each pass, so the counter shows one pass's hits, at most 3,000, however many
        // iterations ran.
        hits = 0;
        for (const Street::Fan& f : s.fans) hits += cast(s, f);
    }
    state.counters["hits"] = static_cast<double>(hits);
    // Rate gives rays per second and invert turns that into seconds per ray, printed with an SI
    // prefix: 3,000 rays in 300 us show as 100n.
    state.counters["ns_per_ray"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 3 * kCars,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

void BM_RaysBulletStock(benchmark::State& state) {
    runRays(state, [](Street& s, const Street::Fan& f) {
        int n = 0;
        const uint32_t mask = Physics::defaultRaycastLayers(s.world);
        for (const Vec3& d : f.dirs) n += s.physics().raycastBullet(f.origin, d, kRay, mask).has_value();
        return n;
    });
}

void BM_RaysSingle(benchmark::State& state) {
    runRays(state, [](Street& s, const Street::Fan& f) {
        int n = 0;
        for (const Vec3& d : f.dirs) n += Physics::raycast(s.world, f.origin, d, kRay).has_value();
        return n;
    });
}

void BM_RaysFan(benchmark::State& state) {
    runRays(state, [](Street& s, const Street::Fan& f) {
        std::array<std::optional<RaycastHit>, 3> hits;
        Physics::raycastFan(s.world, f.origin, f.dirs, kRay, hits);
        return int(hits[0].has_value()) + int(hits[1].has_value()) + int(hits[2].has_value());
    });
}

// All four share this unit because the summary prints the adjusted times as "us" without
// converting them.
BENCHMARK(BM_FixedStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaysBulletStock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaysSingle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaysFan)->Unit(benchmark::kMicrosecond);

// Prints as usual, then the rays' cost as a ratio to the step.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the median stands for the benchmark.
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            // The bare function name, without any suffix for repetitions or other settings, is
            // what Finalize looks up.
            const std::string& name = r.run_name.function_name;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                medians_[name] = r.GetAdjustedRealTime();
            else if (r.run_type == Run::RT_Iteration)
                times_[name] = r.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        // Medians are merged last so that no single repetition's time can overwrite them.
        for (const auto& [name, t] : medians_) times_[name] = t;
        const auto step = times_.find("BM_FixedStep");
        // A filter can leave the step out; without its time there is nothing to divide by.
        if (step == times_.end() || step->second <= 0) return;
        std::printf("\n3,000 rays against one fixed step (%.0f us):\n", step->second);
        for (const char* name : {"BM_RaysBulletStock", "BM_RaysSingle", "BM_RaysFan"})
            if (auto it = times_.find(name); it != times_.end())
                std::printf("  %-20s %8.0f us  %5.2fx the step\n", name, it->second, it->second / step->second);
    }

private:
    std::map<std::string, double> times_, medians_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has already removed the flags it knows, so anything left over is a mistake and
    // ends the run.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
