#include <gtest/gtest.h>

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

}  // namespace
}  // namespace pw::levelgen
