#pragma once
// Roadside scenery for a generated level: buildings, trees, lamps, rocks or stacks of
// containers, picked by the level description's theme and placed along its road from a random
// source seeded with the level's index, so that each level looks its own and the same on every
// run. Walls and stacked containers are solid (static box colliders, well clear of the road:
// a rider who leaves it bumps into them); trees, lamps and rocks are looks only.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace pw::levelgen {

struct ScenePoint {
    double x = 0, z = 0;
};
struct SceneRect {
    ScenePoint at;
    double width = 0, depth = 0, yaw = 0;
};

// The themes a description may name, listed for error messages.
const std::vector<std::string>& sceneryThemes();

// The "Scenery" group: road is the road's middle line from the end of the lead-in to the end
// of the run-out; nothing stands on the road, in keepOut, or off the ground's rectangle.
nlohmann::ordered_json roadsideScenery(const std::string& theme, int seed, const std::vector<ScenePoint>& road,
                                       const std::vector<SceneRect>& keepOut, ScenePoint groundMin,
                                       ScenePoint groundMax);

}  // namespace pw::levelgen
