// A transform keeps its world pose between reads: after any change above it, a child must read
// exactly (bit for bit) what walking the local poses of its parents gives.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/World.h"

namespace pw {
namespace {

// The world pose by walking the parents, as reads did before poses were kept.
struct Walked {
    Vec3 position, scale;
    Quat rotation;
};
// Rotation and scale are gathered from the root down, the position from o upwards. Results are
// compared exactly, so the grouping of the products and the normalize after each turn matter:
// another order rounds differently. Scales multiply axis by axis, whatever the rotations between
// them.
Walked walk(const GameObject& o) {
    std::vector<const Transform*> chain;  // from the root down to o
    // Inserting at the front puts the root first although the walk goes upwards.
    for (const GameObject* at = &o; at; at = at->parent()) chain.insert(chain.begin(), &at->transform());
    Walked w{chain.front()->localPosition(), chain.front()->localScale(), chain.front()->localRotation()};
    for (size_t i = 1; i < chain.size(); ++i) {
        w.rotation = glm::normalize(w.rotation * chain[i]->localRotation());
        w.scale = w.scale * chain[i]->localScale();
    }
    w.position = o.transform().localPosition();
    for (const GameObject* p = o.parent(); p; p = p->parent()) {
        const Transform& t = p->transform();
        // Scale, then turn, then shift: this takes the point from p's space into that of p's
        // parent. After the last parent it is in world space.
        w.position = t.localPosition() + t.localRotation() * (t.localScale() * w.position);
    }
    return w;
}

// Compares with == and no tolerance, so a kept pose that is out of date by the smallest amount
// fails.
void expectWalked(const GameObject& o) {
    SCOPED_TRACE(o.name());
    const Walked w = walk(o);
    const Transform& t = o.transform();
    EXPECT_EQ(t.position(), w.position);
    EXPECT_EQ(t.rotation(), w.rotation);
    EXPECT_EQ(t.lossyScale(), w.scale);
}

// a > b > c, and d beside them; every pose read once, so all of them are kept.
struct Tree {
    // Must stay the first member: the references below are initialised from it, in order of
    // declaration.
    World world;
    GameObject& a = world.createObject("a");
    GameObject& b = world.createObject("b", &a);
    GameObject& c = world.createObject("c", &b);
    GameObject& d = world.createObject("d");
    Tree() {
        a.transform().setPosition({1, 2, 3});
        a.transform().setEulerAngles({10, 20, 30});
        b.transform().setLocalPosition({0.3f, 0, 2.4f});
        b.transform().setLocalEulerAngles({0, 90, 0});
        c.transform().setLocalPosition({0, 1, 0.7f});
        c.transform().setLocalScale({1, 2, 1});
        d.transform().setPosition({-5, 0, 7});
        d.transform().setEulerAngles({0, 45, 0});
        d.transform().setLocalScale({2, 2, 2});
        readAll();
    }
    // Without these reads no pose would be kept, and a change that failed to reach a kept pose
    // below it would go unnoticed.
    void readAll() {
        for (GameObject* o : {&a, &b, &c, &d}) {
            (void)o->transform().position();
            (void)o->transform().rotation();
        }
    }
};

TEST(TransformCache, ChildrenFollowEveryKindOfChangeAbove) {
    struct Case {
        const char* name;
        std::function<void(Tree&)> change;
    } cases[] = {
        {"grandparent moved",
         [](Tree& t) {
             t.a.transform().setPosition({4, 0, -2});
         }},
        {"grandparent turned",
         [](Tree& t) {
             t.a.transform().rotate({0, 33, 0});
         }},
        {"grandparent scaled",
         [](Tree& t) {
             t.a.transform().setLocalScale({3, 0.5f, 2});
         }},
        {"parent moved locally",
         [](Tree& t) {
             t.b.transform().setLocalPosition({1, 1, 1});
         }},
        {"parent turned in the world",
         [](Tree& t) {
             t.b.transform().setEulerAngles({0, 0, 45});
         }},
        {"parent moved, then the grandparent",
         [](Tree& t) {
             // When a moves, b's pose is up to date again and c's is not, so the change has to get
             // through a mix of both.
             t.b.transform().translate({0, 0, 1});
             (void)t.b.transform().position();  // b kept again, c not
             t.a.transform().translate({0, 5, 0}, Space::World);
         }},
        {"parent reparented, world pose kept", [](Tree& t) { t.b.transform().setParent(&t.d.transform()); }},
        {"parent reparented, local pose kept", [](Tree& t) { t.b.transform().setParent(&t.d.transform(), false); }},
        {"child reparented to the root, local pose kept", [](Tree& t) { t.c.setParent(nullptr, false); }},
        {"grandparent reparented under d", [](Tree& t) { t.a.transform().setParent(&t.d.transform(), false); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A new tree for each case, so that changes do not add up.
        Tree t;
        const Vec3 before = t.c.transform().position();
        const uint64_t version = t.c.transform().worldVersion();
        const uint64_t beside = t.d.transform().worldVersion();
        k.change(t);
        for (GameObject* o : {&t.a, &t.b, &t.c, &t.d}) expectWalked(*o);
        // Here b gets a new local pose under d that leaves the world pose as it was, so c must
        // stay put. Its version has to change all the same, as the check below demands.
        if (std::string_view(k.name) == "parent reparented, world pose kept")
            EXPECT_LT(glm::length(t.c.transform().position() - before), 1e-4f);  // up to rounding
        else
            EXPECT_NE(t.c.transform().position(), before);
        EXPECT_NE(t.c.transform().worldVersion(), version);
        // Two of the moves hang a tree under d, and those cases are left out. In the others d
        // stands apart, and its version must not move.
        if (t.d.transform().childCount() == 0) {
            EXPECT_EQ(t.d.transform().worldVersion(), beside);
        }
    }
}

TEST(TransformCache, WorldVersionStandsStillWhileNothingAboveChanges) {
    Tree t;
    const uint64_t v = t.c.transform().worldVersion();
    t.d.transform().setPosition({9, 9, 9});    // not above c
    (void)t.a.transform().position();          // reads change nothing
    // The new version is read again below, as the start for the second half of the test.
    t.c.transform().setLocalScale({1, 2, 1});  // a write, of an equal value, still counts
    EXPECT_NE(t.c.transform().worldVersion(), v);
    const uint64_t w = t.c.transform().worldVersion();
    t.d.transform().rotate({0, 10, 0});
    EXPECT_EQ(t.c.transform().worldVersion(), w);
    // Writes a's own value back: versions count writes and not differences, and the count must
    // reach c two levels down.
    t.a.transform().setLocalPosition(t.a.transform().localPosition());
    EXPECT_NE(t.c.transform().worldVersion(), w);
}

TEST(TransformCache, ACopyReadsItsOwnPose) {
    Tree t;
    // Copies b and c along with a, so the path "b/c" can be followed from the copy.
    GameObject& copy = t.world.instantiate(t.a, {7, 0, 7}, math::fromEuler({0, 180, 0}));
    GameObject* cc = copy.findChild("b/c");
    ASSERT_TRUE(cc);
    expectWalked(copy);
    expectWalked(*cc);
    EXPECT_NE(cc->transform().position(), t.c.transform().position());
    // Moving the source leaves the copy where it is, and the other way round.
    const Vec3 was = cc->transform().position();
    t.a.transform().setPosition({0, 0, 0});
    // Equal to the last bit, as nothing above cc has changed.
    EXPECT_EQ(cc->transform().position(), was);
    copy.transform().setPosition({0, 10, 0});
    expectWalked(*cc);
    expectWalked(t.c);
}

}  // namespace
}  // namespace pw
