// The window's layout and mesh fitting, which every picture depends on.
#include <gtest/gtest.h>

#include "platform/render/PrimitiveMesh.h"
#include "platform/render/ReferenceScreen.h"

namespace pw::render {
namespace {

struct Fit {
    const char* name;
    float width, height;
    float scale, offsetX, offsetY;
};
void PrintTo(const Fit& f, std::ostream* os) { *os << f.name; }

class ReferenceScreenFit : public ::testing::TestWithParam<Fit> {};

TEST_P(ReferenceScreenFit, KeepsTheAspectAndCentres) {
    const Fit& f = GetParam();
    const ReferenceScreen s = ReferenceScreen::fit(f.width, f.height);
    EXPECT_FLOAT_EQ(s.scale, f.scale);
    EXPECT_FLOAT_EQ(s.offsetX, f.offsetX);
    EXPECT_FLOAT_EQ(s.offsetY, f.offsetY);
    // A point and back.
    const Vec2 back = s.toReference(s.toWindow(Vec2(1000, 100)));
    EXPECT_NEAR(back.x, 1000, 1e-3);
    EXPECT_NEAR(back.y, 100, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Windows, ReferenceScreenFit,
                         ::testing::Values(Fit{"Same", 1280, 720, 1, 0, 0}, Fit{"HalfSize", 640, 360, 0.5f, 0, 0},
                                           Fit{"Square", 720, 720, 0.5625f, 0, 157.5f},
                                           Fit{"Wide", 2560, 720, 1, 640, 0}, Fit{"Closed", 0, 0, 1, 0, 0}),
                         [](const ::testing::TestParamInfo<Fit>& info) { return info.param.name; });

TEST(PrimitiveFit, CylindersStandAlongTheirOddSize) {
    const Vec3 up(0, 1, 0);
    // A wheel [width, d, d] turns its axis to x; [d, d, length] to z; [d, h, d] stays up.
    const PrimitiveFit wheel = fitPrimitive(PrimitiveShape::Cylinder, {0.2f, 0.66f, 0.66f});
    EXPECT_NEAR(std::abs((wheel.axis * up).x), 1, 1e-5);
    EXPECT_FLOAT_EQ(wheel.scale.y, 0.2f);
    const PrimitiveFit pipe = fitPrimitive(PrimitiveShape::Cylinder, {0.5f, 0.5f, 3});
    EXPECT_NEAR(std::abs((pipe.axis * up).z), 1, 1e-5);
    EXPECT_FLOAT_EQ(pipe.scale.y, 3);
    const PrimitiveFit post = fitPrimitive(PrimitiveShape::Cylinder, {3, 0.2f, 3});
    EXPECT_NEAR((post.axis * up).y, 1, 1e-5);
    EXPECT_EQ(post.scale, Vec3(3, 0.2f, 3));
    // A plane has no thickness whatever its size says.
    EXPECT_EQ(fitPrimitive(PrimitiveShape::Plane, {200, 1, 200}).scale, Vec3(200, 1, 200));
    EXPECT_EQ(fitPrimitive(PrimitiveShape::Plane, {10, 5, 20}).scale, Vec3(10, 1, 20));
}

TEST(PrimitiveMesh, EveryShapeIsWholeTrianglesInsideTheUnitBox) {
    for (PrimitiveShape s : {PrimitiveShape::Box, PrimitiveShape::Cylinder, PrimitiveShape::Sphere, PrimitiveShape::Plane}) {
        const auto mesh = primitiveMesh(s);
        ASSERT_FALSE(mesh.empty());
        EXPECT_EQ(mesh.size() % 3, 0u);
        for (const MeshVertex& v : mesh) {
            EXPECT_LE(glm::length(v.position), 0.87f);  // a box corner is sqrt(3)/2 out
            EXPECT_NEAR(glm::length(v.normal), 1, 1e-4);
        }
    }
}

}  // namespace
}  // namespace pw::render
