// Traffic at scale: a plane with path-following cars driven by the real components (the AIRig on
// each "AI" child, Traffic's look-ahead, a Load over all of them) and the player among them,
// against the same scene in raw Bullet (one btBoxShape per car, a static plane, velocities set
// each step, the stock rayTest, a plain distance loop).
//
// Every case builds its own pair of towns and steps both the same number of frames before and
// while it measures, in blocks that take turns, so the two are always the same age and a
// neighbour's burst of work falls on both. A frame's figure is its tenth percentile (see report).
// The summary prints each goal with the measured ratio beside it.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/kits/airig/AIRig.h"
#include "platform/physics/BodyBuilder.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/Rigidbody.h"
#include "traffic/Load.h"
#include "traffic/Traffic.h"

namespace {

using namespace pw;

constexpr int kLanes = 41;
constexpr int kPlayerLane = 20;  // kept free of cars: the player rides along it
constexpr float kLaneGap = 4, kCarGap = 12;
constexpr float kJamGap = 6.5f;  // 2 m between bumpers: every look-ahead ray hits the car ahead
constexpr float kDt = 0.02f;
constexpr float kCarSpeed = 7;
constexpr float kEverywhere = 1e9f;

double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
}

double median(std::vector<double> v) {
    return quantile(std::move(v), 0.5);
}

double mean(const std::vector<double>& v) {
    double s = 0;
    for (double x : v) s += x;
    return v.empty() ? 0 : s / static_cast<double>(v.size());
}

// Car i's lane and row; the player's lane stays empty.
Vec3 carPosition(int i, float gap) {
    int lane = i % (kLanes - 1);
    if (lane >= kPlayerLane) ++lane;
    return {lane * kLaneGap, 0.75f, (i / (kLanes - 1)) * gap};
}

int rows(int cars) {
    return (cars + kLanes - 2) / (kLanes - 1);
}

struct Scene {
    int cars = 1000;
    float gap = kCarGap;
    float radius = kEverywhere;  // Load's activation radius
    float playerSpeed = 0;       // m/s up the player's lane
    bool jam = false;            // a barrier ahead of the first row; nothing drives
    bool load = true;            // a Load over the cars (and the raw town's distance pass)
};

// Our town: cars with a body, one box, Traffic with three ray markers and an AI child whose rig
// drives them up their lane; a Load over all of them; the player, a kinematic box, in its lane.
struct Town {
    World world;
    Scene scene;
    std::vector<Traffic*> traffic;
    std::vector<Rigidbody*> bodies;
    Load* load = nullptr;
    Rigidbody* player = nullptr;

    explicit Town(const Scene& s) : scene(s) {
        world.setFixedDeltaTime(kDt);
        GameObject& ground = world.createUnbuilt("Ground");
        ground.addComponent<PlaneCollider>();
        world.activateTree(ground);
        if (s.jam) {
            GameObject& barrier = world.createUnbuilt("Barrier");
            barrier.setTag("obs");
            barrier.transform().setPosition({kLanes * kLaneGap / 2, 1, (rows(s.cars) - 1) * s.gap + 4.5f});
            barrier.addComponent<BoxCollider>().size = {kLanes * kLaneGap, 2, 0.5f};
            world.activateTree(barrier);
        }
        GameObject& routes = world.createUnbuilt("Routes");
        for (int l = 0; l < kLanes; ++l) {
            GameObject& lane = world.createUnbuilt("Lane" + std::to_string(l), &routes);
            world.createUnbuilt("End", &lane).transform().setPosition({l * kLaneGap, 0, 1e5f});
        }
        world.activateTree(routes);
        GameObject& group = world.createUnbuilt("Cars");
        for (int i = 0; i < s.cars; ++i) {
            GameObject& car = world.createUnbuilt("Car", &group);
            car.setTag("traffic");
            const Vec3 at = carPosition(i, s.gap);
            car.transform().setPosition(at);
            car.addComponent<BoxCollider>().size = {2, 1.5f, 4.5f};
            car.addComponent<Rigidbody>().mass = 1200;
            GameObject& ai = world.createUnbuilt("AI", &car);
            auto& rig = ai.addComponent<AIRig>();
            rig.route = routes.children()[static_cast<size_t>(at.x / kLaneGap + 0.5f)];
            rig.speed = kCarSpeed;
            if (s.jam) ai.setActive(false);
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
        GameObject& p = world.createUnbuilt("Player");
        p.setTag("Player");
        p.transform().setPosition({kPlayerLane * kLaneGap, 0.75f, rows(s.cars) * s.gap / 2});
        p.addComponent<BoxCollider>().size = {1, 1.5f, 2};
        player = &p.addComponent<Rigidbody>();
        player->isKinematic = true;
        world.activateTree(p);
        if (s.load) {
            GameObject& loader = world.createUnbuilt("Loader");
            load = &loader.addComponent<Load>();
            load->AICarPerent = &group;
            load->distance = s.radius;
            world.activateTree(loader);
        }
        world.step(kDt);
        if (load) {
            // At once rather than after its usual second; from then on its own pass once a second.
            load->CancelInvoke("getTarget");
            load->getTarget();
            load->Optimizer();
        }
    }
    // One frame as the game runs it: the player moves, the world steps (Load's own pass comes
    // once a second). everyFrame adds an activation pass to every frame, as the raw town has one.
    void frame(bool everyFrame) {
        if (scene.playerSpeed > 0)
            player->MovePosition(player->transform().position() + Vec3(0, 0, scene.playerSpeed * kDt));
        world.step(kDt);
        if (everyFrame && load) load->Optimizer();
    }
    int driving() const {
        int n = 0;
        for (const Traffic* t : traffic) n += t->enabled() && t->AI.get() && t->AI->activeSelf();
        return n;
    }
    int asleep() const {
        int n = 0;
        for (const Rigidbody* b : bodies) n += b->isSleeping();
        return n;
    }
};

// The same cars and rays in raw Bullet, out of the box.
struct RawTown {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btStaticPlaneShape plane{btVector3(0, 1, 0), 0};
    btCollisionObject ground;
    btBoxShape barrierShape{btVector3(kLanes * kLaneGap / 2, 1, 0.25f)};
    btCollisionObject barrier;
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    Scene scene;
    int hits = 0;

    explicit RawTown(const Scene& s) : scene(s) {
        world.setGravity(btVector3(0, -9.81f, 0));
        ground.setCollisionShape(&plane);
        world.addCollisionObject(&ground);
        if (s.jam) {
            barrier.setCollisionShape(&barrierShape);
            barrier.getWorldTransform().setOrigin(
                btVector3(kLanes * kLaneGap / 2, 1, (rows(s.cars) - 1) * s.gap + 4.5f));
            world.addCollisionObject(&barrier);
        }
        for (int i = 0; i < s.cars; ++i) {
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(1, 0.75f, 2.25f)));
            btVector3 inertia;
            shapes.back()->calculateLocalInertia(1200, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1200, nullptr, shapes.back().get(), inertia);
            const Vec3 p = carPosition(i, s.gap);
            info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
            bodies.push_back(std::make_unique<btRigidBody>(info));
            world.addRigidBody(bodies.back().get());
        }
        step();
    }
    ~RawTown() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        world.removeCollisionObject(&ground);
        if (scene.jam) world.removeCollisionObject(&barrier);
    }
    void step() {
        if (!scene.jam)
            for (auto& b : bodies) {
                b->activate(true);
                const btVector3 v = b->getLinearVelocity();
                b->setLinearVelocity(btVector3(0, v.y(), kCarSpeed));
            }
        world.stepSimulation(kDt, 0, kDt);
    }
    int rays() {
        int n = 0;
        for (auto& b : bodies) {
            const btTransform& t = b->getWorldTransform();
            const btVector3 from = t * btVector3(0, 0, 2.4f);
            for (const btVector3 d : {btVector3(0, 0, 1), btVector3(-0.5f, 0, 0.866f), btVector3(0.5f, 0, 0.866f)}) {
                const btVector3 to = from + t.getBasis() * d * 5;
                btCollisionWorld::ClosestRayResultCallback cb(from, to);
                world.rayTest(from, to, cb);
                n += cb.hasHit();
            }
        }
        return n;
    }
    // The naive activation pass: one distance per car.
    int pass(const btVector3& player, float radius) {
        int near = 0;
        for (auto& b : bodies) near += (b->getWorldTransform().getOrigin() - player).length() < radius;
        return near;
    }
    void frame() {
        step();
        hits = rays();
        if (scene.load) benchmark::DoNotOptimize(pass(btVector3(80, 0, 150), scene.radius));
    }
};

template <class Fn>
double timed(Fn&& fn) {
    const double start = now();
    fn();
    return now() - start;
}

// Both towns, the same age: warm-up frames, then blocks of frames taking turns.
struct Pair {
    std::vector<double> ours, raw;
    Town town;
    RawTown rawTown;

    explicit Pair(const Scene& s, int warmUp) : town(s), rawTown(s) {
        for (int f = 0; f < warmUp; ++f) {
            town.frame(true);
            rawTown.frame();
        }
    }
    void run(int blocks, int framesPerBlock) {
        for (int b = 0; b < blocks; ++b) {
            for (int f = 0; f < framesPerBlock; ++f) raw.push_back(timed([&] { rawTown.frame(); }));
            for (int f = 0; f < framesPerBlock; ++f) ours.push_back(timed([&] { town.frame(true); }));
        }
    }
};

// Each side's tenth-quickest frame in a hundred: on a shared machine the neighbours only ever add
// time, and the work from frame to frame is all but the same.
void report(benchmark::State& state, const Pair& p, int cars) {
    const double ours = quantile(p.ours, 0.1), raw = quantile(p.raw, 0.1);
    state.counters["ours_us"] = ours * 1e6;
    state.counters["raw_us"] = raw * 1e6;
    state.counters["ratio"] = ours / raw;
    state.counters["ns_per_car"] = ours / cars * 1e9;
    state.counters["driving"] = p.town.driving();
    state.counters["raw_hits"] = p.rawTown.hits;
}

// Every car drives, the rays meet nothing.
void BM_Frame(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Pair p(Scene{.cars = cars}, 25);
        p.run(cars > 5000 ? 4 : 8, 10);
        report(state, p, cars);
    }
}

// Rays that hit: a jam, every car queued behind the one ahead and the first row at a barrier.
// Each car's first ray meets a blocking car (or the barrier) every frame; nothing drives. No Load:
// its pass would switch the stopped cars' rigs back on.
void BM_Jam(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Pair p(Scene{.cars = cars, .gap = kJamGap, .jam = true, .load = false},
               150);  // 3 s: the queue has gone to sleep
        p.run(8, 10);
        report(state, p, cars);
        state.counters["asleep"] = p.town.asleep();
    }
}

// 10,000 cars under a Load of 60 m with its pass once a second, the player riding up its lane at
// twice the traffic's speed: the cars around it drive, the far ones are off and asleep. Against
// the all-awake raw town of the same size, whose frames take turns with ours (a second of ours,
// then ten raw frames). Ours is the mean frame over whole seconds, passes included.
void BM_Load(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Town t(Scene{.cars = cars, .radius = 60, .playerSpeed = 2 * kCarSpeed});
        RawTown raw(Scene{.cars = cars});
        for (int f = 0; f < 250; ++f) t.frame(false);  // 5 s: the cars switched off have gone to sleep
        for (int f = 0; f < 25; ++f) raw.frame();
        std::vector<double> seconds, rawFrames;
        for (int s = 0; s < 4; ++s) {
            std::vector<double> frames;
            for (int f = 0; f < 50; ++f) frames.push_back(timed([&] { t.frame(false); }));
            seconds.push_back(mean(frames));
            for (int f = 0; f < 10; ++f) rawFrames.push_back(timed([&] { raw.frame(); }));
        }
        // The quietest second of the four: the work is the same in each.
        const double ours = *std::min_element(seconds.begin(), seconds.end());
        const double rawFrame = quantile(rawFrames, 0.1);
        state.counters["ours_us"] = ours * 1e6;
        state.counters["raw_us"] = rawFrame * 1e6;
        state.counters["ratio"] = ours / rawFrame;
        state.counters["driving"] = t.driving();
        state.counters["asleep"] = t.asleep();
    }
}

// 5,000 cars; every second (each 50th frame) 500 of them switch off and the 500 switched off three
// seconds before switch back on, as Load does it (no Load of its own, whose pass would switch
// them all back on). The town stays the same size: 1,500 cars off and asleep (out of the step),
// 3,500 driving; the warm-up brings it there. The worst
// frame against the median one over 5 s. Three fresh towns play the same frames; each frame's
// figure is its quickest of the three, which leaves out what a neighbour's burst adds.
void switchSlice(Town& t, int slice, bool on) {
    for (size_t i = static_cast<size_t>(slice % 10); i < t.traffic.size(); i += 10) {
        Traffic* c = t.traffic[i];
        const bool leaving = !on && c->enabled();
        if (GameObject* ai = c->gameObject().findChild("AI")) ai->setActive(on);
        c->setEnabled(on);
        if (leaving) Load::settle(c->gameObject());
    }
}

void BM_Switching(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    constexpr int kFrames = 250, kRuns = 3, kOff = 3;
    for (auto _ : state) {
        std::vector<double> best(kFrames, 1e30);
        for (int run = 0; run < kRuns; ++run) {
            Town t(Scene{.cars = cars, .load = false});
            for (int f = 0; f < 25; ++f) t.frame(false);
            for (int slice = 0; slice < kOff; ++slice) {
                switchSlice(t, slice, false);
                for (int f = 0; f < 50; ++f) t.frame(false);
            }
            for (int f = 0; f < kFrames; ++f) {
                const double start = now();
                t.world.step(kDt);
                if (f % 50 == 49) {
                    const int second = f / 50;
                    switchSlice(t, second, true);
                    switchSlice(t, second + kOff, false);
                }
                best[static_cast<size_t>(f)] = std::min(best[static_cast<size_t>(f)], now() - start);
            }
        }
        const double mid = median(best);
        std::vector<double> switched;
        for (size_t f = 49; f < best.size(); f += 50) switched.push_back(best[f]);
        const auto worst = std::max_element(best.begin(), best.end());
        state.counters["worst_over_median"] = *worst / mid;
        state.counters["worst_frame"] = static_cast<double>(worst - best.begin());
        state.counters["switch_over_median"] = median(switched) / mid;
        state.counters["median_us"] = mid * 1e6;
    }
}

// Where our frame's time goes: its parts run one by one in the order World::step runs them
// (the rigs' FixedUpdate, then the physics step in its parts, then Traffic's Update, the pass),
// against a whole frame of the same town in the same blocks.
void BM_Phases(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    const bool underLoad = state.range(1) != 0;
    const Scene scene =
        underLoad ? Scene{.cars = cars, .radius = 60, .playerSpeed = 2 * kCarSpeed} : Scene{.cars = cars};
    for (auto _ : state) {
        Town t(scene);
        for (int f = 0; f < (underLoad ? 250 : 25); ++f) t.frame(!underLoad);
        PhysicsSystem& physics = t.world.system<PhysicsSystem>();
        PhysicsScene& ps = physics.scene();
        std::vector<AIRig*> rigs;
        for (Traffic* c : t.traffic) rigs.push_back(c->AI->getComponent<AIRig>());
        // Beside it the raw town of the same size and age (none under Load): its Bullet step and
        // its stock rays, in the same blocks.
        std::unique_ptr<RawTown> raw;
        if (!underLoad) {
            raw = std::make_unique<RawTown>(scene);
            for (int f = 0; f < 25; ++f) raw->frame();
        }
        std::map<std::string, std::vector<double>> parts;
        for (int b = 0; b < 6; ++b) {
            if (raw)
                for (int f = 0; f < 10; ++f) {
                    parts["8 raw Bullet step"].push_back(timed([&] { raw->step(); }));
                    parts["9 raw rays"].push_back(timed([&] { raw->hits = raw->rays(); }));
                }
            for (int f = 0; f < 10; ++f) parts["frame"].push_back(timed([&] { t.frame(!underLoad); }));
            for (int f = 0; f < 10; ++f) {
                if (underLoad)
                    t.player->MovePosition(t.player->transform().position() + Vec3(0, 0, scene.playerSpeed * kDt));
                // The world's hook lists skip what is switched off without a visit: so does this.
                std::vector<AIRig*> rigsOn;
                for (AIRig* r : rigs)
                    if (r->isActiveAndEnabled()) rigsOn.push_back(r);
                std::vector<Traffic*> trafficOn;
                for (Traffic* c : t.traffic)
                    if (c->isActiveAndEnabled()) trafficOn.push_back(c);
                parts["1 rigs (FixedUpdate)"].push_back(timed([&] {
                    for (AIRig* r : rigsOn) r->FixedUpdate();
                }));
                parts["2 physics sync"].push_back(timed([&] { physics.syncTransforms(); }));
                parts["3 Bullet step"].push_back(timed([&] {
                    for (auto& r : ps.bodies)
                        if (r->inWorld) r->preStepVelocity = r->rb->getLinearVelocity();
                    ps.bullet.dynamics().stepSimulation(kDt, 0, kDt);
                    ++ps.steps;
                }));
                parts["4 write-back"].push_back(timed([&] {
                    for (auto& r : ps.bodies) BodyBuilder::writeBack(ps, *r);
                    ps.aabbsStale = false;
                }));
                parts["5 contacts"].push_back(timed([&] {
                    ps.contacts.deliver(
                        ps.contacts.collect(ps.bullet.dispatcher(), t.world.collisionListenerVersion()));
                }));
                parts["6 Traffic (Update)"].push_back(timed([&] {
                    for (Traffic* c : trafficOn)
                        if (c->isActiveAndEnabled()) c->Update();
                }));
                if (!underLoad) parts["7 Load pass"].push_back(timed([&] { t.load->Optimizer(); }));
            }
        }
        for (const auto& [name, times] : parts) state.counters[name] = quantile(times, 0.1) * 1e6;
    }
}

BENCHMARK(BM_Frame)->Arg(50)->Arg(1000)->Arg(5000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Phases)->Args({50, 0})->Args({1000, 0})->Args({5000, 0})->Args({10000, 1})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Jam)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Switching)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            for (const auto& [name, counter] : r.counters) counters_[r.benchmark_name() + ":" + name] = counter.value;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto get = [&](const std::string& key) {
            const auto it = counters_.find(key);
            return it == counters_.end() ? -1.0 : it->second;
        };
        auto over = [](double a, double b) { return a >= 0 && b > 0 ? a / b : -1.0; };
        auto line = [](const char* what, double value, const char* goal) {
            const bool met = value >= 0 && value <= std::atof(goal);
            std::printf("  %-52s %6.2fx  (<= %s)  %s\n", what, value, goal,
                        value < 0 ? "not run"
                        : met     ? "met"
                                  : "NOT MET");
        };
        std::printf("\nTraffic goals, as ratios in this run:\n");
        line("our frame / raw Bullet frame, 1,000 cars", get("BM_Frame/1000/iterations:1:ratio"), "1.0");
        line("our frame / raw Bullet frame, 5,000 cars", get("BM_Frame/5000/iterations:1:ratio"), "1.1");
        line("our cost per car, 5,000 cars / 50 cars",
             over(get("BM_Frame/5000/iterations:1:ns_per_car"), get("BM_Frame/50/iterations:1:ns_per_car")), "1.5");
        line("worst / median frame, 5,000 cars, 20 % switching a second",
             get("BM_Switching/5000/iterations:1:worst_over_median"), "1.2");
        line("10,000 cars under Load / all-awake raw frame", get("BM_Load/10000/iterations:1:ratio"), "0.15");
        std::printf("Without a goal:\n");
        std::printf("  %-52s %6.2fx\n", "our frame / raw Bullet frame, 10,000 cars",
                    get("BM_Frame/10000/iterations:1:ratio"));
        std::printf("  %-52s %6.2fx\n", "rays hitting (a jam of 1,000): ours / raw",
                    get("BM_Jam/1000/iterations:1:ratio"));
        std::printf("  %-52s %6.2fx\n", "raw Bullet's cost per car, 5,000 cars / 50 cars",
                    over(get("BM_Frame/5000/iterations:1:raw_us") / 5000, get("BM_Frame/50/iterations:1:raw_us") / 50));
        std::printf("  %-52s %6.2fx\n", "the switching frames / median frame",
                    get("BM_Switching/5000/iterations:1:switch_over_median"));
    }

private:
    std::map<std::string, double> counters_;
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
