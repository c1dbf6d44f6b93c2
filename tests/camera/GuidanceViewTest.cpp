// What rides along with the player for the eye: the arrow over the vehicle, the cut-scene
// camera's hand-back, and the mini-map's roads, centre and player marker.
#include <gtest/gtest.h>

#include "camera/CutSceneCamera.h"
#include "camera/HoverOverPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/kits/minimap/MiniMap.h"
#include "platform/ui/Renderer.h"

namespace pw::test {
namespace {

constexpr float kFrame = 0.02f;

// Gives the vehicle the "Player" tag, the only link the arrow and the map have to it here, as no
// test hands them a reference. Yaw is in degrees: 0 faces +Z, 90 faces +X.
GameObject& vehicleAt(World& w, const Vec3& at, float yaw) {
    GameObject& v = w.createObject("Vehicle");
    v.setTag("Player");
    v.transform().setPosition(at);
    v.transform().setEulerAngles({0, yaw, 0});
    return v;
}

TEST(HoverOverPlayer, RidesAboveAndAheadOfWhicheverVehicleIsThere) {
    World w;
    GameObject& arrow = w.createObject("Arrow");
    auto& hover = arrow.addComponent<HoverOverPlayer>();
    hover.height = 3;
    hover.ahead = 2;
    arrow.transform().setPosition({0, 5, -50});
    w.step(kFrame);
    EXPECT_EQ(arrow.transform().position(), Vec3(0, 5, -50)) << "no vehicle yet: the arrow waits where it stands";

    GameObject& first = vehicleAt(w, {10, 0, 20}, 90);  // facing +X
    w.step(kFrame);
    // Facing +X, the 2 ahead go on x (10 + 2 = 12), the 3 of height on y (0 + 3), and z stays at
    // 20.
    const Vec3 at = arrow.transform().position();
    EXPECT_NEAR(at.x, 12, 1e-4);
    EXPECT_NEAR(at.y, 3, 1e-4);
    EXPECT_NEAR(at.z, 20, 1e-4);

    // A restart replaces the vehicle: the arrow finds the new one.
    w.destroy(first);
    // Lets the removal finish before a second vehicle with the same tag appears, so there is never
    // a choice between the two.
    w.step(kFrame);
    vehicleAt(w, {-5, 1, 0}, 180);  // facing -Z
    w.step(kFrame);
    const Vec3 again = arrow.transform().position();
    // The offset follows the new heading: facing -Z puts the 2 ahead on z (0 - 2 = -2), and y is 1
    // + 3 = 4.
    EXPECT_NEAR(again.x, -5, 1e-4);
    EXPECT_NEAR(again.y, 4, 1e-4);
    EXPECT_NEAR(again.z, -2, 1e-4);
}

TEST(CutSceneCamera, StaysOnWhileItsDialogShowsThenHandsTheViewBackForGood) {
    World w;
    GameObject& dialog = w.createObject("Dialog");
    GameObject& camera = w.createObject("Flight");
    camera.addComponent<CutSceneCamera>().shownWith = &dialog;
    // Ten frames with the dialog up show that the flight doesn't end by itself; only the dialog's
    // disappearance ends it.
    for (int i = 0; i < 10; ++i) w.step(kFrame);
    EXPECT_TRUE(camera.activeSelf());
    dialog.setActive(false);
    w.step(kFrame);
    EXPECT_FALSE(camera.activeSelf()) << "the objective went: the flight ends";
    dialog.setActive(true);
    w.step(kFrame);
    EXPECT_FALSE(camera.activeSelf()) << "a dialog shown again later does not bring the flight back";
}

TEST(MiniMapKit, CentresOnThePlayerAndFlattensItsRoads) {
    World w;
    MiniMap& map = w.createObject("Map").addComponent<MiniMap>();
    // With neither a player nor a centre set, the map has no player to report and its middle falls
    // back to the origin.
    EXPECT_FALSE(map.player().has_value());
    EXPECT_EQ(map.middle(), Vec3(0));

    // A road group: a piece 10 x 20 stretched to 40 long by its parent, turned to run along X.
    GameObject& roads = w.createObject("Roads");
    GameObject& piece = w.createObject("Piece", &roads);
    piece.transform().setPosition({5, 0, 5});
    piece.transform().setEulerAngles({0, 90, 0});
    piece.transform().setLocalScale({1, 1, 2});
    piece.addComponent<Renderer>().size = {10, 0.1f, 20};
    GameObject& hidden = w.createObject("Hidden", &roads);
    hidden.addComponent<Renderer>();
    hidden.setActive(false);
    // The map is given the group only; the pieces come from the renderers beneath it.
    map.roads = {&roads};
    const std::vector<MiniMapRoad> pieces = map.roadPieces();
    // An ASSERT, because the lines below index the first piece and must not run on an empty list.
    ASSERT_EQ(pieces.size(), 1u) << "an inactive piece is not on the map";
    EXPECT_NEAR(pieces[0].centre.x, 5, 1e-4);
    // The half sizes are in the piece's own axes, 10 * 1 / 2 = 5 across and 20 * 2 / 2 = 20 along,
    // and the thickness is dropped. The quarter turn is reported in yaw alone, so it doesn't swap
    // the two.
    EXPECT_NEAR(pieces[0].halfSize.x, 5, 1e-4);
    EXPECT_NEAR(pieces[0].halfSize.y, 20, 1e-4);
    EXPECT_NEAR(pieces[0].yaw, 90, 1e-3);

    vehicleAt(w, {30, 0, -10}, -45);
    ASSERT_TRUE(map.player().has_value());
    // The heading has to come out signed: 315 is the same direction but would fail here.
    EXPECT_NEAR(map.player()->yaw, -45, 1e-3);
    EXPECT_EQ(map.middle(), Vec3(30, 0, -10)) << "no centre set: the map follows the player";
    GameObject& fixed = w.createObject("Fixed");
    fixed.transform().setPosition({1, 2, 3});
    // A centre that is set wins over the player, who is still at (30, 0, -10).
    map.center = &fixed;
    EXPECT_EQ(map.middle(), Vec3(1, 2, 3));
}

}  // namespace
}  // namespace pw::test
