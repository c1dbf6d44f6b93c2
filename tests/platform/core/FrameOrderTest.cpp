// The frame order and the time rules the game relies on.
#include <gtest/gtest.h>

#include <algorithm>

#include "Recorder.h"
#include "platform/core/World.h"

namespace pw::test {
namespace {

constexpr float kFrame = 1.0f / 50.0f;  // one fixed step a frame at the default 0.02 s

struct FrameOrder : ::testing::Test {
    Journal journal;  // outlives the world, whose teardown still logs
    World world;
    // Creates the object unbuilt so that journal and id are set before Awake and OnEnable write
    // their lines. It does not activate anything: the test has to call activateTree once its tree
    // is complete.
    Recorder& make(const std::string& id, GameObject* parent = nullptr) {
        auto& r = world.createUnbuilt(id, parent).addComponent<Recorder>();
        r.journal = &journal;
        r.id = id;
        return r;
    }
    // Leaves the journal empty, so each check sees only the lines written since the previous take.
    std::vector<std::string> take() { return std::exchange(journal.lines, {}); }
};

TEST_F(FrameOrder, HooksRunInContractOrder) {
    Recorder& r = make("a");
    world.activateTree(r.gameObject());
    r.Invoke("Ping", 0.0f);  // made before the frame: due in the first one
    EXPECT_EQ(take(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    world.step(kFrame);
    EXPECT_EQ(take(), (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.Ping", "a.LateUpdate",
                                                "a.OnGUI"}));
    // Start and the single Invoke are used up by the first frame, so the second shows just the
    // recurring hooks.
    world.step(kFrame);
    EXPECT_EQ(take(), (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnGUI"}));
}

TEST_F(FrameOrder, StartRunsBeforeFirstUpdateEvenWhenSpawnedMidFrame) {
    struct Spawner : Component {
        Journal* j = nullptr;
        bool done = false;
        void Update() override {
            // Spawns once only; otherwise the second frame would add another "late" object and mix
            // its lines into the check.
            if (done) return;
            done = true;
            GameObject& o = world()->createUnbuilt("late");
            auto& r = o.addComponent<Recorder>();
            r.journal = j;
            r.id = "late";
            world()->activateTree(o);
        }
    };
    // The object is already active here, but the journal is not read before the first Update, so
    // setting it afterwards is early enough.
    world.createObject("s").addComponent<Spawner>().j = &journal;
    world.step(kFrame);
    // Spawned during Update: woken at once, but not updated before its Start.
    EXPECT_EQ(take(), (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    world.step(kFrame);
    auto lines = take();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "late.Start");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "late.Update"), 1);
}

TEST_F(FrameOrder, TimeScaleZeroStopsWaitsAndFixedStepsButNotUpdate) {
    Recorder& r = make("a");
    world.activateTree(r.gameObject());
    // Gets Start and a first round of hooks out of the way, and take clears them, so the counts
    // below begin at zero.
    world.step(kFrame);
    take();
    r.Invoke("Ping", 0.05f);
    world.setTimeScale(0.0f);
    const double before = world.time();
    // 0.4 s of unscaled time, eight times the wait of 0.05 s, so a call that ignored the time
    // scale would show up.
    for (int i = 0; i < 20; ++i) world.step(kFrame);
    EXPECT_EQ(world.time(), before);
    EXPECT_EQ(world.deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(world.unscaledDeltaTime(), kFrame);
    EXPECT_EQ(journal.count("a.Update"), 20);
    EXPECT_EQ(journal.count("a.LateUpdate"), 20);
    EXPECT_EQ(journal.count("a.FixedUpdate"), 0);
    EXPECT_EQ(journal.count("a.Ping"), 0);
    world.setTimeScale(1.0f);
    // Three frames bring 0.06 s of game time, which passes the 0.05 s wait. Nothing from the pause
    // was credited to it.
    for (int i = 0; i < 3; ++i) world.step(kFrame);
    EXPECT_EQ(journal.count("a.Ping"), 1);
    EXPECT_EQ(journal.count("a.FixedUpdate"), 3);
}

TEST_F(FrameOrder, FixedStepsFollowScaledTime) {
    Recorder& r = make("a");
    world.activateTree(r.gameObject());
    world.setTimeScale(0.5f);
    // Each frame adds about 0.0083 s of game time, less than one fixed step of 0.02 s, so many
    // frames run none. In total 0.5 / 0.02 gives 25 steps over 60 frames.
    for (int i = 0; i < 60; ++i) world.step(1.0f / 60.0f);  // 0.5 s of game time
    EXPECT_EQ(journal.count("a.FixedUpdate"), 25);
    EXPECT_NEAR(world.fixedTime(), 0.5, 1e-6);
    EXPECT_NEAR(world.time(), 0.5, 1e-5);
    EXPECT_EQ(world.frameCount(), 60u);
}

// The coroutine keeps references to the recorder and to resumedAtFrame, so both must live until it
// has resumed. The seconds are copied.
Routine waitThenLog(Recorder& r, float seconds, int& resumedAtFrame) {
    co_await WaitSeconds(seconds);
    resumedAtFrame = static_cast<int>(r.world()->frameCount());
    r.log("resumed");
}

TEST_F(FrameOrder, WaitOfZeroResumesNextFrameAtAnyTimeScale) {
    for (float scale : {1.0f, 0.0f}) {
        Recorder& r = make("a");
        world.activateTree(r.gameObject());
        world.setTimeScale(scale);
        world.step(kFrame);
        int resumed = -1;
        r.StartCoroutine(waitThenLog(r, 0.0f, resumed));
        // Still -1: even a wait of zero hands control back instead of running on inside
        // StartCoroutine.
        EXPECT_EQ(resumed, -1) << "scale " << scale;
        const int startFrame = static_cast<int>(world.frameCount());
        world.step(kFrame);
        // At scale 0 game time does not move, yet the wait is due in the next frame, neither
        // sooner nor never.
        EXPECT_EQ(resumed, startFrame + 1) << "scale " << scale;
        world.destroy(r.gameObject());
        // Removal takes effect at the end of a frame, so this step clears the old "a" before the
        // next round makes a new one.
        world.step(kFrame);
    }
}

TEST_F(FrameOrder, CallMadeInTimedStepRunsInALaterFrame) {
    struct Chain : Component {
        int runs = 0;
        std::vector<uint64_t> frames;
        void Go() {
            frames.push_back(world()->frameCount());
            // Each run schedules the next with no delay until three have run. If a new call could
            // join the pass that is under way, all three would note the same frame number.
            if (++runs < 3) world()->schedule(*this, "Go", [this] { Go(); }, 0.0f, 0, false);
        }
    };
    auto& c = world.createObject("c").addComponent<Chain>();
    world.schedule(c, "Go", [&c] { c.Go(); }, 0.0f, 0, false);
    // Two more frames than needed, to show that the chain stops after its third run.
    for (int i = 0; i < 5; ++i) world.step(kFrame);
    EXPECT_EQ(c.frames, (std::vector<uint64_t>{1, 2, 3}));
}

Routine nextFrames(std::vector<uint64_t>& frames, World& w) {
    for (int i = 0; i < 3; ++i) {
        // Waits for a frame and not for time, which is why it goes on at time scale 0.
        co_await NextFrame();
        frames.push_back(w.frameCount());
    }
}

TEST_F(FrameOrder, NextFrameStepsRunWhilePaused) {
    Recorder& r = make("a");
    world.activateTree(r.gameObject());
    world.setTimeScale(0.0f);
    std::vector<uint64_t> frames;
    r.StartCoroutine(nextFrames(frames, world));
    for (int i = 0; i < 5; ++i) world.step(kFrame);
    // The coroutine starts before any step, while the count is 0, so its first resumption falls in
    // frame 1.
    EXPECT_EQ(frames, (std::vector<uint64_t>{1, 2, 3}));
}

TEST_F(FrameOrder, RemovedObjectReadsNoneAfterTheFrame) {
    Recorder& r = make("a");
    Recorder& child = make("b", &r.gameObject());
    world.activateTree(r.gameObject());
    Weak<GameObject> obj(&r.gameObject());
    // Watches a component on the child, so the test also covers what happens further down the
    // removed tree.
    Weak<Recorder> comp(&child);
    world.step(kFrame);
    take();

    struct Killer : Component {
        // A weak handle, because Update is called again in later frames: once the victim is gone,
        // get returns null and nothing more is destroyed.
        Weak<GameObject> victim;
        bool sawAlive = false;
        void Update() override {
            if (GameObject* v = victim.get()) {
                world()->destroy(*v);
                sawAlive = victim.get() != nullptr;  // still there until the end of the frame
            }
        }
    };
    auto& k = world.createObject("k").addComponent<Killer>();
    k.victim = obj;
    world.step(kFrame);  // k starts
    EXPECT_TRUE(k.sawAlive);
    EXPECT_FALSE(obj);
    EXPECT_FALSE(comp);
    auto lines = take();
    // Both went inactive, then away; children included.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "a.OnDisable"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "b.OnDestroy"), 1);
    EXPECT_LT(std::find(lines.begin(), lines.end(), "a.OnDisable") - lines.begin(),
              std::find(lines.begin(), lines.end(), "a.OnDestroy") - lines.begin());
    // Passing true includes inactive objects in the search, so null means that the object is gone
    // and not merely switched off.
    EXPECT_EQ(world.find("a", true), nullptr);
    // The freed slot is reused; the old handle must not name the newcomer.
    world.createObject("fresh");
    EXPECT_FALSE(obj);
}

TEST_F(FrameOrder, DelayedRemovalCountsGameTime) {
    GameObject& o = world.createObject("o");
    Weak<GameObject> ref(&o);
    world.destroy(o, 0.1f);
    // Four frames make 0.08 s of the 0.1 s delay. The ten paused frames add nothing, and the
    // single frame after them reaches 0.1 s and removes the object.
    for (int i = 0; i < 4; ++i) world.step(kFrame);
    EXPECT_TRUE(ref);
    world.setTimeScale(0.0f);
    for (int i = 0; i < 10; ++i) world.step(kFrame);
    EXPECT_TRUE(ref);
    world.setTimeScale(1.0f);
    world.step(kFrame);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace pw::test

namespace pw::test {
namespace {

// A host-installed system that writes its hooks into the same journal as the components.
struct HostSystem : WorldSystem {
    // Must be set before the first step, since the hooks write through it without a null check.
    Journal* journal = nullptr;
    std::string id = "sys";
    void frameStart() override { journal->add(id + ".frameStart"); }
    void fixedStep(float) override { journal->add(id + ".fixedStep"); }
    void guiPassBegin() override { journal->add(id + ".guiPassBegin"); }
    void beforeOnGUI() override { journal->add(id + ".beforeOnGUI"); }
    void endOfFrame() override { journal->add(id + ".endOfFrame"); }
    // Logged as "commit", shorter than the name of the hook.
    void endOfFrameCommit() override { journal->add(id + ".commit"); }
};

TEST_F(FrameOrder, InstalledSystemsJoinTheFrameAtTheirSteps) {
    // The world takes ownership and returns a reference, through which the journal is set before
    // any frame runs.
    auto& sys = world.install(std::make_unique<HostSystem>());
    sys.journal = &journal;
    Recorder& a = make("a");
    Recorder& b = make("b");
    world.activateTrees({&a.gameObject(), &b.gameObject()});
    take();
    world.step(kFrame);
    // frameStart comes even before Start, and fixedStep follows the FixedUpdate of all components.
    // guiPassBegin runs once for the pass, but beforeOnGUI runs again ahead of each component's
    // OnGUI.
    EXPECT_EQ(take(), (std::vector<std::string>{"sys.frameStart", "a.Start", "b.Start", "a.FixedUpdate",
                                                "b.FixedUpdate", "sys.fixedStep", "a.Update", "b.Update",
                                                "a.LateUpdate", "b.LateUpdate", "sys.guiPassBegin",
                                                "sys.beforeOnGUI", "a.OnGUI", "sys.beforeOnGUI", "b.OnGUI",
                                                "sys.endOfFrame", "sys.commit"}));
    // Going to the background commits at once, after the pause handlers.
    world.setBackground(true);
    // No step is needed: the handlers and the commit run inside setBackground itself.
    EXPECT_EQ(take(), (std::vector<std::string>{"a.Pause", "b.Pause", "sys.commit"}));
}

TEST_F(FrameOrder, InstallingASystemOfTheSameTypeReplacesItInPlace) {
    auto& first = world.install(std::make_unique<HostSystem>());
    first.journal = &journal;
    first.id = "first";
    // From here on first is no longer used, because the world has put the new system in its place.
    auto& other = world.install(std::make_unique<HostSystem>());  // same type: replaces
    other.journal = &journal;
    other.id = "second";
    EXPECT_EQ(world.findSystem<HostSystem>(), &other);
    world.step(kFrame);
    const auto lines = take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "second.frameStart"), 1);
    // Matches by prefix, so any hook at all on the replaced system would be counted, not just
    // frameStart.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("first."); }),
              0);
}

}  // namespace
}  // namespace pw::test
