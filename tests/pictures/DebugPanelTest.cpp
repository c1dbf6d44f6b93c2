// The debug panel edits live fields through the registry, as the scene files set them.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/reflect/Registry.h"
#include "platform/render/DebugPanel.h"
#include "platform/ui/Renderer.h"

namespace pw::render {
namespace {

const FieldInfo& fieldOf(Component& c, const std::string& name) {
    const TypeInfo* type = Registry::instance().typeOf(c);
    EXPECT_NE(type, nullptr);
    const FieldInfo* f = type ? type->field(name) : nullptr;
    EXPECT_NE(f, nullptr) << name;
    return *f;
}

TEST(DebugPanel, AnEditWritesTheLiveFieldAndABadOneChangesNothing) {
    World w;
    Renderer& r = w.createObject("crate").addComponent<Renderer>();
    // The text the debug panel shows for the field, edited.
    EXPECT_TRUE(DebugPanel::applyEdit(fieldOf(r, "color"), r, "1,0,0,1"));
    EXPECT_EQ(r.color, (Color{1, 0, 0, 1}));
    EXPECT_TRUE(DebugPanel::applyEdit(fieldOf(r, "shape"), r, "Sphere"));
    EXPECT_EQ(r.shape, PrimitiveShape::Sphere);
    // Not a colour, not a shape: the fields keep their values.
    EXPECT_FALSE(DebugPanel::applyEdit(fieldOf(r, "color"), r, "reddish"));
    EXPECT_FALSE(DebugPanel::applyEdit(fieldOf(r, "shape"), r, "Torus"));
    EXPECT_EQ(r.color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(r.shape, PrimitiveShape::Sphere);
}

TEST(DebugPanel, WireframesOutlineEachEnabledColliderAsABox) {
    World w;
    GameObject& o = w.createObject("post");
    o.transform().setPosition({10, 0, 0});
    BoxCollider& box = o.addComponent<BoxCollider>();
    box.size = {2, 4, 2};
    const auto lines = DebugPanel::colliderLines(w);
    ASSERT_EQ(lines.size(), 12u);  // the edges of a box
    for (const WireLine& l : lines) {
        EXPECT_NEAR(std::abs(l.from.x - 10), 1, 1e-4);
        EXPECT_NEAR(std::abs(l.from.y), 2, 1e-4);
    }
    box.setEnabled(false);
    EXPECT_TRUE(DebugPanel::colliderLines(w).empty());
}

}  // namespace
}  // namespace pw::render
