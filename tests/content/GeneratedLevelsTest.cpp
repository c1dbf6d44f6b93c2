#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "levelgen/LevelGenerator.h"

namespace pw::levelgen {
namespace {

// The generated career scenes are exactly what content/level-routes.json describes: a hand
// edit to one of them would be lost at the next run of the generator.
TEST(GeneratedLevels, TheShippedScenesAreTheGeneratorsOutput) {
    const std::vector<std::string> differing = runGenerator(PARKWAY_CONTENT_DIR, true);
    EXPECT_TRUE(differing.empty()) << "run build/dev/parkway-levelgen content; first differing: " << differing.front();
}

TEST(GeneratedLevels, ABadDescriptionNamesTheFieldAtFault) {
    const std::string ok = R"("objective": "o", "cleared": "c", "file": "scenes/x.json")";
    struct Case {
        const char* name;
        std::string level;
        std::string message;
    };
    const Case cases[] = {
        {"sharp bend", R"({"index": 5, )" + ok + R"(, "route": [[0, 0], [0, 50], [50, 50]]})",
         "level-routes.json at /levels/0/route/1: a bend sharper than 60 degrees"},
        {"points too close", R"({"index": 5, )" + ok + R"(, "route": [[0, 0], [0, 10]]})",
         "level-routes.json at /levels/0/route/1: too close to the point before it"},
        {"one point", R"({"index": 5, )" + ok + R"(, "route": [[0, 0]]})",
         "level-routes.json at /levels/0/route: expected at least two points"},
        {"misspelt key", R"({"index": 5, )" + ok + R"(, "route": [[0, 0], [0, 50]], "fence": true})",
         "level-routes.json at /levels/0/fence: unknown key"},
        {"file outside scenes", R"({"index": 5, "objective": "o", "cleared": "c", "file": "../x.json", "route": [[0, 0], [0, 50]]})",
         "level-routes.json at /levels/0/file: expected a file under scenes/"},
        {"bay too tight", R"({"index": 5, )" + ok + R"(, "route": [[0, 0], [0, 50]], "bay": [2, 6]})",
         "level-routes.json at /levels/0/bay: expected a bay from 3 x 3 to 10 x 12"},
        {"not a number", R"({"index": 5, )" + ok + R"(, "route": [[0, "far"], [0, 50]]})",
         "level-routes.json at /levels/0/route/0/1: expected a number"},
        {"traffic not an object", R"({"index": 5, )" + ok + R"(, "route": [[0, 0], [0, 150]], "traffic": 3})",
         R"(level-routes.json at /levels/0/traffic: expected {"oncoming": N, "parked": M})"},
        {"misspelt traffic key", R"({"index": 5, )" + ok + R"(, "route": [[0, 0], [0, 150]], "traffic": {"cars": 3}})",
         "level-routes.json at /levels/0/traffic/cars: unknown key"},
        {"too many cars", R"({"index": 5, )" + ok + R"(, "route": [[0, 0], [0, 150]], "traffic": {"oncoming": 13}})",
         "level-routes.json at /levels/0/traffic/oncoming: expected a number of cars from 0 to 12"},
        {"half a car", R"({"index": 5, )" + ok + R"(, "route": [[0, 0], [0, 150]], "traffic": {"parked": 1.5}})",
         "level-routes.json at /levels/0/traffic/parked: expected a number of cars from 0 to 12"},
        {"traffic too fast", R"({"index": 5, )" + ok + R"(, "route": [[0, 0], [0, 150]], "traffic": {"speed": 30}})",
         "level-routes.json at /levels/0/traffic/speed: expected a speed from 2 to 10"},
        // The lane runs from 10 short of the bay to 10 behind the start (150 m); no car starts
        // behind the start point or within 30 of it, which leaves 110.
        {"lane too short", R"({"index": 5, )" + ok + R"(, "route": [[0, 0], [0, 150]], "traffic": {"oncoming": 9}})",
         "level-routes.json at /levels/0/traffic/oncoming: 9 cars need 135 m of the oncoming lane, this route has 110"},
        // One straight piece is the start and the bay: no kerb for parked cars.
        {"no kerb to park at", R"({"index": 5, )" + ok + R"(, "route": [[0, 0], [0, 150]], "traffic": {"parked": 1}})",
         "level-routes.json at /levels/0/traffic/parked: 1 car needs 15 m of kerb, this route has 0"},
        {"too many waiting to pull out", R"({"index": 5, )" + ok + R"(, "route": [[0, 0], [0, 150]], "traffic": {"pullout": 5}})",
         "level-routes.json at /levels/0/traffic/pullout: expected a number of cars from 0 to 4"},
        {"no kerb to pull out from", R"({"index": 5, )" + ok + R"(, "route": [[0, 0], [0, 150]], "traffic": {"pullout": 1}})",
         "level-routes.json at /levels/0/traffic/pullout: 1 car waiting to pull out needs a stretch of kerb of 28 m clear "
         "of bends to itself, this route has 0"},
        // The one stretch of kerb (30 m, from 30 past the start to 10 short of the bend) goes to
        // the car waiting to pull out.
        {"kerb taken by a car waiting to pull out",
         R"({"index": 5, )" + ok + R"(, "route": [[0, 0], [0, 70], [20, 140]], "traffic": {"pullout": 1, "parked": 1}})",
         "level-routes.json at /levels/0/traffic/parked: 1 car needs 15 m of kerb left by the cars waiting to pull out, "
         "this route has 0"},
        // A junction's middle keeps 30 from the start, 24 from a bend and 35 from the bay.
        {"junction past the route's end", R"({"index": 5, )" + ok + R"(, "route": [[0, 0], [0, 150]], "junction": {"road": 2, "at": 50}})",
         "level-routes.json at /levels/0/junction/road: expected a road piece from 1 to 1, counted from the start"},
        {"junction at the start", R"({"index": 5, )" + ok + R"(, "route": [[0, 0], [0, 150]], "junction": {"road": 1, "at": 10}})",
         "level-routes.json at /levels/0/junction/at: expected a distance from 30 to 115 along road 1"},
        {"junction on a short road", R"({"index": 5, )" + ok + R"(, "route": [[0, 0], [0, 50], [30, 80]], "junction": {"road": 1, "at": 30}})",
         "level-routes.json at /levels/0/junction/road: road 1 is 50 long; a junction needs 54"},
        {"junction without its place", R"({"index": 5, )" + ok + R"(, "route": [[0, 0], [0, 150]], "junction": {"at": 50}})",
         "level-routes.json at /levels/0/junction: \"road\" is required"},
        {"misspelt junction key", R"({"index": 5, )" + ok + R"(, "route": [[0, 0], [0, 150]], "junction": {"road": 1, "at": 50, "length": 40}})",
         "level-routes.json at /levels/0/junction/length: unknown key"},
        {"too many crossing cars", R"({"index": 5, )" + ok + R"(, "route": [[0, 0], [0, 150]], "junction": {"road": 1, "at": 50, "cars": 5}})",
         "level-routes.json at /levels/0/junction/cars: expected a number of cars from 0 to 4"},
        {"cross street too long", R"({"index": 5, )" + ok + R"(, "route": [[0, 0], [0, 150]], "junction": {"road": 1, "at": 50, "reach": 80}})",
         "level-routes.json at /levels/0/junction/reach: expected a length from 25 to 60"},
        // The route turns back on itself 60 to the right of its first road.
        {"cross street into the road back", R"({"index": 5, )" + ok + R"(, "route": [[0, 0], [0, 100], [20, 120], [40, 120], [60, 100], [60, 0]], "junction": {"road": 1, "at": 50, "reach": 55}})",
         "level-routes.json at /levels/0/junction/reach: the cross street runs into road 5"},
        {"cross street into water", R"({"index": 5, )" + ok + R"(, "route": [[0, 0], [0, 150]], "water": [[25, 60, 10, 10]], "junction": {"road": 1, "at": 60}})",
         "level-routes.json at /levels/0/junction/reach: the cross street runs into water 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            generateLevels(R"({"levels": [)" + c.level + "]}", "level-routes.json");
            ADD_FAILURE() << "accepted";
        } catch (const DescriptionError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(GeneratedLevels, ARouteBecomesRoadsCheckpointsAndABay) {
    const auto files = generateLevels(
        R"({"levels": [{"index": 5, "objective": "Go", "cleared": "Done", "file": "scenes/x.json",
            "route": [[0, 0], [0, 50], [30, 80], [30, 130]], "reverseParking": true, "bay": [4.5, 5.5]}]})",
        "levels.json");
    ASSERT_EQ(files.size(), 1u);
    const std::string& scene = files.at("scenes/x.json");
    for (const char* part : {"\"name\": \"Road3\"", "\"name\": \"Bend2\"", "\"name\": \"Checkpoint2\"", "\"reverseParking\": true",
                             "\"text\": \"Go\"", "\"text\": \"Done\"", "\"tag\": \"FallDetector\"",
                             "\"type\": \"ResetBike\"", "\"name\": \"ResetPoint4\"", "\"resetParent\"",
                             "\"path\": \"Destination/Pad\"", "\"size\": [4.5, 3, 5.5]"})
        EXPECT_NE(scene.find(part), std::string::npos) << part;
    EXPECT_EQ(scene.find("Checkpoint3"), std::string::npos);
    EXPECT_EQ(scene.find("ResetPoint5"), std::string::npos);
}

// Traffic as the description asks for it: the oncoming cars in the left half of the road
// facing back toward the start, under the Load parent and on the lane route at the given
// speed; the parked cars at the right-hand kerb with no look-ahead; none of it without the field.
TEST(GeneratedLevels, TrafficStandsInItsLanes) {
    const std::string level = R"({"index": 5, "objective": "Go", "cleared": "Done", "file": "scenes/x.json",
        "route": [[0, 0], [0, 100], [40, 130], [40, 220]])";
    const auto scene = nlohmann::json::parse(
        generateLevels(R"({"levels": [)" + level + R"(, "traffic": {"oncoming": 4, "parked": 2, "speed": 5}}]})", "l.json")
            .at("scenes/x.json"));
    const auto objects = scene.at("objects");
    auto named = [&](const std::string& name) {
        for (const auto& o : objects)
            if (o.value("name", "") == name) return o;
        ADD_FAILURE() << "no " << name;
        return nlohmann::json::object();
    };
    // Signed distance to the left of the road's middle and the road's heading there.
    struct Road {
        double x0, z0, x1, z1;
    };
    const Road roads[] = {{0, 0, 0, 100}, {0, 100, 40, 130}, {40, 130, 40, 220}};
    auto where = [&](double x, double z, double& left, double& heading) {
        double best = 1e9;
        for (const Road& r : roads) {
            const double dx = r.x1 - r.x0, dz = r.z1 - r.z0, l = std::hypot(dx, dz);
            const double along = std::clamp(((x - r.x0) * dx + (z - r.z0) * dz) / l, 0.0, l);
            const double px = r.x0 + dx * along / l, pz = r.z0 + dz * along / l;
            if (std::hypot(x - px, z - pz) < best) {
                best = std::hypot(x - px, z - pz);
                left = (-(x - r.x0) * dz + (z - r.z0) * dx) / l;
                heading = std::atan2(dx, dz) * 180 / 3.14159265358979;
            }
        }
    };
    auto turned = [](double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); };

    const auto oncoming = named("OncomingCars").at("children");
    ASSERT_EQ(oncoming.size(), 4u);
    double nearestToStart = 1e9;
    for (const auto& car : oncoming) {
        SCOPED_TRACE(car.at("name").get<std::string>());
        const auto at = car.at("transform").at("position");
        double left = 0, heading = 0;
        where(at[0].get<double>(), at[2].get<double>(), left, heading);
        EXPECT_NEAR(left, 3.4, 0.3);  // the oncoming lane, clear of the middle where the player rides
        EXPECT_LT(turned(car.at("transform").at("rotation")[1].get<double>(), heading + 180), 50);  // facing the player
        nearestToStart = std::min(nearestToStart, std::hypot(at[0].get<double>(), at[2].get<double>()));
        const auto rig = car.at("overrides")[1];
        EXPECT_EQ(rig.at("type"), "AIRig");
        EXPECT_EQ(rig.at("fields").at("route").at("ref"), "OncomingLane");
        EXPECT_EQ(rig.at("fields").at("speed"), 5);
        EXPECT_EQ(rig.at("fields").at("loop"), false);
    }
    EXPECT_GE(nearestToStart, 30);
    // The lane runs from short of the bay to behind the start point.
    const auto lane = named("OncomingLane").at("children");
    EXPECT_NEAR(lane.front().at("transform").at("position")[2].get<double>(), 210, 0.01);
    EXPECT_NEAR(lane.back().at("transform").at("position")[2].get<double>(), -10, 0.01);
    EXPECT_EQ(named("TrafficLoader").at("components")[0].at("fields").at("AICarPerent").at("ref"), "OncomingCars");

    const auto parked = named("ParkedCars").at("children");
    ASSERT_EQ(parked.size(), 2u);
    for (const auto& car : parked) {
        SCOPED_TRACE(car.at("name").get<std::string>());
        const auto at = car.at("transform").at("position");
        double left = 0, heading = 0;
        where(at[0].get<double>(), at[2].get<double>(), left, heading);
        EXPECT_NEAR(left, -3.6, 0.01);  // at the right-hand kerb
        EXPECT_LT(turned(car.at("transform").at("rotation")[1].get<double>(), heading), 1);
        EXPECT_LT(at[2].get<double>(), 130 - 10) << "not on the last piece of road, where the bay is";
        EXPECT_EQ(car.at("overrides")[0].at("type"), "Traffic");
        EXPECT_EQ(car.at("overrides")[0].at("enabled"), false);
    }

    const std::string plain = generateLevels(R"({"levels": [)" + level + "}]}", "l.json").at("scenes/x.json");
    for (const char* part : {"OncomingCars", "OncomingLane", "TrafficLoader", "ParkedCars", "traffic-path-car"})
        EXPECT_EQ(plain.find(part), std::string::npos) << part;
}

// A car waiting to pull out stands at the right-hand kerb at the near end of the longest stretch,
// untagged with its look-ahead held and its GiveWay pointing at its own lamps, on a route that
// pulls out into the player's lane and back in to the kerb on the same stretch; the parked cars
// keep off that stretch.
TEST(GeneratedLevels, ACarWaitingToPullOutHasAStretchOfKerbToItself) {
    const auto scene = nlohmann::json::parse(
        generateLevels(R"({"levels": [{"index": 5, "objective": "Go", "cleared": "Done", "file": "scenes/x.json",
            "route": [[0, 0], [0, 100], [40, 130], [40, 220]], "traffic": {"pullout": 1, "parked": 1}}]})",
                       "l.json")
            .at("scenes/x.json"));
    auto named = [&](const std::string& name) {
        for (const auto& o : scene.at("objects"))
            if (o.value("name", "") == name) return o;
        ADD_FAILURE() << "no " << name;
        return nlohmann::json::object();
    };
    const auto cars = named("PulloutCars").at("children");
    ASSERT_EQ(cars.size(), 1u);
    const auto& car = cars[0];
    // The first road runs up +Z along x = 0: its right-hand kerb is at x = 3.6, its stretch of
    // kerb from 30 past the start to 10 short of the bend.
    const auto at = car.at("transform").at("position");
    EXPECT_NEAR(at[0].get<double>(), 3.6, 0.01);
    EXPECT_NEAR(at[2].get<double>(), 30, 0.01);
    EXPECT_EQ(car.at("transform").at("rotation")[1], 0);
    EXPECT_EQ(car.at("tag"), "Untagged");
    bool held = false, kinematic = false;
    std::string route;
    for (const auto& o : car.at("overrides")) {
        if (o.at("type") == "Traffic") held = o.value("enabled", true) == false;
        if (o.at("type") == "Rigidbody") kinematic = o.at("fields").at("isKinematic") == true;
        if (o.at("type") == "AIRig") route = o.at("fields").at("route").at("ref");
    }
    EXPECT_TRUE(held);
    EXPECT_TRUE(kinematic);
    const auto giveWay = car.at("components")[0];
    EXPECT_EQ(giveWay.at("type"), "GiveWay");
    const auto lamps = giveWay.at("fields").at("indicators");
    ASSERT_EQ(lamps.size(), 2u);
    for (const auto& lamp : lamps) {
        const std::string ref = lamp.at("ref");
        ASSERT_EQ(ref.rfind("PulloutCars/Pullout1/", 0), 0u) << ref;
        const std::string child = ref.substr(std::string("PulloutCars/Pullout1/").size());
        const auto& children = car.at("children");
        EXPECT_TRUE(std::any_of(children.begin(), children.end(), [&](const auto& c) { return c.at("name") == child; }))
            << ref;
    }
    // Out into the lane (1.5 right of the middle) and back to the kerb 28 m on, before the bend.
    const auto lane = named(route).at("children");
    double innermost = 9;
    for (const auto& p : lane) innermost = std::min(innermost, p.at("transform").at("position")[0].get<double>());
    EXPECT_NEAR(innermost, 1.5, 0.01);
    const auto end = lane.back().at("transform").at("position");
    EXPECT_NEAR(end[0].get<double>(), 3.6, 0.01);
    EXPECT_GT(end[2].get<double>(), 30 + 25);
    EXPECT_LT(end[2].get<double>(), 100 - 8);
    const auto parkedCars = named("ParkedCars").at("children");
    for (const auto& parked : parkedCars)
        EXPECT_GT(parked.at("transform").at("position")[2].get<double>(), 100) << "on the waiting car's stretch";
}

// A junction as the description places it: the route's piece cut round the junction's pad, the
// cross street either side of it; a barrier across each approach's own lane, the route's open and
// the cross street's closed at the start, each switched by the signal's two phases with its lamps;
// the crossing cars on their closed lane under a Load, quick to drive on after a red; no parked
// car, no roadside prop in the junction; ground under the cross street's ends.
TEST(GeneratedLevels, AJunctionCrossesTheRouteWithItsSignal) {
    const auto scene = nlohmann::json::parse(
        generateLevels(R"({"levels": [{"index": 5, "objective": "Go", "cleared": "Done", "file": "scenes/x.json",
            "scenery": "town", "route": [[0, 0], [0, 100], [40, 130], [40, 220]],
            "traffic": {"oncoming": 2, "parked": 3}, "junction": {"road": 1, "at": 50, "reach": 40}}]})",
                       "l.json")
            .at("scenes/x.json"));
    const auto objects = scene.at("objects");
    auto named = [&](const nlohmann::json& list, const std::string& name) {
        for (const auto& o : list)
            if (o.value("name", "") == name) return o;
        ADD_FAILURE() << "no " << name;
        return nlohmann::json::object();
    };
    auto position = [](const nlohmann::json& o, int axis) { return o.at("transform").at("position")[axis].get<double>(); };

    // The road: the first piece stops at the pad and goes on beyond it; the cross street runs along x.
    const auto roads = named(objects, "Roads").at("children");
    EXPECT_EQ(position(named(roads, "JunctionPad"), 2), 50);
    const auto first = named(roads, "Road1"), beyond = named(roads, "Road1b");
    EXPECT_NEAR(position(first, 2) + 10 * first.at("transform").at("scale")[2].get<double>(), 44, 0.01);
    EXPECT_NEAR(position(beyond, 2) - 10 * beyond.at("transform").at("scale")[2].get<double>(), 56, 0.01);
    for (const char* cross : {"RoadCross1", "RoadCross2"}) {
        SCOPED_TRACE(cross);
        const auto piece = named(roads, cross);
        EXPECT_EQ(position(piece, 2), 50);
        EXPECT_NEAR(std::fabs(position(piece, 0)), 23, 0.01);  // from 6 to 40 out
        EXPECT_NEAR(std::fabs(piece.at("transform").at("rotation")[1].get<double>()), 90, 0.01);
    }

    // Each barrier closes its own approach's right-hand half, 11 (the route) or 9 (the cross street) short of the middle.
    struct Lane {
        const char* name;
        double x, z;  // the middle of the half it closes
        bool open;
    };
    const auto junction = named(objects, "Junction").at("children");
    for (const Lane& l : {Lane{"Route", 2.45, 39, true}, Lane{"Oncoming", -2.45, 61, true}, Lane{"FromLeft", -9, 47.55, false},
                          Lane{"FromRight", 9, 52.45, false}}) {
        SCOPED_TRACE(l.name);
        const auto b = named(junction, std::string(l.name) + "Barrier");
        EXPECT_EQ(b.at("tag"), "obs");
        EXPECT_EQ(b.at("layer"), "Traffic");
        EXPECT_EQ(b.at("active"), !l.open);
        EXPECT_NEAR(position(b, 0), l.x, 0.01);
        EXPECT_NEAR(position(b, 2), l.z, 0.01);
        EXPECT_EQ(b.at("components")[1].at("fields").at("isTrigger"), true);  // the player rides through it
        const auto lamps = named(junction, std::string(l.name) + "Signal").at("children");
        EXPECT_EQ(named(lamps, "Green").at("active"), l.open);
        EXPECT_EQ(named(lamps, "Red").at("active"), !l.open);
    }
    // The route's phase switches on what is off at the start and off what is on; the cross street's the reverse.
    const auto signal = named(objects, "JunctionSignal").at("components")[0];
    EXPECT_EQ(signal.at("type"), "TrafficController");
    const auto& f = signal.at("fields");
    EXPECT_EQ(f.at("Straight"), f.at("Turn1"));
    EXPECT_EQ(f.at("Turn"), f.at("Straight1"));
    auto listed = [](const nlohmann::json& list, const std::string& ref) {
        for (const auto& r : list)
            if (r.at("ref") == ref) return true;
        return false;
    };
    for (const char* on : {"Junction/RouteSignal/Green", "Junction/OncomingSignal/Green", "Junction/FromLeftBarrier",
                           "Junction/FromRightBarrier", "Junction/FromLeftSignal/Red", "Junction/FromRightSignal/Red"}) {
        EXPECT_TRUE(listed(f.at("Straight"), on)) << on;
        EXPECT_FALSE(listed(f.at("Turn"), on)) << on;
    }
    for (const char* off : {"Junction/RouteBarrier", "Junction/OncomingBarrier", "Junction/RouteSignal/Red",
                            "Junction/FromLeftSignal/Green"})
        EXPECT_TRUE(listed(f.at("Turn"), off)) << off;

    // Crossing cars: kinematic, on the closed cross lane, under their Load, on their way within a 9 s green.
    const auto crossing = named(objects, "CrossingCars").at("children");
    ASSERT_EQ(crossing.size(), 2u);
    for (const auto& car : crossing) {
        SCOPED_TRACE(car.at("name").get<std::string>());
        EXPECT_NEAR(std::fabs(position(car, 2) - 50), 3, 0.01);  // in a lane of the cross street
        EXPECT_GT(std::fabs(position(car, 0)), 11);            // not on the junction's pad
        const auto& o = car.at("overrides");
        EXPECT_EQ(o[0].at("fields").at("isKinematic"), true);
        EXPECT_LT(o[1].at("fields").at("restartWait").get<double>(), 9);
        EXPECT_EQ(o[2].at("fields").at("route").at("ref"), "CrossLane");
        EXPECT_FALSE(o[2].at("fields").contains("loop"));  // the rig's default: round and round
    }
    EXPECT_EQ(named(objects, "CrossingLoader").at("components")[0].at("fields").at("AICarPerent").at("ref"), "CrossingCars");
    // The oncoming cars, stopped at their red, drive on within the green too.
    const auto oncoming = named(objects, "OncomingCars").at("children");
    ASSERT_EQ(oncoming.size(), 2u);
    for (const auto& car : oncoming) {
        bool quick = false;
        for (const auto& o : car.at("overrides"))
            if (o.at("type") == "Traffic" && o.at("fields").value("restartWait", 10.0) < 9) quick = true;
        EXPECT_TRUE(quick) << car.at("name");
    }

    // Nothing stands in the junction: parked cars keep off its mouth, the roadside off the cross street.
    const auto parked = named(objects, "ParkedCars").at("children"), props = named(objects, "Scenery").at("children");
    ASSERT_EQ(parked.size(), 3u);
    ASSERT_FALSE(props.empty());
    for (const auto& car : parked)
        EXPECT_FALSE(position(car, 2) > 50 - 16 && position(car, 2) < 50 + 16 && position(car, 0) < 10) << car.at("name");
    for (const auto& prop : props)
        EXPECT_FALSE(std::fabs(position(prop, 2) - 50) < 6.5 && std::fabs(position(prop, 0)) < 41) << prop.at("name");
    // Ground under all the cross street, with its ends closed.
    const auto ground = named(objects, "Ground");
    const double half = ground.at("components")[0].at("fields").at("size")[0].get<double>() / 2;
    EXPECT_LT(position(ground, 0) - half, -40);
    EXPECT_GT(position(ground, 0) + half, 40);
    EXPECT_NEAR(std::fabs(position(named(junction, "CrossEnd1"), 0)), 39.7, 0.01);
    EXPECT_EQ(named(junction, "CrossEnd2").at("instance"), "prefabs/barrier.json");
}

}  // namespace
}  // namespace pw::levelgen
