/*
 * Scatters props along both sides of a road and returns them as one "Scenery" object.
 * roadsideScenery walks the road pieces and tries spots at regular steps for the theme's rows;
 * prop builds a candidate, which is kept only if its circle clears the road, the keep-out
 * rectangles, the ground's edge and the props kept before it. A single Random started from the
 * seed feeds the choices, so the result depends on the order of draws: adding, removing or moving
 * a draw or a row changes what comes after it.
 */
#include "Scenery.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pw::levelgen {
namespace {

using Json = nlohmann::ordered_json;

// Used only for the clearance test. Row offsets are separate numbers from the road's middle, so a
// larger value here drops the nearest props instead of moving them outward.
constexpr double kRoadHalf = 5.6;  // half the road's width with its kerb

// A small deterministic random source (the generator's output must not depend on the library).
class Random {
public:
    // Multiplying by a large odd constant spreads neighbouring seeds over all 64 bits; seed 0
    // leaves just the first constant.
    explicit Random(int seed) : state_(0x9E3779B97F4A7C15ull ^ (static_cast<uint64_t>(seed) * 0xBF58476D1CE4E5B9ull)) {}
    // An xorshift step; the top 53 bits, as many as a double holds exactly, are divided by 2^53,
    // so the largest result is just below 1.
    double next() {  // [0, 1)
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<double>(state_ >> 11) / 9007199254740992.0;
    }
    double range(double a, double b) { return a + (b - a) * next(); }
    template <class T>
    const T& pick(const std::vector<T>& from) {
        // The list must not be empty, since size() - 1 would wrap round. The min keeps the index
        // in range should the product round up to the size. One draw is spent even on a list of
        // one.
        return from[std::min(from.size() - 1, static_cast<size_t>(next() * static_cast<double>(from.size())))];
    }

private:
    // Must not be zero, because xorshift maps zero to zero. Copying a Random copies its place in
    // the sequence, which roadsideScenery relies on to try out a prop.
    uint64_t state_;
};

// Rounds to two decimals. The comparison also turns negative zero into plain 0: -0.004 rounds to
// -0, which would otherwise be written with its sign.
double tidy(double v) {
    const double r = std::round(v * 100) / 100;
    return r == 0 ? 0 : r;
}
// Whole values become JSON integers, so 2.999 is written as 3 and not 3.0; the 1e9 limit keeps the
// cast well in range.
Json num(double v) {
    const double t = tidy(v);
    if (t == std::floor(t) && std::fabs(t) < 1e9) return static_cast<int64_t>(t);
    return t;
}
Json vec3(double x, double y, double z) {
    return Json::array({num(x), num(y), num(z)});
}
// The ordered JSON type keeps keys as inserted, so the order here is the order in the scene text.
Json part(const std::string& name, Json position, const std::string& shape, Json size, const std::string& colour) {
    return Json{{"name", name},
                {"transform", {{"position", std::move(position)}}},
                {"components",
                 Json::array({Json{{"type", "Renderer"},
                                   {"fields", {{"shape", shape}, {"size", std::move(size)}, {"color", colour}}}}})}};
}
// A part that a vehicle bumps into rather than rides through: walls, a stack of containers.
Json solid(const std::string& name, Json position, Json size, const std::string& colour) {
    // size is copied here, not moved, because the collider below needs the same value; drawn box
    // and collision box thus match.
    Json o = part(name, std::move(position), "Box", size, colour);
    o["components"].push_back(Json{{"type", "BoxCollider"}, {"fields", {{"size", size}}}});
    return o;
}

// What a theme puts beside the road: rows of props at distances from the road's middle.
enum class Prop { Building, Shed, Warehouse, Tree, Pine, Rock, Containers, Lamp };
// props must not be empty, as pick draws from it. Rows are tried in order within a road piece, so
// an earlier row gets the space first.
struct Row {
    double offset, spread, spacing;  // from the road's middle, random extra, along the road
    std::vector<Prop> props;
    double chance = 1;  // that a spot is used
};
struct Theme {
    std::string name;
    std::vector<Row> rows;
    // Needs at least one colour even where no prop of the theme has walls, because prop draws a
    // wall colour for every kind.
    std::vector<std::string> walls;
};

const std::vector<Theme>& themes() {
    static const std::vector<Theme> t = {
        {"town",
         {{6.6, 0, 28, {Prop::Lamp}},
          {15, 4, 15, {Prop::Building}, 0.9},
          {30, 8, 18, {Prop::Building, Prop::Tree}, 0.6}},
         {"#d8c8a8", "#c89878", "#e0d8c8", "#a87858", "#b8b0a0", "#d0a890"}},
        {"harbour",
         {{6.6, 0, 34, {Prop::Lamp}},
          {17, 4, 24, {Prop::Warehouse, Prop::Containers}, 0.85},
          {34, 8, 26, {Prop::Containers, Prop::Shed}, 0.6}},
         {"#607888", "#8898a0", "#506070", "#a0a8b0"}},
        {"industrial",
         {{6.6, 0, 40, {Prop::Lamp}},
          {19, 5, 26, {Prop::Shed, Prop::Warehouse}, 0.9},
          {38, 8, 30, {Prop::Shed, Prop::Containers}, 0.7}},
         {"#8a8f94", "#6f7a80", "#9a8f80", "#5a6a78"}},
        {"forest",
         {{9.5, 6, 7, {Prop::Tree, Prop::Pine}, 0.9},
          {20, 10, 8, {Prop::Pine, Prop::Tree}, 0.9},
          {36, 10, 9, {Prop::Pine}, 0.8}},
         {"#806040"}},
        {"country",
         {{10, 8, 16, {Prop::Tree}, 0.55}, {28, 12, 40, {Prop::Building, Prop::Tree, Prop::Tree}, 0.7}},
         {"#e8e0d0", "#c8a070", "#d0d0c0"}},
        {"mountain",
         {{9, 5, 10, {Prop::Rock, Prop::Pine, Prop::Rock}, 0.7},
          {22, 12, 12, {Prop::Pine, Prop::Rock}, 0.8},
          {40, 12, 16, {Prop::Rock}, 0.8}},
         {"#7a6a5a"}},
    };
    return t;
}

// Projects p onto the line and clamps to the ends: for (3, 4) and a segment from (0, 0) to (10,
// 0), t is 0.3 and the distance 4. A segment of no length counts as the point a.
double distanceToSegment(ScenePoint p, ScenePoint a, ScenePoint b) {
    const double dx = b.x - a.x, dz = b.z - a.z, l2 = dx * dx + dz * dz;
    const double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / l2, 0.0, 1.0) : 0;
    return std::hypot(p.x - (a.x + dx * t), p.z - (a.z + dz * t));
}
// Gives 1e9 for a road of fewer than two points.
double distanceToRoad(ScenePoint p, const std::vector<ScenePoint>& road) {
    double d = 1e9;
    for (size_t i = 0; i + 1 < road.size(); ++i) d = std::min(d, distanceToSegment(p, road[i], road[i + 1]));
    return d;
}
// Turns the offset back by the yaw, then compares with half the sides plus margin. At yaw 90 the
// width runs along z: with width 10, depth 4 and no margin, a point 4 away along z is inside, one
// 4 away along x is not.
bool inside(ScenePoint p, const SceneRect& r, double margin) {
    const double a = -r.yaw * 3.14159265358979323846 / 180, c = std::cos(a), s = std::sin(a);
    const double x = p.x - r.at.x, z = p.z - r.at.z;
    const double lx = x * c + z * s, lz = -x * s + z * c;  // into the rectangle's own axes
    return std::fabs(lx) < r.width / 2 + margin && std::fabs(lz) < r.depth / 2 + margin;
}

// A kept prop as a circle on the ground, which later candidates must stay clear of.
struct Placed {
    ScenePoint at;
    double radius;
};

// One prop's object, facing the road (yaw), built from primitives; radius is its footprint.
Json prop(Prop kind, const std::string& name, ScenePoint at, double yaw, Random& rnd, const Theme& theme,
          double& radius) {
    // Parts are in the prop's own axes, with y = 0 on the ground and the front at -z.
    Json children = Json::array();
    const std::string wall = rnd.pick(theme.walls);
    switch (kind) {
        case Prop::Building: {
            // Separate initializers fix the order of the draws; as arguments of one call, their
            // order would be up to the compiler.
            const double w = rnd.range(7, 12), d = rnd.range(7, 11), h = rnd.range(5, 15);
            children.push_back(solid("Walls", vec3(0, h / 2, 0), vec3(w, h, d), wall));
            children.push_back(part("Roof", vec3(0, h + 0.3, 0), "Box", vec3(w + 0.4, 0.6, d + 0.4), "#5a4038"));
            // A strip every 3 units while it stays below the roof: a height of 10 gives strips at
            // 2, 5 and 8. The lowest height, 5, still gets one.
            for (double y = 2; y + 1 < h; y += 3)
                children.push_back(part("Windows" + std::to_string(static_cast<int>(y)), vec3(0, y, -d / 2 - 0.03),
                                        "Box", vec3(w * 0.8, 1.1, 0.05), "#384858"));
            // Set slightly further out and thicker than the window strips, so it shows in front of
            // the lowest one, which it overlaps.
            children.push_back(part("Door", vec3(0, 1.1, -d / 2 - 0.04), "Box", vec3(1.4, 2.2, 0.06), "#4a3020"));
            // Half the diagonal, so the circle holds the walls at any yaw: 12 by 9 gives 7.5.
            radius = std::hypot(w, d) / 2;
            break;
        }
        case Prop::Shed: {
            const double w = rnd.range(12, 20), d = rnd.range(10, 16), h = rnd.range(6, 9);
            children.push_back(solid("Walls", vec3(0, h / 2, 0), vec3(w, h, d), wall));
            children.push_back(part("Roof", vec3(0, h + 0.25, 0), "Box", vec3(w + 0.6, 0.5, d + 0.6), "#9aa0a4"));
            children.push_back(part("Gate", vec3(0, 2.5, -d / 2 - 0.04), "Box", vec3(w * 0.45, 5, 0.06), "#c0a030"));
            if (rnd.next() < 0.5)
                children.push_back(
                    part("Chimney", vec3(w / 3, h + 4, d / 4), "Cylinder", vec3(1.2, 8, 1.2), "#a05040"));
            radius = std::hypot(w, d) / 2;
            break;
        }
        case Prop::Warehouse: {
            const double w = rnd.range(18, 26), d = rnd.range(9, 12), h = rnd.range(5, 7);
            children.push_back(solid("Walls", vec3(0, h / 2, 0), vec3(w, h, d), wall));
            children.push_back(part("Roof", vec3(0, h + 0.2, 0), "Box", vec3(w + 0.4, 0.4, d + 0.4), "#40484e"));
            // Spaced by w / 3.5: a width of 21 puts the doors at -6, 0 and 6. Even at the smallest
            // width, 18, they are about 5.1 apart and do not touch.
            for (int k = -1; k <= 1; ++k)
                children.push_back(part("Door" + std::to_string(k + 2), vec3(k * w / 3.5, 2, -d / 2 - 0.04), "Box",
                                        vec3(3.5, 4, 0.06), "#d0d0c8"));
            radius = std::hypot(w, d) / 2;
            break;
        }
        case Prop::Tree: {
            const double h = rnd.range(2.2, 3.5), crown = rnd.range(3, 5);
            children.push_back(part("Trunk", vec3(0, h / 2, 0), "Cylinder", vec3(0.45, h, 0.45), "#6a4a2a"));
            static const std::vector<std::string> leaves = {"#3e7a32", "#4a8a3a", "#2f6a2c", "#5a8a30"};
            // The crown reaches slightly below the trunk's top, leaving no gap: trunk 3 and crown
            // 4 give a sphere from 2.8 to 6.4. Like the other parts without a collider, it does
            // not stop a vehicle.
            children.push_back(part("Crown", vec3(0, h + crown * 0.4, 0), "Sphere", vec3(crown, crown * 0.9, crown),
                                    rnd.pick(leaves)));
            radius = crown / 2;
            break;
        }
        case Prop::Pine: {
            const double h = rnd.range(6, 11);
            children.push_back(part("Trunk", vec3(0, h / 2, 0), "Cylinder", vec3(0.4, h, 0.4), "#5a3a22"));
            // Three shrinking, overlapping tiers: at height 10 they are centred at 4.5, 6.5 and
            // 8.5, each 2.8 high, and 3.2, 2.3 and 1.4 wide.
            for (int k = 0; k < 3; ++k) {
                const double r = 3.2 - k * 0.9;
                children.push_back(part("Needles" + std::to_string(k + 1), vec3(0, h * 0.45 + k * h * 0.2, 0), "Sphere",
                                        vec3(r, h * 0.28, r), k == 1 ? "#24502a" : "#2c5e30"));
            }
            radius = 1.6;
            break;
        }
        case Prop::Rock: {
            const double s = rnd.range(1.5, 5);
            static const std::vector<std::string> stone = {"#8a8680", "#7a7670", "#9a948a"};
            // Sunk a little into the ground: size 4 reaches from -0.4 to 2.8.
            children.push_back(
                part("Stone", vec3(0, s * 0.3, 0), "Sphere", vec3(s * 1.3, s * 0.8, s), rnd.pick(stone)));
            radius = s * 0.65;
            break;
        }
        case Prop::Containers: {
            static const std::vector<std::string> paint = {"#b03a2e", "#2e6ab0", "#d0a020",
                                                           "#2e9a5a", "#d06a20", "#707a80"};
            // One to three stacks, each one to three high. The number of draws varies with the
            // result, which is harmless as long as they come from the caller's trial copy.
            const int stacks = 1 + static_cast<int>(rnd.next() * 3);
            for (int k = 0; k < stacks; ++k) {
                const int high = 1 + static_cast<int>(rnd.next() * 3);
                for (int l = 0; l < high; ++l)
                    children.push_back(solid("Box" + std::to_string(k + 1) + std::to_string(l + 1),
                                             vec3((k - (stacks - 1) / 2.0) * 2.6, 1.3 + l * 2.6, 0),
                                             vec3(2.44, 2.59, 6.06), rnd.pick(paint)));
            }
            radius = std::hypot(stacks * 2.6, 6.1) / 2;
            break;
        }
        case Prop::Lamp: {
            children.push_back(part("Post", vec3(0, 3, 0), "Cylinder", vec3(0.16, 6, 0.16), "#6a6e72"));
            children.push_back(part("Arm", vec3(0, 6, -0.8), "Box", vec3(0.12, 0.12, 1.7), "#6a6e72"));
            children.push_back(part("Light", vec3(0, 5.9, -1.5), "Box", vec3(0.35, 0.15, 0.6), "#fff2c0"));
            // Covers the post only; the arm and light are meant to reach out over the road.
            radius = 0.3;
            break;
        }
    }
    return Json{{"name", name},
                {"transform", {{"position", vec3(at.x, 0, at.z)}, {"rotation", vec3(0, yaw, 0)}}},
                {"children", std::move(children)}};
}

}  // namespace

const std::vector<std::string>& sceneryThemes() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Theme& t : themes()) n.push_back(t.name);
        return n;
    }();
    return names;
}

Json roadsideScenery(const std::string& themeName, int seed, const std::vector<ScenePoint>& road,
                     const std::vector<SceneRect>& keepOut, ScenePoint groundMin, ScenePoint groundMax) {
    Json props = Json::array();
    const auto found =
        std::find_if(themes().begin(), themes().end(), [&](const Theme& t) { return t.name == themeName; });
    // An unknown theme or a road without a piece gives an empty group, not an error.
    if (found == themes().end() || road.size() < 2) return Json{{"name", "Scenery"}, {"children", std::move(props)}};
    const Theme& theme = *found;
    Random rnd(seed);
    std::vector<Placed> placed;
    int count = 0;
    for (size_t seg = 0; seg + 1 < road.size(); ++seg) {
        const ScenePoint a = road[seg], b = road[seg + 1];
        const double len = std::hypot(b.x - a.x, b.z - a.z);
        // Avoids dividing by a length near zero. Such a piece gets no props of its own but still
        // counts in distanceToRoad.
        if (len < 1) continue;
        // For a piece running along +z, right is +x; side then picks the left (-1) or right (1) of
        // the road.
        const ScenePoint dir{(b.x - a.x) / len, (b.z - a.z) / len}, right{dir.z, -dir.x};
        for (const Row& row : theme.rows)
            for (double s = row.spacing / 2; s < len; s += row.spacing)
                for (int side : {-1, 1}) {
                    // This draw and those for kind, offset and position come from rnd itself, so
                    // they stay spent even if the prop is dropped.
                    if (rnd.next() > row.chance) continue;
                    const Prop kind = rnd.pick(row.props);
                    const double off = row.offset + rnd.range(0, row.spread);
                    // Shifts the spot by up to a fifth of the spacing either way, so props do not
                    // stand in an even line. It may pass the end of the piece, one reason to test
                    // against the whole road below.
                    const double along = s + rnd.range(-row.spacing, row.spacing) * 0.2;
                    const ScenePoint at{a.x + dir.x * along + right.x * off * side,
                                        a.z + dir.z * along + right.z * off * side};
                    // Facing the road: the front (-z of the prop) toward the road's middle.
                    const double yaw = std::atan2(right.x * side, right.z * side) * 180 / 3.14159265358979323846;
                    Random trial = rnd;  // measure first, keep the draw only when the prop fits
                    double radius = 0;
                    Json o = prop(kind, "", at, yaw, trial, theme, radius);
                    // A 12 by 9 building, radius 7.5, must be 15.6 from the road's middle: at 15
                    // it is dropped, at 16 it passes. Lamps may stand closer, at 6.4.
                    const double clearance = kind == Prop::Lamp ? kRoadHalf + 0.8 : kRoadHalf + 2.5 + radius;
                    const double onRoad = distanceToRoad(at, road);
                    bool fits = onRoad >= clearance - 0.01 && at.x - radius > groundMin.x + 2 &&
                                at.x + radius < groundMax.x - 2 && at.z - radius > groundMin.z + 2 &&
                                at.z + radius < groundMax.z - 2;
                    for (const SceneRect& r : keepOut) fits = fits && !inside(at, r, radius + 3);
                    // Holds props from all earlier pieces too, so those around a bend do not run
                    // into each other.
                    for (const Placed& p : placed)
                        fits = fits && std::hypot(p.at.x - at.x, p.at.z - at.z) > p.radius + radius + 1;
                    if (!fits) continue;
                    // Moves past the draws the kept prop used; otherwise the next spot would reuse
                    // the same numbers.
                    rnd = trial;
                    // Counting only kept props makes the names unique and without gaps. The empty
                    // name given to prop already holds the key's first place.
                    o["name"] = "Prop" + std::to_string(++count);
                    props.push_back(std::move(o));
                    placed.push_back({at, radius});
                }
    }
    return Json{{"name", "Scenery"}, {"children", std::move(props)}};
}

}  // namespace pw::levelgen
