// Traffic at scale: a plane with 1,000 path-following cars driven by the real components (rig,
// Traffic look-ahead, Load) and the player among them, against the same scene in raw Bullet (one
// btBoxShape per car, a static plane, the stock rayTest). Prints four ratios:
//   look-ahead rays / raw step              (goal <= 0.3)
//   our frame / raw frame with stock rays   (goal <= 1.0)
//   worst frame / median frame while 10 % of 5,000 cars switch on or off each second (goal <= 1.2)
//   step with the far cars off / all-on step (goal <= 0.15)
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/kits/airig/AIRig.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/Rigidbody.h"
#include "traffic/Load.h"
#include "traffic/Traffic.h"

namespace {

using namespace pw;

constexpr int kLanes = 40;
constexpr float kLaneGap = 4, kCarGap = 12;
constexpr float kDt = 0.02f;

Vec3 carPosition(int i) {
    return {(i % kLanes) * kLaneGap, 0.75f, (i / kLanes) * kCarGap};
}

// Our scene: cars with a body, one box, Traffic with three ray markers and an AI child whose rig
// drives them up their lane; a Load over all of them; the player in the middle.
struct Town {
    World world;
    std::vector<Traffic*> traffic;
    std::vector<Rigidbody*> bodies;
    Load* load = nullptr;
    GameObject* player = nullptr;

    explicit Town(int cars, float radius) {
        world.setFixedDeltaTime(kDt);
        GameObject& ground = world.createUnbuilt("Ground");
        ground.addComponent<PlaneCollider>();
        world.activateTree(ground);
        GameObject& routes = world.createUnbuilt("Routes");
        for (int l = 0; l < kLanes; ++l) {
            GameObject& lane = world.createUnbuilt("Lane" + std::to_string(l), &routes);
            world.createUnbuilt("End", &lane).transform().setPosition({l * kLaneGap, 0, 1e5f});
        }
        world.activateTree(routes);
        GameObject& group = world.createUnbuilt("Cars");
        for (int i = 0; i < cars; ++i) {
            GameObject& car = world.createUnbuilt("Car", &group);
            car.setTag("traffic");
            car.transform().setPosition(carPosition(i));
            car.addComponent<BoxCollider>().size = {2, 1.5f, 4.5f};
            car.addComponent<Rigidbody>().mass = 1200;
            GameObject& ai = world.createUnbuilt("AI", &car);
            auto& rig = ai.addComponent<AIRig>();
            rig.route = routes.children()[static_cast<size_t>(i % kLanes)];
            rig.speed = 7;
            auto marker = [&](const char* name, float yaw) {
                GameObject& m = world.createUnbuilt(name, &car);
                m.transform().setLocalPosition({0, 0, 2.4f});
                m.transform().setLocalEulerAngles({0, yaw, 0});
                return &m;
            };
            auto& t = car.addComponent<Traffic>();
            t.AI = &ai;
            t.raycastPoint = marker("Ray1", 90);
            t.raycastPoint2 = marker("Ray2", 60);
            t.raycastPoint3 = marker("Ray3", 120);
        }
        world.activateTree(group);
        for (GameObject* c : group.children()) {
            traffic.push_back(c->getComponent<Traffic>());
            bodies.push_back(c->getComponent<Rigidbody>());
        }
        player = &world.createUnbuilt("Player");
        player->setTag("Player");
        player->transform().setPosition({kLanes * kLaneGap / 2 + 2, 0.75f, (cars / kLanes) * kCarGap / 2});
        player->addComponent<BoxCollider>().size = {1, 1.5f, 2};
        world.activateTree(*player);
        GameObject& loader = world.createUnbuilt("Loader");
        load = &loader.addComponent<Load>();
        load->AICarPerent = &group;
        load->distance = radius;
        world.activateTree(loader);
        for (int i = 0; i < 10; ++i) world.step(kDt);
        load->getTarget();
    }
    // One frame as the game runs it, with the activation pass in it.
    void frame() {
        world.step(kDt);
        load->Optimizer();
    }
};

// The same cars and rays in raw Bullet.
struct RawTown {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btStaticPlaneShape plane{btVector3(0, 1, 0), 0};
    btCollisionObject ground;
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btVector3> activation;

    explicit RawTown(int cars) {
        world.setGravity(btVector3(0, -9.81f, 0));
        ground.setCollisionShape(&plane);
        world.addCollisionObject(&ground);
        for (int i = 0; i < cars; ++i) {
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(1, 0.75f, 2.25f)));
            btVector3 inertia;
            shapes.back()->calculateLocalInertia(1200, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1200, nullptr, shapes.back().get(), inertia);
            const Vec3 p = carPosition(i);
            info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
            bodies.push_back(std::make_unique<btRigidBody>(info));
            world.addRigidBody(bodies.back().get());
        }
        for (int i = 0; i < 10; ++i) step();
    }
    ~RawTown() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        world.removeCollisionObject(&ground);
    }
    void step() {
        for (auto& b : bodies) {
            b->activate(true);
            const btVector3 v = b->getLinearVelocity();
            b->setLinearVelocity(btVector3(0, v.y(), 7));
        }
        world.stepSimulation(kDt, 0, kDt);
    }
    int rays() {
        int hits = 0;
        for (auto& b : bodies) {
            const btTransform& t = b->getWorldTransform();
            const btVector3 from = t * btVector3(0, 0, 2.4f);
            for (const btVector3 d : {btVector3(0, 0, 1), btVector3(-0.5f, 0, 0.866f), btVector3(0.5f, 0, 0.866f)}) {
                const btVector3 to = from + t.getBasis() * d * 5;
                btCollisionWorld::ClosestRayResultCallback cb(from, to);
                world.rayTest(from, to, cb);
                hits += cb.hasHit();
            }
        }
        return hits;
    }
    // The naive activation pass: one distance per car.
    int pass(const btVector3& player, float radius) {
        int near = 0;
        for (auto& b : bodies) near += (b->getWorldTransform().getOrigin() - player).length() < radius;
        return near;
    }
    void frame() {
        step();
        benchmark::DoNotOptimize(rays());
        benchmark::DoNotOptimize(pass(btVector3(80, 0, 150), 1e9f));
    }
};

Town& town() {
    static auto t = std::make_unique<Town>(1000, 1e9f);
    return *t;
}
RawTown& rawTown() {
    static auto t = std::make_unique<RawTown>(1000);
    return *t;
}

void BM_RawStep(benchmark::State& state) {
    RawTown& t = rawTown();
    for (auto _ : state) t.step();
}

void BM_RawFrame(benchmark::State& state) {
    RawTown& t = rawTown();
    for (auto _ : state) t.frame();
}

void BM_LookAhead(benchmark::State& state) {
    Town& t = town();
    for (auto _ : state)
        for (Traffic* c : t.traffic) c->Update();
}

void BM_OurFrame(benchmark::State& state) {
    Town& t = town();
    for (auto _ : state) t.frame();
}

// Frames of a town whose far cars are off (their rigs and look-ahead idle, their bodies asleep)
// against one where all of them drive.
void stepTown(benchmark::State& state, float radius) {
    Town t(1000, radius);
    for (int i = 0; i < 150; ++i) t.frame();  // 3 s: switched-off cars have come to rest and sleep
    for (auto _ : state) t.frame();
    int asleep = 0, on = 0;
    for (Rigidbody* b : t.bodies) asleep += b->isSleeping();
    for (Traffic* c : t.traffic) on += c->enabled();
    state.counters["asleep"] = asleep;
    state.counters["on"] = on;
}
void BM_StepAllOn(benchmark::State& state) {
    stepTown(state, 1e9f);
}
void BM_StepFarOff(benchmark::State& state) {
    stepTown(state, 40);
}

// 5,000 cars; every second (each 50th frame) 500 of them switch on or off. The worst frame
// against the median one.
void BM_SwitchingFrames(benchmark::State& state) {
    Town t(5000, 1e9f);
    double ratio = 0, switching = 0;
    for (auto _ : state) {
        std::vector<double> times;
        for (int f = 0; f < 250; ++f) {
            const auto start = std::chrono::steady_clock::now();
            t.world.step(kDt);
            if (f % 50 == 49) {
                // The activation pass, as Load runs it: a tenth of the cars change state.
                const int second = f / 50;
                for (size_t i = static_cast<size_t>(second % 10); i < t.traffic.size(); i += 10) {
                    Traffic* c = t.traffic[i];
                    const bool on = !c->enabled();
                    if (GameObject* ai = c->gameObject().findChild("AI")) ai->setActive(on);
                    c->setEnabled(on);
                }
            }
            times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        std::vector<double> sorted = times;
        std::sort(sorted.begin(), sorted.end());
        ratio = sorted.back() / sorted[sorted.size() / 2];
        // The frames that switched, apart: on a shared machine the worst frame is often another
        // one, slowed by the neighbours, and this tells the two apart.
        std::vector<double> switched;
        for (size_t f = 49; f < times.size(); f += 50) switched.push_back(times[f]);
        std::sort(switched.begin(), switched.end());
        switching = switched[switched.size() / 2] / sorted[sorted.size() / 2];
    }
    state.counters["worst_over_median"] = ratio;
    state.counters["switch_over_median"] = switching;
}

BENCHMARK(BM_RawStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LookAhead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OurFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepAllOn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepFarOff)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SwitchingFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            const std::string& name = r.run_name.function_name;
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (!median && r.run_type != Run::RT_Iteration) continue;
            if (median || !times_.count(name)) times_[name] = r.GetAdjustedRealTime();
            if (auto it = r.counters.find("worst_over_median"); it != r.counters.end()) switching_ = it->second.value;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto ratio = [&](const char* a, const char* b) {
            const auto x = times_.find(a), y = times_.find(b);
            return x != times_.end() && y != times_.end() && y->second > 0 ? x->second / y->second : -1.0;
        };
        std::printf("\nTraffic ratios (goal in brackets):\n");
        std::printf("  look-ahead rays / raw Bullet step          %5.2fx  (<= 0.30)\n", ratio("BM_LookAhead", "BM_RawStep"));
        std::printf("  our frame / raw Bullet frame, stock rays   %5.2fx  (<= 1.00)\n", ratio("BM_OurFrame", "BM_RawFrame"));
        std::printf("  worst / median frame, 10 %% switching       %5.2fx  (<= 1.20)\n", switching_);
        std::printf("  step with far cars off / all-on step       %5.2fx  (<= 0.15)\n", ratio("BM_StepFarOff", "BM_StepAllOn"));
    }

private:
    std::map<std::string, double> times_;
    double switching_ = -1;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
