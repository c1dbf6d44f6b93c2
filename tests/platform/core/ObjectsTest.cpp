// Activation, finding, copying templates and surviving loads.
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/reflect/Registry.h"

namespace pw::test {

// Holds references, so copies show how they are remapped.
class Linker : public Component {
public:
    // Points at the object that carries the component, so in a copy it must point at the copy.
    Weak<GameObject> self;
    // Points at a component deeper in the same tree, which has to become the matching one in the
    // copy.
    Weak<Recorder> inside;
    // Points out of the tree, so a copy keeps the same target.
    Weak<GameObject> outside;
    std::vector<Weak<GameObject>> list;
    int32_t value = 0;
};

}  // namespace pw::test

using pw::test::Linker;
PW_REGISTER(Linker) {
    t.field("self", &Linker::self)
        .field("inside", &Linker::inside)
        .field("outside", &Linker::outside)
        .field("list", &Linker::list)
        .field("value", &Linker::value);
}

namespace pw::test {
namespace {

struct Objects : ::testing::Test {
    Journal journal;  // outlives the world, whose teardown still logs
    World world;
    // The journal is attached after addComponent returns, so hooks that run inside addComponent,
    // as on an object that is already live, find no journal and leave no line. Tests that want to
    // see Awake therefore start from createUnbuilt.
    Recorder& add(GameObject& o, const std::string& id) {
        auto& r = o.addComponent<Recorder>();
        r.journal = &journal;
        r.id = id;
        return r;
    }
};

TEST_F(Objects, ActivationRunsAwakeOnceAndEnableOnEveryChange) {
    GameObject& parent = world.createUnbuilt("p");
    GameObject& child = world.createUnbuilt("c", &parent);
    add(child, "c");
    // Switched off before the tree is activated, so activateTree has to pass the child by and
    // leave its Awake for later.
    child.setActive(false);
    world.activateTree(parent);
    EXPECT_EQ(journal.lines.size(), 0u) << "inactive child must not wake";

    // The parent is active by now, so this wakes the child: Awake, then OnEnable. After it only
    // the parent is switched, which adds OnDisable and OnEnable but no second Awake.
    child.setActive(true);
    parent.setActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    parent.setActive(true);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable"}));

    // An inactive object gets no updates.
    parent.setActive(false);
    // Switching the parent off has just logged another OnDisable, which must not count against the
    // three steps.
    journal.lines.clear();
    for (int i = 0; i < 3; ++i) world.step(0.02f);
    EXPECT_TRUE(journal.lines.empty());
}

TEST_F(Objects, DisabledComponentGetsNoUpdateAndStartsWhenEnabled) {
    GameObject& o = world.createUnbuilt("o");
    Recorder& r = add(o, "r");
    // Disabled before activation: the component still gets its Awake, but OnEnable, Start and
    // Update wait until it is enabled.
    r.setEnabled(false);
    world.activateTree(o);
    world.step(0.02f);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"r.Awake"}));
    r.setEnabled(true);
    world.step(0.02f);
    EXPECT_EQ(journal.count("r.OnEnable"), 1);
    EXPECT_EQ(journal.count("r.Start"), 1);
    EXPECT_EQ(journal.count("r.Update"), 1);
}

// The passes skip what is switched off without a visit: a copy and its source are switched apart,
// and a component switched off and on again between two passes still runs.
TEST_F(Objects, SwitchingOneComponentLeavesTheOthersPassesAlone) {
    GameObject& o = world.createObject("o");
    add(o, "r");
    world.step(0.02f);
    GameObject& copy = world.instantiate(o);
    Recorder& k = *copy.getComponent<Recorder>();
    // The copy carries on with the source's journal and id, although neither is a registered
    // field. It needs an id of its own for its lines to be told apart.
    k.id = "k";
    world.step(0.02f);
    Recorder& r = *o.getComponent<Recorder>();
    journal.lines.clear();
    k.setEnabled(false);
    world.step(0.02f);
    EXPECT_EQ(journal.count("r.Update"), 1);
    EXPECT_EQ(journal.count("k.Update"), 0);
    // Off and on again between two steps: r must still be in the next pass, so its count goes from
    // 1 to 2.
    r.setEnabled(false);
    r.setEnabled(true);
    // The object goes off before its component is enabled. Enabling alone must not bring updates
    // back while the object is inactive.
    copy.setActive(false);
    k.setEnabled(true);
    world.step(0.02f);
    EXPECT_EQ(journal.count("r.Update"), 2);
    EXPECT_EQ(journal.count("k.Update"), 0) << "its object is inactive";
    // Nothing but the object was in the way, so k gets its first counted update here and r its
    // third.
    copy.setActive(true);
    world.step(0.02f);
    EXPECT_EQ(journal.count("r.Update"), 3);
    EXPECT_EQ(journal.count("k.Update"), 1);
}

TEST_F(Objects, RoutinesStopOnDeactivationTimedCallsKeepTheirSchedule) {
    GameObject& o = world.createObject("o");
    Recorder& r = add(o, "r");
    int ticks = 0;
    // The counter is a parameter and not a capture, because a coroutine lambda's captures live in
    // the closure and not in the coroutine's frame. The reference still needs ticks to live as
    // long as the routine runs.
    auto loop = [](int& n) -> Routine {
        while (true) {
            ++n;
            co_await WaitSeconds(0.02f);
        }
    };
    r.StartCoroutine(loop(ticks));
    r.Invoke("Ping", 0.1f);
    EXPECT_TRUE(r.IsInvoking("Ping"));
    world.step(0.02f);
    world.step(0.02f);
    const int before = ticks;
    o.setActive(false);
    // The call was due 0.1 s after Invoke. Two steps before the switch and ten after it make 0.24
    // s, so it falls due while the object is inactive, and the routine would have ticked on had it
    // not been stopped.
    for (int i = 0; i < 10; ++i) world.step(0.02f);
    EXPECT_EQ(ticks, before);
    EXPECT_EQ(r.calls, 1) << "a timed call fires on an inactive object";
}

TEST_F(Objects, RepeatingCallAndCancel) {
    GameObject& o = world.createObject("o");
    Recorder& r = add(o, "r");
    r.InvokeRepeating("Ping", 0.1f, 0.2f);
    for (int i = 0; i < 50; ++i) world.step(0.02f);  // 1 s: 0.1, 0.3, 0.5, 0.7, 0.9
    EXPECT_EQ(r.calls, 5);
    r.CancelInvoke("Ping");
    EXPECT_FALSE(r.IsInvoking());
    // Another second would bring five more calls, at 1.1, 1.3, 1.5, 1.7 and 1.9, had the cancel
    // not worked.
    for (int i = 0; i < 50; ++i) world.step(0.02f);
    EXPECT_EQ(r.calls, 5);

    LogCapture log;
    // Ping can be invoked because Recorder registers it by name as an operation. A name without a
    // registration ends in a log line.
    r.Invoke("NoSuchOperation", 0.0f);
    EXPECT_TRUE(log.contains("Invoke: Recorder has no operation NoSuchOperation"));
}

TEST_F(Objects, FindByTagTypeAndPathInHierarchyOrder) {
    GameObject& a = world.createObject("a");
    GameObject& b = world.createObject("b");
    // The child of b is made before the child of a, so a search in order of creation would give
    // b1. The hierarchy order gives a1, since a is the earlier root.
    GameObject& b1 = world.createObject("x", &b);
    GameObject& a1 = world.createObject("x", &a);
    b1.setTag("Player");
    a1.setTag("Player");
    add(b1, "b1");
    add(a1, "a1");
    EXPECT_EQ(world.findWithTag("Player"), &a1);
    EXPECT_EQ(world.findObjectOfType<Recorder>()->id, "a1");
    EXPECT_EQ(world.find("b/x"), &b1);
    EXPECT_EQ(b.findChild("x"), &b1);
    // Takes a1 out of the searches by tag, type and path along with its parent. Passing true to
    // find lets inactive objects in again.
    a.setActive(false);
    EXPECT_EQ(world.findWithTag("Player"), &b1);
    EXPECT_EQ(world.findObjectOfType<Recorder>()->id, "b1");
    EXPECT_EQ(world.find("a/x"), nullptr);
    EXPECT_EQ(world.find("a/x", true), &a1);
    // Going back to "Untagged" clears the tag. b is counted below without ever being tagged, so
    // this is the tag an object starts with.
    b1.setTag("Untagged");
    EXPECT_EQ(world.findWithTag("Player"), nullptr);
    EXPECT_EQ(world.findAllWithTag("Untagged").size(), 2u);  // b and b1; a is inactive
}

TEST_F(Objects, InstantiateCopiesTreeAndRemapsInsideReferences) {
    GameObject& outside = world.createObject("outside");
    GameObject& tmpl = world.createUnbuilt("bike");
    GameObject& seat = world.createUnbuilt("seat", &tmpl);
    Recorder& rec = add(seat, "seat");
    Linker& link = tmpl.addComponent<Linker>();
    link.self = &tmpl;
    link.inside = &rec;
    link.outside = &outside;
    link.list = {Weak<GameObject>(&seat), Weak<GameObject>(&outside)};
    // From here on the tree is a template: it gets no Awake, and find passes it over even when
    // inactive objects are let in.
    world.makeTemplate(tmpl);
    EXPECT_TRUE(journal.lines.empty()) << "templates never wake";
    EXPECT_EQ(world.find("bike", true), nullptr);

    link.value = 7;  // templates are live: later copies see the change
    // The yaw of 90 turns forward from +Z to +X, hence the check of forward().x against 1 below.
    GameObject& copy = world.instantiate(tmpl, {1, 2, 3}, math::fromEuler({0, 90, 0}));
    Linker* l = copy.getComponent<Linker>();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->value, 7);
    EXPECT_EQ(l->self.get(), &copy);
    EXPECT_EQ(l->inside.get(), copy.findChild("seat")->getComponent<Recorder>());
    EXPECT_EQ(l->outside.get(), &outside);
    // List entries are remapped one by one and keep their order: the seat becomes the copy's seat,
    // the outside object stays.
    EXPECT_EQ(l->list[0].get(), copy.findChild("seat"));
    EXPECT_EQ(l->list[1].get(), &outside);
    EXPECT_NEAR(copy.transform().position().z, 3.0f, 1e-5f);
    EXPECT_NEAR(copy.transform().forward().x, 1.0f, 1e-5f);
    // These lines come from the copy alone, under the id it took over from the template's
    // recorder.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"seat.Awake", "seat.OnEnable"}));
    // The template itself is untouched.
    EXPECT_EQ(link.inside.get(), &rec);
    EXPECT_FALSE(rec.awakened());
}

TEST_F(Objects, UnloadKeepsSurvivorsAndTemplates) {
    GameObject& keep = world.createObject("keep");
    GameObject& gone = world.createObject("gone");
    GameObject& tmpl = world.createUnbuilt("tmpl");
    world.makeTemplate(tmpl);
    add(gone, "gone");
    world.dontDestroyOnLoad(keep);
    // Weak references do not keep their objects alive, so they show what the unload left.
    Weak<GameObject> k(&keep), g(&gone), t(&tmpl);
    // No step follows, so g must be empty and both hooks logged by the time this returns.
    world.unloadSceneObjects();
    EXPECT_TRUE(k);
    EXPECT_TRUE(t);
    EXPECT_FALSE(g);
    // (the recorder joined the live object before it had a journal, so its wake is not logged)
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"gone.OnDisable", "gone.OnDestroy"}));
}

TEST_F(Objects, BackgroundPausesTheAppAndRunsNoFrames) {
    GameObject& o = world.createObject("o");
    add(o, "r");
    world.step(0.02f);
    journal.lines.clear();
    // Of the three steps in this test, the one between these two calls runs no frame. That leaves
    // a frame count of 2 and, since the journal was cleared after the first, one Update.
    world.setBackground(true);
    world.step(0.02f);
    world.setBackground(false);
    world.step(0.02f);
    EXPECT_EQ(journal.count("r.Pause"), 1);
    EXPECT_EQ(journal.count("r.Resume"), 1);
    EXPECT_EQ(journal.count("r.Update"), 1);
    EXPECT_EQ(world.frameCount(), 2u);
}

TEST_F(Objects, ReparentingKeepsWorldPoseAndRejectsCycles) {
    GameObject& a = world.createObject("a");
    GameObject& b = world.createObject("b");
    a.transform().setPosition({10, 0, 0});
    a.transform().setEulerAngles({0, 90, 0});
    b.transform().setPosition({10, 0, 5});
    b.setParent(&a);
    EXPECT_NEAR(glm::length(b.transform().position() - Vec3(10, 0, 5)), 0.0f, 1e-5f);
    EXPECT_NEAR(b.transform().localPosition().x, -5.0f, 1e-5f);  // a faces +X, so world +Z is its left
    LogCapture log;
    // b already hangs under a, so this would close a loop. It is refused: a stays a root, and one
    // line is logged.
    a.setParent(&b);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(Objects, AKeptComponentIsFoundAgainOnceItGoesOrTheObjectChanges) {
    GameObject& a = world.createObject("a");
    GameObject& b = world.createObject("b");
    Recorder& first = add(a, "first");
    // Starts out empty, which keptComponent accepts: the component is then looked up on the
    // object.
    Weak<Recorder> kept;
    EXPECT_EQ(keptComponent(kept, a), &first);
    // Another one added later does not displace the one kept.
    Recorder& second = add(a, "second");
    EXPECT_EQ(keptComponent(kept, a), &first);
    // Asked for on another object, it is that object's.
    Recorder& onB = add(b, "b");
    EXPECT_EQ(keptComponent(kept, b), &onB);
    EXPECT_EQ(keptComponent(kept, a), &first);
    // Going (removal pending to the end of the frame), then gone: the next one on the object.
    world.destroy(first);
    EXPECT_EQ(keptComponent(kept, a), &second);
    world.step(0.02f);
    EXPECT_EQ(keptComponent(kept, a), &second);
    // With the last recorder gone there is nothing left to fall back on, so the answer becomes
    // null.
    world.destroy(second);
    world.step(0.02f);
    EXPECT_EQ(keptComponent(kept, a), nullptr);
}

}  // namespace
}  // namespace pw::test

namespace pw::test {
namespace {

// Counts the frames it is told about. The test does not make it; EarlySystem does, from inside the
// world's loop over its systems.
struct LateSystem : WorldSystem {
    explicit LateSystem(World&) {}
    int frames = 0;
    void frameStart() override { ++frames; }
};
struct EarlySystem : WorldSystem {
    World& world;
    explicit EarlySystem(World& w) : world(w) {}
    // Asks for the system in every frame, but just the first request makes one. Were a new one
    // made each time, the count could not reach 3.
    void frameStart() override {
        // As a scene load whose first collider brings up the physics system.
        world.system<LateSystem>();
    }
};

TEST(WorldSystems, ASystemMadeInsideTheLoopJoinsSafely) {
    World w;
    w.system<EarlySystem>();
    for (int i = 0; i < 3; ++i) w.step(0.02f);
    ASSERT_NE(w.findSystem<LateSystem>(), nullptr);
    // Three steps give three calls, so the new system is visited in the very frame that makes it.
    EXPECT_EQ(w.findSystem<LateSystem>()->frames, 3);
}

}  // namespace
}  // namespace pw::test

namespace pw::test {
namespace {

struct Seeker : Component {
    bool found = false;
    // findWithTag passes over inactive objects, so this succeeds only if the tagged object is
    // already active when Awake runs.
    void Awake() override { found = world()->findWithTag("GameController") != nullptr; }
};

TEST(SceneActivation, AwakeFindsObjectsLaterInTheScene) {
    World w;
    GameObject& first = w.createUnbuilt("first");
    Seeker& s = first.addComponent<Seeker>();
    GameObject& later = w.createUnbuilt("controller");
    later.setTag("GameController");
    GameObject& hidden = w.createUnbuilt("hidden");
    hidden.setActive(false);
    Seeker& never = hidden.addComponent<Seeker>();
    // All trees go in with one call, so "controller" is active before the Awake of "first" looks
    // for it. Activated one after another in this order, "first" would look too early.
    w.activateTrees({&first, &later, &hidden});
    EXPECT_TRUE(s.found);
    EXPECT_FALSE(never.awakened());
    EXPECT_TRUE(later.activeInHierarchy());
}

}  // namespace
}  // namespace pw::test

namespace pw::test {
namespace {

struct DisableWitness : Component {
    bool sawInactive = false;
    bool parentSawChildInactive = false;
    Weak<GameObject> child;
    void OnDisable() override {
        // Read inside the hook, since what counts is the state the hook sees and not the one left
        // afterwards.
        sawInactive = !gameObject().activeInHierarchy();
        // The reference is set on the parent's witness and left empty on the child's, whose flag
        // then stays false.
        if (GameObject* c = child.get()) parentSawChildInactive = !c->activeInHierarchy();
    }
};

TEST(SceneActivation, OnDisableSeesTheWholeTreeInactive) {
    World w;
    GameObject& parent = w.createObject("p");
    GameObject& child = w.createObject("c", &parent);
    auto& top = parent.addComponent<DisableWitness>();
    top.child = &child;
    auto& below = child.addComponent<DisableWitness>();
    // The whole tree has to be marked inactive before the first OnDisable runs. Switching object
    // by object would let the parent's hook see a child that is still active.
    parent.setActive(false);
    EXPECT_TRUE(top.sawInactive);
    EXPECT_TRUE(top.parentSawChildInactive);
    EXPECT_TRUE(below.sawInactive);
    EXPECT_FALSE(child.activeInHierarchy());
    parent.setActive(true);
    EXPECT_TRUE(child.activeInHierarchy());
}

}  // namespace
}  // namespace pw::test
