// Scene files reach physics through the registry: every body, collider and wheel field by its
// scene name, and components built that way behave as those built in code.
#include "PhysicsFixture.h"
#include "platform/reflect/Registry.h"

namespace pw::test {
namespace {

// Looks up physics component types by name in the Registry and checks that the listed fields have
// the expected kind, then builds working objects through the same entries. Components come from
// TypeInfo::create, their fields are written through fieldRef while the object is still unbuilt,
// and activateTree then puts them into the world. After that the test drives the body with an
// impulse and steps, and copies it to see which state goes along.
struct FieldCase {
    const char* type;
    const char* field;
    FieldKind kind;
};

class PhysicsSceneFields : public ::testing::TestWithParam<FieldCase> {};

TEST_P(PhysicsSceneFields, IsRegisteredWithItsKind) {
    const FieldCase& c = GetParam();
    const TypeInfo* t = Registry::instance().find(c.type);
    // Both lookups return null for an unknown name, so each must stop the test before its result
    // is used.
    ASSERT_NE(t, nullptr) << c.type;
    const FieldInfo* f = t->field(c.field);
    ASSERT_NE(f, nullptr) << c.type << "." << c.field;
    EXPECT_EQ(f->kind, c.kind);
}

// Test names join type and field, as in Rigidbody_mass. GoogleTest needs them unique and limited
// to letters, digits and underscores, and the field alone would clash: radius occurs on three
// types.
INSTANTIATE_TEST_SUITE_P(
    PhysicsFields, PhysicsSceneFields,
    ::testing::Values(
        FieldCase{"Rigidbody", "mass", FieldKind::Float}, FieldCase{"Rigidbody", "drag", FieldKind::Float},
        FieldCase{"Rigidbody", "angularDrag", FieldKind::Float}, FieldCase{"Rigidbody", "useGravity", FieldKind::Bool},
        FieldCase{"Rigidbody", "isKinematic", FieldKind::Bool}, FieldCase{"Rigidbody", "constraints", FieldKind::Enum},
        FieldCase{"Rigidbody", "centerOfMass", FieldKind::Vec3}, FieldCase{"BoxCollider", "isTrigger", FieldKind::Bool},
        FieldCase{"BoxCollider", "center", FieldKind::Vec3}, FieldCase{"BoxCollider", "size", FieldKind::Vec3},
        FieldCase{"SphereCollider", "radius", FieldKind::Float},
        FieldCase{"SphereCollider", "isTrigger", FieldKind::Bool},
        FieldCase{"CapsuleCollider", "radius", FieldKind::Float},
        FieldCase{"CapsuleCollider", "height", FieldKind::Float},
        FieldCase{"CapsuleCollider", "direction", FieldKind::Enum},
        FieldCase{"CapsuleCollider", "center", FieldKind::Vec3}, FieldCase{"WheelCollider", "radius", FieldKind::Float},
        FieldCase{"WheelCollider", "suspensionDistance", FieldKind::Float},
        FieldCase{"WheelCollider", "spring", FieldKind::Float}, FieldCase{"WheelCollider", "damper", FieldKind::Float},
        FieldCase{"WheelCollider", "targetPosition", FieldKind::Float},
        FieldCase{"WheelCollider", "motorTorque", FieldKind::Float},
        FieldCase{"WheelCollider", "brakeTorque", FieldKind::Float},
        FieldCase{"WheelCollider", "steerAngle", FieldKind::Float},
        FieldCase{"WheelCollider", "center", FieldKind::Vec3}),
    [](const auto& info) { return std::string(info.param.type) + "_" + info.param.field; });

class PhysicsSceneBuild : public PhysicsTest {};

// As the loader does it: build unlive, set fields by name, then bring the tree to life.
TEST_F(PhysicsSceneBuild, ComponentsBuiltFromTheRegistryWork) {
    // The object takes over the new component, and the caller gets it back as a plain Component.
    // The type name must be registered, since the lookup's result is used directly.
    auto make = [](GameObject& o, const char* type) -> Component& {
        return o.attach(Registry::instance().find(type)->create());
    };
    // V is deduced from the value, so the argument must have the field's exact C++ type: a mass is
    // written as 5.0f, because 5 would deduce int.
    auto set = []<class V>(Component& c, const char* field, V value) {
        fieldRef<V>(*c.typeInfo()->field(field), c) = value;
    };
    GameObject& zone = world.createUnbuilt("Zone");
    Component& box = make(zone, "BoxCollider");
    set(box, "size", Vec3(4, 4, 4));
    set(box, "isTrigger", true);
    auto& log = zone.addComponent<MessageLog>();
    world.activateTree(zone);

    GameObject& crate = world.createUnbuilt("Crate");
    crate.transform().setPosition({0, 6, 0});
    make(crate, "SphereCollider");
    Component& rb = make(crate, "Rigidbody");
    set(rb, "mass", 5.0f);
    const EnumInfo* flags = rb.typeInfo()->field("constraints")->enumInfo();
    ASSERT_NE(flags, nullptr);
    // Also fails when the name is unknown, so the dereference below has a value.
    ASSERT_EQ(flags->valueOf("FreezeRotation"), 112);
    // The field is reached as its own enum type, so the integer found by name is cast before it is
    // stored.
    fieldRef<RigidbodyConstraints>(*rb.typeInfo()->field("constraints"), rb) =
        static_cast<RigidbodyConstraints>(*flags->valueOf("FreezeRotation"));
    world.activateTree(crate);

    // Valid because the component was created from the Rigidbody entry.
    auto& body = static_cast<Rigidbody&>(rb);
    // The impulse changes the velocity at once, before any step, which shows that the mass set by
    // name reached the live body.
    body.AddForce({10, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(body.velocity().x, 2.0f, 1e-5f);  // 10 / 5 kg
    // Fifty steps of 0.02 s make 1 s, a drop of about 4.9 from y = 6, which takes the crate below
    // the zone's top at y = 2.
    steps(50);                                    // falls through the trigger
    EXPECT_EQ(log.triggerEnter, 1);
    EXPECT_EQ(body.constraints, RigidbodyConstraints::FreezeRotation);

    // A copy of the tree is a second, independent body.
    GameObject& copy = world.instantiate(crate, {20, 0, 0}, math::identity());
    auto* copied = copy.getComponent<Rigidbody>();
    ASSERT_NE(copied, nullptr);
    // The copy is live straight away, with no activateTree call.
    EXPECT_TRUE(copied->inWorld());
    EXPECT_EQ(copied->mass, 5.0f);
    EXPECT_NE(copied, &body);
    // Fields are copied but motion is not: the original is moving by now, while its copy starts at
    // rest.
    EXPECT_EQ(copied->velocity(), Vec3(0));
}

}  // namespace
}  // namespace pw::test
