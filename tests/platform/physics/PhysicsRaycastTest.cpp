// Ray tests: reach, layers, triggers, what a hit reports, and the fan path against Bullet's.
#include <algorithm>
#include <array>
#include <functional>

#include "PhysicsFixture.h"
#include "TestNames.h"
#include "platform/physics/PhysicsSystem.h"

namespace pw::test {
namespace {

// Casts rays into small scenes and checks the hits against faces, layers and colliders worked out
// by hand, then against Bullet's own ray test, reached through PhysicsSystem. Single rays go
// through Physics::raycast; several from one origin go through Physics::raycastFan, which fills
// one optional hit per direction in an array the test owns. The fixture names the layers before
// each test, since masks are built from those names. Tests that move or turn colliders already in
// the world sync the transforms or step before they cast.
class PhysicsRaycast : public PhysicsTest {
protected:
    void SetUp() override {
        // The index is the layer number and there are 32 slots, one for each bit of the uint32_t
        // masks. Slots left empty are layers without a name.
        std::vector<std::string> names(32);
        names[0] = "Default";
        names[2] = "Ignore Raycast";
        names[8] = "Player";
        // The random scene sets layer 9 by number and later masks it by this name, so the two must
        // stay paired.
        names[9] = "Traffic";
        world.setLayerNames(names);
    }
};

struct ReachCase {
    float face;  // distance of the box's near face from the ray origin
    bool hit;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReachCase.
void PrintTo(const ReachCase& c, std::ostream* os) {
    *os << "face at " << c.face << (c.hit ? " hit" : " missed");
}

class PhysicsRaycastReach : public PhysicsRaycast, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(PhysicsRaycastReach, HitsOnlyWithinTheLength) {
    const ReachCase c = GetParam();
    // The box is one unit deep, so its centre lies half a unit behind the wanted face: a face at
    // 4.9 needs the centre at 5.4.
    boxObject("Car", {0, 0, c.face + 0.5f}, {1, 1, 1});
    const auto hit = Physics::raycast(world, {0, 0, 0}, {0, 0, 1}, 5.0f);
    ASSERT_EQ(hit.has_value(), c.hit);
    if (c.hit) {
        EXPECT_NEAR(hit->distance, c.face, 1e-3f);
    }
    // The same ray again as a fan of one, so both entry points are held to the same reach. The
    // array has one slot for the one direction.
    std::array<std::optional<RaycastHit>, 1> fan;
    const Vec3 dir{0, 0, 1};
    Physics::raycastFan(world, {0, 0, 0}, std::span(&dir, 1), 5.0f, fan);
    EXPECT_EQ(fan[0].has_value(), c.hit);
}

INSTANTIATE_TEST_SUITE_P(PhysicsDistances, PhysicsRaycastReach,
                         ::testing::Values(ReachCase{4.9f, true}, ReachCase{5.1f, false}, ReachCase{0.2f, true}),
                         PrintedName{});

TEST_F(PhysicsRaycast, HitReportsColliderObjectPointNormalAndDistance) {
    GameObject& truck = object("Truck", {0, 0, 10});
    // The position is relative to the truck, so the cab is centred at (0, 1, 10) in the world;
    // being 2 deep, its near face is at z = 9.
    GameObject& cab = boxObject("Cab", {0, 1, 0}, {2, 2, 2}, false, &truck);
    Rigidbody& rb = body(truck, 1000, false);
    // The direction has length 2 on purpose: the distance must still come back as 9 world units,
    // not as 4.5 multiples of the direction.
    const auto hit = Physics::raycast(world, {0, 1, 0}, {0, 0, 2}, 50);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.get(), cab.getComponent<BoxCollider>());
    // The collider sits on the child and the body on its parent. The hit names the child as its
    // object, while rigidbody() gives the truck's body.
    EXPECT_EQ(hit->gameObject(), &cab);
    EXPECT_EQ(hit->transform(), &cab.transform());
    EXPECT_EQ(hit->rigidbody(), &rb);
    EXPECT_NEAR(hit->distance, 9.0f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 9.0f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
}

TEST_F(PhysicsRaycast, LayerMaskChoosesWhatIsHit) {
    GameObject& traffic = boxObject("Traffic", {0, 0, 3}, {1, 1, 1});
    traffic.setLayer(world.layerFromName("Traffic"));
    // This box stands in front of the traffic one, so a ray that reports Traffic must have passed
    // through it, and the full mask further down must report this one instead.
    GameObject& hidden = boxObject("Hidden", {0, 0, 2}, {1, 1, 1});
    hidden.setLayer(world.layerFromName("Ignore Raycast"));
    const Vec3 o{0, 0, 0}, d{0, 0, 1};

    auto hit = Physics::raycast(world, o, d, 10);  // default: all but "Ignore Raycast"
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject(), &traffic);
    // Nothing in the scene is on the Player layer, so a mask of that layer alone finds nothing
    // although two boxes are in the way.
    EXPECT_FALSE(Physics::raycast(world, o, d, 10, Physics::layerMask(world, {"Player"})));
    hit = Physics::raycast(world, o, d, 10, Physics::layerMask(world, {"Player", "Traffic"}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject(), &traffic);
    hit = Physics::raycast(world, o, d, 10, ~0u);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject(), &hidden);
    // An unknown name adds no bit, and a mask of 0 selects no layer.
    EXPECT_EQ(Physics::layerMask(world, {"Nope"}), 0u);
}

TEST_F(PhysicsRaycast, IgnoreRaycastIsLayerTwoWhenTheProjectNamesNoLayers) {
    world.setLayerNames({});
    GameObject& hidden = boxObject("Hidden", {0, 0, 2}, {1, 1, 1});
    hidden.setLayer(2);
    // Layer 2 is bit 1 << 2 = 4, so ~4u is every layer but that one.
    EXPECT_EQ(Physics::defaultRaycastLayers(world), ~4u);
    EXPECT_FALSE(Physics::raycast(world, {0, 0, 0}, {0, 0, 1}, 10));
}

TEST_F(PhysicsRaycast, TriggersAreHitButNotTheShapeTheRayStartsIn) {
    // The hull reaches 1.5 from the origin, nearer than the zone's face at 3.5. Meeting the zone
    // shows that the hull's far side, seen from inside, is not reported either.
    boxObject("Hull", {0, 0, 0}, {3, 3, 3});  // the ray starts inside this one
    GameObject& zone = boxObject("Zone", {0, 0, 4}, {1, 1, 1}, true);
    const auto hit = Physics::raycast(world, {0, 0, 0}, {0, 0, 1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject(), &zone);
    EXPECT_NEAR(hit->distance, 3.5f, 1e-3f);
}

// One collider under one object scale. The add function attaches and sets up the collider, so a
// single test body serves every shape.
struct ScaleCase {
    const char* name;
    std::function<void(GameObject&)> add;
    Vec3 scale;
    float face;  // distance of the scaled shape's surface from the object's centre along -z
};

class PhysicsRaycastScale : public PhysicsRaycast, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(PhysicsRaycastScale, ShapesFollowTheObjectsScale) {
    const ScaleCase& c = GetParam();
    // Created unbuilt so that the scale and the collider's fields are set before activateTree
    // brings the shape to life.
    GameObject& o = world.createUnbuilt("Shape");
    o.transform().setPosition({0, 0, 10});
    o.transform().setLocalScale(c.scale);
    c.add(o);
    world.activateTree(o);
    const auto hit = Physics::raycast(world, {0, 0, 0}, {0, 0, 1}, 20);
    ASSERT_TRUE(hit);
    // The object's centre is 10 away along the ray, so the surface is met that much sooner: the
    // box scaled by 3 has a half-depth of 1.5 and is hit at 8.5.
    EXPECT_NEAR(hit->distance, 10 - c.face, 1e-3f);
}

// Round shapes stay round under uneven scale. The sphere takes the largest axis, 0.5 * 3 = 1.5,
// though the ray runs along z, where the scale is 1. The capsule across the ray takes the larger
// scale across its own axis, so an x scale of 2 also brings its surface to 1.0 along z.
INSTANTIATE_TEST_SUITE_P(
    PhysicsShapes, PhysicsRaycastScale,
    ::testing::Values(
        ScaleCase{"Box",
                  [](GameObject& o) {
                      o.addComponent<BoxCollider>().size = {1, 1, 1};
                  },
                  {1, 1, 3},
                  1.5f},
        ScaleCase{"BoxCentre",
                  [](GameObject& o) {
                      // The offset is scaled too: -1 * 2 moves the box 2 toward the ray, and its
                      // half-depth of 1 makes the face 3 from the object's centre.
                      o.addComponent<BoxCollider>().center = {0, 0, -1};
                  },
                  {2, 2, 2},
                  3.0f},
        ScaleCase{"Sphere", [](GameObject& o) { o.addComponent<SphereCollider>().radius = 0.5f; }, {1, 3, 1}, 1.5f},
        ScaleCase{"CapsuleAlongZ",
                  [](GameObject& o) {
                      auto& c = o.addComponent<CapsuleCollider>();
                      // Height follows the scale along the capsule's axis: 2 * 2 = 4, so each end
                      // is 2 from the centre.
                      c.height = 2;
                      c.direction = CapsuleDirection::Z;
                  },
                  {1, 1, 2},
                  2.0f},
        ScaleCase{
            "CapsuleAcross", [](GameObject& o) { o.addComponent<CapsuleCollider>().height = 4; }, {2, 1, 1}, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsRaycast, CollidersLeavingTheWorldAreNotHit) {
    GameObject& post = boxObject("Post", {0, 0, 3}, {1, 1, 1});
    auto* collider = post.getComponent<BoxCollider>();
    // Casts afresh at each call. No sync or step stands between a change and its cast, so enabling
    // and activating must take effect at once.
    const auto cast = [&] { return Physics::raycast(world, {0, 0, 0}, {0, 0, 1}, 10).has_value(); };
    ASSERT_TRUE(cast());
    collider->setEnabled(false);
    EXPECT_FALSE(cast());
    collider->setEnabled(true);
    EXPECT_TRUE(cast());
    post.setActive(false);
    EXPECT_FALSE(cast());
    post.setActive(true);
    EXPECT_TRUE(cast());
    world.destroy(post);
    EXPECT_TRUE(cast());  // removal waits for the end of the frame
    // A step of zero time is enough to end the frame and carry out the removal.
    world.step(0);
    EXPECT_FALSE(cast());
}

TEST_F(PhysicsRaycast, MovedCollidersAreFoundAfterASync) {
    GameObject& post = boxObject("Post", {0, 0, 3}, {1, 1, 1});
    post.transform().setPosition({10, 0, 3});
    // Brings the moved transform to the physics shape without a step. The old place must then be
    // empty and the new one filled.
    Physics::syncTransforms(world);
    EXPECT_FALSE(Physics::raycast(world, {0, 0, 0}, {0, 0, 1}, 10));
    const auto hit = Physics::raycast(world, {10, 0, 0}, {0, 0, 1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject(), &post);
}

// Random scenes of every shape, rotated, with compound bodies, triggers and layers. The fan and
// the single ray share one exact narrowphase and must agree exactly. Bullet's stock rayTest must
// agree on the collider for all but a few rays: its GJK caster grazes box edges, is a few
// millimetres out, now and then misses a face, and reports rays that start inside a compound's
// child as hits at distance 0.
TEST_F(PhysicsRaycast, FanAndSingleRaysGiveTheHitsOfBulletsRayTest) {
    // The limits at the end are counts over the scene this seed gives, so adding or reordering
    // draws shifts them.
    Random rnd(7);
    auto v = [&](float r) { return Vec3(rnd.range(-r, r), rnd.range(-r, r), rnd.range(-r, r)); };
    for (int i = 0; i < 150; ++i) {
        GameObject& o = object("S" + std::to_string(i), v(7));
        o.transform().setEulerAngles(v(180));
        // Some shapes go on the Traffic layer so that the second mask below has something to hit.
        o.setLayer(rnd.range(0, 4) == 0 ? 9 : 0);
        switch (i % 3) {
            case 0:
                // The added 0.2 keeps every side from coming out near zero.
                box(o, glm::abs(v(1.5f)) + Vec3(0.2f), i % 7 == 0);
                break;
            case 1:
                o.addComponent<SphereCollider>().radius = rnd.range(0.2f, 1.2f);
                break;
            default: {
                auto& c = o.addComponent<CapsuleCollider>();
                c.radius = rnd.range(0.2f, 0.6f);
                c.height = rnd.range(0.5f, 3.0f);
                c.direction = static_cast<CapsuleDirection>(i % 3);
            }
        }
    }
    for (int i = 0; i < 20; ++i) {  // compound bodies
        GameObject& car = object("Car" + std::to_string(i), v(7));
        car.transform().setEulerAngles(v(180));
        boxObject("Body", {0, 0, 0}, {1.8f, 1.2f, 4}, false, &car);
        boxObject("Roof", {0, 1, -0.5f}, {1.6f, 0.8f, 2}, false, &car);
        body(car, 1000, false);
    }
    // The shapes were turned after they were created, so the physics world must catch up before
    // any ray is cast.
    Physics::syncTransforms(world);
    PhysicsSystem& physics = world.system<PhysicsSystem>();

    int rays = 0, hits = 0, agree = 0;
    float worst = 0;  // Bullet's GJK caster is a few millimetres out on some boxes
    for (const uint32_t mask : {Physics::defaultRaycastLayers(world), Physics::layerMask(world, {"Traffic"})}) {
        for (int i = 0; i < 600; ++i) {
            const Vec3 origin = v(9);
            const std::array<Vec3, 3> dirs{v(1), v(1), v(1)};
            std::array<std::optional<RaycastHit>, 3> fan;
            Physics::raycastFan(world, origin, dirs, 12.0f, fan, mask);
            for (int k = 0; k < 3; ++k) {
                ++rays;
                const auto one = Physics::raycast(world, origin, dirs[k], 12.0f, mask);
                // Stops the test on a mismatch, because the fan's hit is dereferenced below
                // whenever the single ray has one.
                ASSERT_EQ(one.has_value(), fan[k].has_value()) << "ray " << i << "." << k;
                const auto stock = physics.raycastBullet(origin, dirs[k], 12.0f, mask);
                // A shared miss counts as agreement, as does the same collider. Distance is
                // compared only where both hit the same collider, so another shape's distance
                // cannot enter worst.
                if (one.has_value() == stock.has_value() && (!one || one->collider.get() == stock->collider.get())) {
                    ++agree;
                    if (one) worst = std::max(worst, std::abs(one->distance - stock->distance));
                }
                if (!one) continue;
                ++hits;
                EXPECT_EQ(one->collider.get(), fan[k]->collider.get()) << "ray " << i << "." << k;
                EXPECT_EQ(one->distance, fan[k]->distance);
                EXPECT_EQ(one->normal, fan[k]->normal);
                EXPECT_EQ(one->point, fan[k]->point);
            }
        }
    }
    EXPECT_GT(hits, 700);
    // Two masks, 600 origins and 3 directions make 3,600 rays, so at most 18 may disagree.
    EXPECT_GE(agree, rays - rays / 200) << agree << " of " << rays;  // 99.5 %
    EXPECT_LT(worst, 0.05f);
}

// The fan can list the bodies whose bounds meet a box beside its rays, from the same query: only
// bodies (not static colliders, not triggers, a compound body once), and the rays' hits as without.
TEST_F(PhysicsRaycast, FanListsTheBodiesWhoseBoundsMeetABox) {
    ground(50);
    // Spans x from -0.75 to 3.75, past the query box's side at 2. It must still be listed, since
    // meeting the box is enough and lying wholly inside is not required.
    GameObject& inBox = boxObject("Crossing", {1.5f, 0.75f, 3}, {4.5f, 1.5f, 2});
    body(inBox, 1200, false).isKinematic = true;
    // Both children meet the query box: Body spans y 0.25 to 1.25 and Roof 1.3 to 1.8, against a
    // top of 1.5. A list made per collider would name this body twice.
    GameObject& compound = object("Compound", {-1.5f, 0.75f, 2});
    boxObject("Body", {0, 0, 0}, {1, 1, 1}, false, &compound);
    boxObject("Roof", {0, 0.8f, 0}, {1, 0.5f, 1}, false, &compound);
    body(compound, 1000, false);
    boxObject("Kerb", {0, 0.75f, 3}, {1, 1.5f, 1});                     // static
    body(boxObject("Zone", {0, 0.75f, 2}, {1, 1, 1}, true), 1, false);  // a trigger body
    body(boxObject("Beyond", {8, 0.75f, 3}, {1, 1.5f, 1}), 1200, false);
    // Its near face is at z = 7, beyond the query box's end at 4 but 2.5 from the ray origin: it
    // is hit by a ray and must not be listed.
    body(boxObject("Ahead", {0, 0.75f, 9}, {2, 1.5f, 4}), 1200, false);
    steps(1);
    const std::array<Vec3, 2> dirs{Vec3(0, 0, 1), Vec3(0.3f, 0, 1)};
    std::array<std::optional<RaycastHit>, 2> plain, withBox;
    Physics::raycastFan(world, {0, 0.75f, 4.5f}, dirs, 5, plain);
    // Two opposite corners of the box, then the list that the query fills.
    Physics::NearBodies near{{-2, 0, 1}, {2, 1.5f, 4}, {}};
    Physics::raycastFan(world, {0, 0.75f, 4.5f}, dirs, 5, withBox, near);
    std::vector<std::string> names;
    for (Rigidbody* b : near.bodies) names.push_back(b->gameObject().name());
    // Sorted so that the check does not depend on the order in which the query finds the bodies.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Compound", "Crossing"}));
    for (size_t i = 0; i < dirs.size(); ++i) {
        ASSERT_EQ(plain[i].has_value(), withBox[i].has_value());
        if (plain[i]) {
            EXPECT_EQ(plain[i]->collider.get(), withBox[i]->collider.get());
        }
    }
    ASSERT_TRUE(withBox[0]);
    EXPECT_EQ(withBox[0]->gameObject()->name(), "Ahead");
    // No rays: the box alone.
    Physics::raycastFan(world, {0, 0.75f, 4.5f}, {}, 5, std::span<std::optional<RaycastHit>>(), near);
    // The same struct is used again and still holds 2 bodies, not 4, so each query replaces the
    // list.
    EXPECT_EQ(near.bodies.size(), 2u);
}

// The benchmark's street: cars in rows on a floor, three look-ahead rays from each bumper.
// Here every ray must match Bullet's stock ray test.
TEST_F(PhysicsRaycast, CarLookAheadMatchesBulletsRayTestEverywhere) {
    ground(200);
    std::vector<GameObject*> cars;
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 10; ++col) {
            // Rows are 7 apart and cars 4.5 long, which leaves about 2.5 between bumpers, well
            // within the 5 that the rays reach.
            GameObject& car = boxObject("Car", {col * 4.0f, 0.75f, row * 7.0f}, {2, 1.5f, 4.5f});
            // Yaw runs from -18 to 18 degrees in steps of 6: car 8 gives 8 % 7 = 1, so 6 - 18 =
            // -12.
            car.transform().setEulerAngles({0, (row * 10 + col) % 7 * 6.0f - 18, 0});
            body(car, 1200);
            cars.push_back(&car);
        }
    steps(3);
    PhysicsSystem& physics = world.system<PhysicsSystem>();
    int hits = 0;
    for (GameObject* car : cars) {
        const Transform& t = car->transform();
        // The car's front is at 2.25, so the rays start 0.05 outside its own box and cannot begin
        // inside it.
        const Vec3 origin = t.transformPoint({0, 0, 2.3f});
        // Straight ahead and about 30 degrees to either side.
        const std::array<Vec3, 3> dirs{t.forward(), t.transformDirection({-0.5f, 0, 0.87f}),
                                       t.transformDirection({0.5f, 0, 0.87f})};
        std::array<std::optional<RaycastHit>, 3> fan;
        Physics::raycastFan(world, origin, dirs, 5.0f, fan);
        for (int k = 0; k < 3; ++k) {
            const auto stock = physics.raycastBullet(origin, dirs[k], 5.0f, Physics::defaultRaycastLayers(world));
            ASSERT_EQ(stock.has_value(), fan[k].has_value());
            if (!stock) continue;
            ++hits;
            EXPECT_EQ(stock->collider.get(), fan[k]->collider.get());
            EXPECT_NEAR(stock->distance, fan[k]->distance, 1e-3f);
        }
    }
    // Guards against an empty pass: if nearly all of the 300 rays missed, the comparisons above
    // would prove little.
    EXPECT_GT(hits, 100);
}

}  // namespace
}  // namespace pw::test
