#include "LevelGenerator.h"

#include "Scenery.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "parkway/OutputFile.h"

namespace pw::levelgen {
namespace {

using Json = nlohmann::ordered_json;

constexpr double kPi = 3.14159265358979323846;
constexpr double kPieceLength = 20;  // prefabs/road.json at scale 1
constexpr double kPadScale = 1.2;    // prefabs/road-pad.json is 12 x 12 at scale 1
constexpr double kTrim = 7;          // a piece stops where the pad at its bend begins
constexpr double kLeadIn = 15;       // road behind the start point
constexpr double kRunOut = 12;       // road past the destination
constexpr double kMaxBend = 60;      // sharper bends are not ridden at speed
constexpr double kMargin = 40;       // ground beyond the outermost road point
constexpr double kTurnBack = 10;     // a reverse-parking bay's turning pad stands this far before it
constexpr double kTurnPadScale = 1.6;
// Traffic: the oncoming lane runs down the left half of the road (seen from the start), the
// parked cars stand at the right-hand kerb; the player's autopilot keeps to the middle.
constexpr double kLane = 3.4;            // the oncoming lane's middle from the road's middle
constexpr double kKerbSide = 3.6;        // a parked car's middle from the road's middle
constexpr double kRound = 6;             // the lane's corner points this far either side of a bend
constexpr double kLaneBeforeBay = 10;    // the oncoming lane starts clear of the parking bay
constexpr double kLaneBehindStart = 10;  // ... and ends on the road behind the start point
constexpr double kClearOfStart = 30;     // no car stands closer to the start point than this
constexpr double kCarSpacing = 15;       // between two cars of the same kind, at the least
constexpr double kClearOfBend = 10;      // parked cars keep this far from a bend or the start
constexpr double kCarHeight = -0.1;      // a path car's box then rests on the road's top (0.1)
constexpr int kMaxCars = 12;             // of each kind
constexpr double kLoadDistance = 150;    // Load drives the oncoming cars within this of the player
// Cars ahead of the player in his own lane, slower than he rides, to be passed: they pull over
// to the kerb on the last piece of road, one behind the other, and stand there.
constexpr double kAheadLane = 1.5;    // their lane's middle, right of the road's middle
constexpr double kAheadSpacing = 40;  // between two of them at the start
constexpr double kPullOver = 16;      // the first stands this far past the last bend...
constexpr double kPullOverGap = 9;    // ... each further one this much short of the one before
constexpr double kPullOverRun = 12;   // the road it takes to move from the lane to the kerb
constexpr double kBayRoom = 22;       // the kerb left free before the bay
// Cars waiting at the kerb to pull out, giving way to the player: each has a stretch of kerb to
// itself, waits at its near end, pulls out into his lane once he has gone by and pulls in again
// at the far end.
constexpr double kPulloutRun = 28;  // from where it waits to where it parks again
constexpr int kMaxPullout = 4;

struct P {
    double x = 0, z = 0;
};
P operator+(P a, P b) { return {a.x + b.x, a.z + b.z}; }
P operator-(P a, P b) { return {a.x - b.x, a.z - b.z}; }
P operator*(P a, double s) { return {a.x * s, a.z * s}; }
double length(P a) { return std::sqrt(a.x * a.x + a.z * a.z); }
double dot(P a, P b) { return a.x * b.x + a.z * b.z; }
P unit(P a) { return a * (1 / length(a)); }
P right(P d) { return {d.z, -d.x}; }  // 90 degrees clockwise seen from above
// Heading about +Y in degrees: 0 faces +Z, 90 faces +X.
double yawOf(P d) { return std::atan2(d.x, d.z) * 180 / kPi; }
double wrap(double a) {
    while (a > 180) a -= 360;
    while (a <= -180) a += 360;
    return a;
}

// Numbers as a designer would write them: no more than two decimals, no trailing zeros.
double tidy(double v) {
    const double r = std::round(v * 100) / 100;
    return r == 0 ? 0 : r;  // no "-0"
}
Json num(double v) {
    const double t = tidy(v);
    if (t == std::floor(t) && std::fabs(t) < 1e9) return static_cast<int64_t>(t);
    return t;
}
Json vec3(double x, double y, double z) { return Json::array({num(x), num(y), num(z)}); }
Json ref(const std::string& path) { return Json{{"ref", path}}; }
Json ref(const std::string& path, const std::string& type) { return Json{{"ref", path}, {"type", type}}; }

Json transform(P at, double y, double yaw, std::optional<Json> scale = std::nullopt) {
    Json t{{"position", vec3(at.x, y, at.z)}, {"rotation", vec3(0, yaw, 0)}};
    if (scale) t["scale"] = *scale;
    return t;
}
Json instance(const std::string& prefab, const std::string& name, Json t) {
    return Json{{"instance", prefab}, {"name", name}, {"transform", std::move(t)}};
}
Json renderer(const std::string& shape, Json size, const std::string& color) {
    return Json{{"type", "Renderer"}, {"fields", {{"shape", shape}, {"size", std::move(size)}, {"color", color}}}};
}

// ---- the description

struct Water {
    P at;
    double width = 0, depth = 0;
    double yaw = 0;  // the level's heading turns its water with it
};

// A signalled cross street over one of the route's straights (see "---- a signalled junction").
struct JunctionSpec {
    size_t seg = 0;      // the road piece it crosses, from 0 at the start
    double at = 0;       // its middle, this far along the piece from the piece's first route point
    double reach = 40;   // the cross street's length either side of the route's middle
    int cars = 2;        // crossing cars, shuttling along it both ways
    double speed = 6;    // theirs
};

struct LevelDescription {
    int index = 0;
    std::string file, comment, objective, cleared, release, groundColor = "#4a6a3a";
    std::vector<P> route;
    // Pro mode can load any level, so every level has its fences unless it says otherwise.
    bool reverseParking = false, fences = true, timeTrial = false;
    double clock = 200;
    std::optional<P> bay;  // width and depth of the parking bay; the template's 6 x 7 otherwise
    std::vector<Water> water;
    double heading = 0;            // compass direction of the first road, degrees (0 = +Z)
    std::string scenery;           // roadside theme (Scenery.h); empty: none
    int oncoming = 0, parked = 0;  // traffic: cars in the oncoming lane, cars at the kerb
    int ahead = 0;                 // cars driving the player's way in his lane, to be passed
    int pullout = 0;               // cars at the kerb that pull out once the player has gone by
    double trafficSpeed = 7;       // the oncoming cars' speed (prefabs/traffic-path-car.json)
    double aheadSpeed = 4;         // the cars ahead: slower than the player rides
    std::optional<JunctionSpec> junction;
};

constexpr size_t kMaxText = 2000;
constexpr size_t kMaxRoutePoints = 64;  // the longest shipped route has a dozen
constexpr size_t kMaxWater = 32;

// "#rrggbb" or "#rrggbbaa", as the scene loader takes a colour written as text.
bool isHexColour(const std::string& c) {
    if (c.size() != 7 && c.size() != 9) return false;
    if (c[0] != '#') return false;
    return std::all_of(c.begin() + 1, c.end(), [](char x) { return std::isxdigit(static_cast<unsigned char>(x)); });
}

// A component type name: letters, digits and underscores, not starting with a digit.
bool isTypeName(const std::string& t) {
    return !t.empty() && !std::isdigit(static_cast<unsigned char>(t[0])) &&
           std::all_of(t.begin(), t.end(), [](char x) { return std::isalnum(static_cast<unsigned char>(x)) || x == '_'; });
}

class Reader {
public:
    Reader(const std::string& descriptionName) : name_(descriptionName) {}
    [[noreturn]] void fail(const std::string& where, const std::string& what) const {
        throw DescriptionError(name_ + " at " + where + ": " + what);
    }
    const Json& need(const Json& o, const std::string& key, const std::string& where) const {
        if (!o.contains(key)) fail(where, "\"" + key + "\" is required");
        return o[key];
    }
    // Texts end up on screen in a dialog: a page is plenty (a 20 MB objective made a scene
    // the game refuses).
    std::string text(const Json& v, const std::string& where) const {
        if (!v.is_string()) fail(where, "expected a string");
        if (v.get_ref<const std::string&>().size() > kMaxText)
            fail(where, "expected a text of at most " + std::to_string(kMaxText) + " bytes");
        return v.get<std::string>();
    }
    double number(const Json& v, const std::string& where) const {
        if (!v.is_number()) fail(where, "expected a number");
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > 100000) fail(where, "expected a number within 100000");
        return d;
    }
    bool flag(const Json& v, const std::string& where) const {
        if (!v.is_boolean()) fail(where, "expected true or false");
        return v.get<bool>();
    }
    P point(const Json& v, const std::string& where) const {
        if (!v.is_array() || v.size() != 2) fail(where, "expected a point [x, z]");
        return {number(v[0], where + "/0"), number(v[1], where + "/1")};
    }

private:
    std::string name_;
};

// ---- traffic along the route

P left(P d) { return {-d.z, d.x}; }  // 90 degrees anticlockwise seen from above

struct Spot {
    P at;
    double yaw = 0;
};

// A polyline measured along its length.
struct Line {
    std::vector<P> points;
    double length() const {
        double l = 0;
        for (size_t i = 0; i + 1 < points.size(); ++i) l += pw::levelgen::length(points[i + 1] - points[i]);
        return l;
    }
    // The point at distance s from the first point, facing along the line.
    Spot at(double s) const {
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const P d = points[i + 1] - points[i];
            const double l = pw::levelgen::length(d);
            if (s <= l || i + 2 == points.size()) return {points[i] + d * (std::min(s, l) / l), yawOf(d)};
            s -= l;
        }
        return {points.front(), 0};
    }
};

std::vector<P> directions(const std::vector<P>& route) {
    std::vector<P> dirs;
    for (size_t i = 0; i + 1 < route.size(); ++i) dirs.push_back(unit(route[i + 1] - route[i]));
    return dirs;
}

// The middle of the oncoming lane, in the order its cars drive it: from short of the bay back
// past the start point, rounded at each bend by a point either side of it.
Line oncomingLane(const std::vector<P>& route) {
    const std::vector<P> dirs = directions(route);
    Line lane;
    lane.points.push_back(route.back() - dirs.back() * kLaneBeforeBay + left(dirs.back()) * kLane);
    for (size_t i = route.size() - 2; i >= 1; --i) {
        const P in = dirs[i - 1], out = dirs[i];
        const P mitre = unit(left(in) + left(out));
        lane.points.push_back(route[i] + out * kRound + left(out) * kLane);
        lane.points.push_back(route[i] + mitre * (kLane / std::max(0.5, dot(mitre, left(in)))));
        lane.points.push_back(route[i] - in * kRound + left(in) * kLane);
    }
    lane.points.push_back(route.front() - dirs.front() * kLaneBehindStart + left(dirs.front()) * kLane);
    return lane;
}

// Where the oncoming cars stand when the level starts: spread evenly along the lane, none
// closer to the start point than kClearOfStart. Empty when they do not fit kCarSpacing apart.
std::optional<std::vector<Spot>> oncomingSpots(const std::vector<P>& route, int cars, double& room) {
    const Line lane = oncomingLane(route);
    room = lane.length() - kLaneBehindStart - kClearOfStart;
    std::vector<Spot> spots;
    if (cars == 0) return spots;
    if (room / cars < kCarSpacing) return std::nullopt;
    for (int k = 0; k < cars; ++k) spots.push_back(lane.at(room * (k + 0.5) / cars));
    return spots;
}

constexpr double kClearOfJunction = 16;  // parked cars keep this far from a junction's middle

// The right-hand kerb's stretches that parked cars may use: clear of the start, of every bend,
// of a junction's mouth and signal, and of the last piece of road (the bay and the room to turn for it).
std::vector<Line> kerbStretches(const std::vector<P>& route, const std::optional<JunctionSpec>& junction) {
    const std::vector<P> dirs = directions(route);
    std::vector<Line> stretches;
    auto stretch = [&](size_t seg, P a, P b) {
        if (dot(b - a, dirs[seg]) > 0) stretches.push_back(Line{{a, b}});
    };
    for (size_t seg = 0; seg + 1 < dirs.size(); ++seg) {
        const P a = route[seg] + dirs[seg] * (seg == 0 ? kClearOfStart : kClearOfBend) + right(dirs[seg]) * kKerbSide;
        const P b = route[seg + 1] - dirs[seg] * kClearOfBend + right(dirs[seg]) * kKerbSide;
        if (junction && junction->seg == seg) {
            const P mouth = route[seg] + dirs[seg] * junction->at + right(dirs[seg]) * kKerbSide;
            stretch(seg, a, mouth - dirs[seg] * kClearOfJunction);
            stretch(seg, mouth + dirs[seg] * kClearOfJunction, b);
        } else {
            stretch(seg, a, b);
        }
    }
    return stretches;
}

// The kerb stretches the pull-out cars have to themselves: the longest that hold kPulloutRun,
// in the order of the route. Empty when there are too few.
std::optional<std::vector<size_t>> pulloutStretches(const std::vector<P>& route, int cars, int& fit,
                                                    const std::optional<JunctionSpec>& junction) {
    const std::vector<Line> stretches = kerbStretches(route, junction);
    std::vector<size_t> order;
    for (size_t i = 0; i < stretches.size(); ++i)
        if (stretches[i].length() >= kPulloutRun) order.push_back(i);
    fit = static_cast<int>(order.size());
    if (cars > fit) return std::nullopt;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return stretches[a].length() > stretches[b].length(); });
    order.resize(static_cast<size_t>(cars));
    std::sort(order.begin(), order.end());
    return order;
}

// Parked cars spread evenly along the kerb stretches that no pull-out car has taken. Empty when
// they do not fit kCarSpacing apart.
std::optional<std::vector<Spot>> parkedSpots(const std::vector<P>& route, int cars, double& room,
                                             const std::vector<size_t>& taken,
                                             const std::optional<JunctionSpec>& junction) {
    std::vector<Line> stretches;
    const std::vector<Line> all = kerbStretches(route, junction);
    for (size_t i = 0; i < all.size(); ++i)
        if (std::find(taken.begin(), taken.end(), i) == taken.end()) stretches.push_back(all[i]);
    room = 0;
    for (const Line& l : stretches) room += l.length();
    std::vector<Spot> spots;
    if (cars == 0) return spots;
    if (room / cars < kCarSpacing) return std::nullopt;
    for (int k = 0; k < cars; ++k) {
        double s = room * (k + 0.5) / cars;
        for (const Line& l : stretches) {
            if (s <= l.length()) {
                spots.push_back(l.at(s));
                break;
            }
            s -= l.length();
        }
    }
    return spots;
}

// A pull-out car's route along its kerb stretch: out into the player's lane, along it and back
// in to the kerb kPulloutRun on. The car waits at the stretch's near end, facing along it.
Line pulloutLane(const Line& kerb) {
    const P at = kerb.points.front(), d = unit(kerb.points.back() - at), in = left(d);
    const double lane = kKerbSide - kAheadLane;
    return Line{{at + d * 5 + in * (lane / 3), at + d * 11 + in * lane, at + d * (kPulloutRun - 11) + in * lane,
                 at + d * (kPulloutRun - 4) + in * (lane / 7), at + d * (kPulloutRun + 1)}};
}

// The lane of car k of n driving ahead of the player: from the start along the right half of the
// road, rounded at each bend, then onto the last piece of road and over to the kerb where it
// stands, the front car (k = n - 1) furthest on. Empty when the last piece is too short for them.
std::optional<Line> aheadLane(const std::vector<P>& route, int k, int n) {
    const std::vector<P> dirs = directions(route);
    Line lane;
    lane.points.push_back(route.front() + right(dirs.front()) * kAheadLane);
    for (size_t i = 1; i + 1 < route.size(); ++i) {
        const P in = dirs[i - 1], out = dirs[i];
        const P mitre = unit(right(in) + right(out));
        lane.points.push_back(route[i] - in * kRound + right(in) * kAheadLane);
        lane.points.push_back(route[i] + mitre * (kAheadLane / std::max(0.5, dot(mitre, right(in)))));
        lane.points.push_back(route[i] + out * kRound + right(out) * kAheadLane);
    }
    const P bend = route[route.size() - 2], last = dirs.back();
    const double stop = kPullOver + kPullOverGap * k;
    const double longest = kPullOver + kPullOverGap * (n - 1);
    if (route.size() < 3 || longest + kBayRoom > pw::levelgen::length(route.back() - bend)) return std::nullopt;
    // Over to the kerb, then a few metres along it: it pulls up straight, not nose out.
    lane.points.push_back(bend + last * (stop - kPullOverRun) + right(last) * kAheadLane);
    lane.points.push_back(bend + last * (stop - 3) + right(last) * kKerbSide);
    lane.points.push_back(bend + last * (stop + 2) + right(last) * kKerbSide);
    return lane;
}

// Where the cars ahead stand when the level starts: kClearOfStart ahead of the start point and
// kAheadSpacing apart, all before the last bend. Empty when they do not fit.
std::optional<std::vector<Spot>> aheadSpots(const std::vector<P>& route, int cars, double& room) {
    std::vector<Spot> spots;
    room = 0;
    if (cars == 0) return spots;
    const std::optional<Line> lane = aheadLane(route, 0, cars);
    if (!lane) return std::nullopt;
    // Up to the last bend: the lane's points but its last two.
    Line before{{lane->points.begin(), lane->points.end() - 2}};
    room = before.length() - kClearOfStart;
    if (room < kAheadSpacing * (cars - 1) + kCarSpacing) return std::nullopt;
    for (int k = 0; k < cars; ++k) spots.push_back(before.at(kClearOfStart + kAheadSpacing * k));
    return spots;
}

int carCount(const Json& v, const std::string& where, const Reader& r) {
    if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > kMaxCars)
        r.fail(where, "expected a number of cars from 0 to " + std::to_string(kMaxCars));
    return v.get<int>();
}

// "traffic": {"oncoming": N, "parked": M, "ahead": A, "pullout": W, "speed": S, "aheadSpeed": V}
void readTraffic(const Json& t, const std::string& where, const Reader& r, LevelDescription& s) {
    if (!t.is_object()) r.fail(where, "expected {\"oncoming\": N, \"parked\": M}");
    for (const auto& [key, value] : t.items())
        if (key != "oncoming" && key != "parked" && key != "ahead" && key != "pullout" && key != "speed" &&
            key != "aheadSpeed" && key != "//")
            r.fail(where + "/" + key, "unknown key");
    if (t.contains("oncoming")) s.oncoming = carCount(t["oncoming"], where + "/oncoming", r);
    if (t.contains("parked")) s.parked = carCount(t["parked"], where + "/parked", r);
    if (t.contains("ahead")) {
        s.ahead = carCount(t["ahead"], where + "/ahead", r);
        if (s.ahead > 4) r.fail(where + "/ahead", "expected a number of cars from 0 to 4");
    }
    if (t.contains("pullout")) {
        s.pullout = carCount(t["pullout"], where + "/pullout", r);
        if (s.pullout > kMaxPullout)
            r.fail(where + "/pullout", "expected a number of cars from 0 to " + std::to_string(kMaxPullout));
    }
    if (t.contains("aheadSpeed")) {
        s.aheadSpeed = r.number(t["aheadSpeed"], where + "/aheadSpeed");
        // Slower than the player rides (8), or there is nothing to pass.
        if (s.aheadSpeed < 2 || s.aheadSpeed > 6) r.fail(where + "/aheadSpeed", "expected a speed from 2 to 6");
    }
    if (t.contains("speed")) {
        s.trafficSpeed = r.number(t["speed"], where + "/speed");
        // From a crawl to a little over the autopilot's cruise (8): cars the player meets, not a blur.
        if (s.trafficSpeed < 2 || s.trafficSpeed > 10) r.fail(where + "/speed", "expected a speed from 2 to 10");
    }
}

// ---- a signalled junction: a cross street over one of the route's straights
//
// The cross street meets the route at right angles on a pad of its own; a two-phase signal
// (TrafficController) opens the route and the cross street in turn, each approach with its
// lamps and a red barrier across its own lane only (a trigger tagged "obs" that cars stop at
// and the player rides through). Crossing cars shuttle along the cross street both ways.

constexpr double kJunctionPad = 6;         // half the 12 x 12 pad where the two roads meet
constexpr double kRouteStop = 11;          // the route's barriers from the junction's middle
constexpr double kCrossStop = 9;           // the cross street's barriers from its middle
constexpr double kBarrierFrom = 0.1;       // a barrier spans its half of the road from here...
constexpr double kBarrierTo = 4.8;         // ... to here, from the road's middle
constexpr double kSignalSide = 6.3;        // a signal post from its road's middle, off the kerb
constexpr double kCrossLane = 3;           // a crossing car's lane from the cross street's middle
constexpr double kTurnRound = 10;          // a crossing car turns round in its street's last 10
constexpr double kJunctionFromBend = 24;   // the junction's middle from a bend, at the least
constexpr double kJunctionFromStart = 30;  // ... from the start point
constexpr double kJunctionFromBay = 35;    // ... from the bay
constexpr double kRoadsApart = 14;         // between the middles of roads that must not meet
constexpr double kCrossRestart = 3;        // a car stopped at red drives on this soon after green (9 s)

// The junction's middle and its two directions: along the route, and across it to the right.
struct Crossing {
    P centre, along, across;
};
Crossing crossing(const std::vector<P>& route, const JunctionSpec& j) {
    const P d = unit(route[j.seg + 1] - route[j.seg]);
    return {route[j.seg] + d * j.at, d, right(d)};
}

// The crossing cars' closed lane: toward the route's right in the lane nearer the start, round
// short of the street's end, back in the other lane and round again at the other end.
Line crossLane(const Crossing& x, double reach) {
    const double e = reach - kTurnRound;
    auto p = [&](double across, double along) { return x.centre + x.across * across + x.along * along; };
    const double l = kCrossLane;
    return Line{{p(-e, -l), p(e, -l), p(e + 4.5, 1 - l), p(e + 6, 0), p(e + 4.5, l - 1), p(e, l), p(-e, l),
                 p(-e - 4.5, l - 1), p(-e - 6, 0), p(-e - 4.5, 1 - l)}};
}
double loopLength(const Line& l) {
    return l.length() + length(l.points.front() - l.points.back());
}

// Where crossing car k of n stands at the start: spread round the loop, the first just after
// its start, none on the junction's pad.
Spot crossSpot(const Crossing& x, double reach, int k, int n) {
    Line loop = crossLane(x, reach);
    const double total = loopLength(loop);
    loop.points.push_back(loop.points.front());
    double s = 6 + total * k / n;
    Spot at = loop.at(s);
    if (std::fabs(dot(at.at - x.centre, x.across)) < kCrossStop + 3) at = loop.at(s + 2 * (kCrossStop + 3));
    return at;
}

double toSegment(P p, P a, P b) {
    const P d = b - a;
    const double l2 = dot(d, d);
    const double t = l2 > 0 ? std::clamp(dot(p - a, d) / l2, 0.0, 1.0) : 0;
    return length(p - (a + d * t));
}
double segmentsApart(P a, P b, P c, P d) {
    auto side = [](P u, P v) { return u.x * v.z - u.z * v.x; };
    const double d1 = side(b - a, c - a), d2 = side(b - a, d - a), d3 = side(d - c, a - c), d4 = side(d - c, b - c);
    if (d1 * d2 < 0 && d3 * d4 < 0) return 0;
    return std::min({toSegment(a, c, d), toSegment(b, c, d), toSegment(c, a, b), toSegment(d, a, b)});
}

// "junction": {"road": N, "at": D, "reach": R, "cars": C, "speed": S}
void readJunction(const Json& v, const std::string& where, const Reader& r, LevelDescription& s) {
    if (!v.is_object()) r.fail(where, "expected {\"road\": N, \"at\": D}");
    for (const auto& [key, value] : v.items())
        if (key != "road" && key != "at" && key != "reach" && key != "cars" && key != "speed" && key != "//")
            r.fail(where + "/" + key, "unknown key");
    JunctionSpec j;
    const size_t pieces = s.route.size() - 1;
    const Json& road = r.need(v, "road", where);
    if (!road.is_number_integer() || road.get<int64_t>() < 1 || road.get<int64_t>() > static_cast<int64_t>(pieces))
        r.fail(where + "/road", "expected a road piece from 1 to " + std::to_string(pieces) + ", counted from the start");
    j.seg = static_cast<size_t>(road.get<int64_t>() - 1);
    j.at = r.number(r.need(v, "at", where), where + "/at");
    const double len = length(s.route[j.seg + 1] - s.route[j.seg]);
    const double from = j.seg == 0 ? kJunctionFromStart : kJunctionFromBend;
    const double to = len - (j.seg + 1 == pieces ? kJunctionFromBay : kJunctionFromBend);
    const std::string n = std::to_string(j.seg + 1);
    if (to < from)
        r.fail(where + "/road", "road " + n + " is " + std::to_string(static_cast<int>(len)) +
                                    " long; a junction needs " + std::to_string(static_cast<int>(std::ceil(from + len - to))));
    if (j.at < from || j.at > to)
        r.fail(where + "/at", "expected a distance from " + std::to_string(static_cast<int>(std::ceil(from))) + " to " +
                                  std::to_string(static_cast<int>(to)) + " along road " + n);
    if (v.contains("reach")) {
        j.reach = r.number(v["reach"], where + "/reach");
        if (j.reach < 25 || j.reach > 60) r.fail(where + "/reach", "expected a length from 25 to 60");
    }
    if (v.contains("cars")) {
        const Json& c = v["cars"];
        if (!c.is_number_integer() || c.get<int64_t>() < 0 || c.get<int64_t>() > 4)
            r.fail(where + "/cars", "expected a number of cars from 0 to 4");
        j.cars = c.get<int>();
    }
    if (v.contains("speed")) {
        j.speed = r.number(v["speed"], where + "/speed");
        if (j.speed < 2 || j.speed > 8) r.fail(where + "/speed", "expected a speed from 2 to 8");
    }
    // The cross street meets no other road and no water.
    const Crossing x = crossing(s.route, j);
    const P end1 = x.centre - x.across * j.reach, end2 = x.centre + x.across * j.reach;
    std::vector<P> line = s.route;
    line.front() = line.front() - unit(s.route[1] - s.route[0]) * kLeadIn;
    line.back() = line.back() + unit(s.route[pieces] - s.route[pieces - 1]) * kRunOut;
    for (size_t seg = 0; seg < pieces; ++seg)
        if (seg != j.seg && segmentsApart(end1, end2, line[seg], line[seg + 1]) < kRoadsApart)
            r.fail(where + "/reach", "the cross street runs into road " + std::to_string(seg + 1));
    for (size_t i = 0; i < s.water.size(); ++i) {
        const Water& w = s.water[i];
        const double a = w.yaw * kPi / 180, c = std::cos(a), sn = std::sin(a);
        for (double t = -j.reach; t <= j.reach; t += 1)
            for (double off : {-6.0, 0.0, 6.0}) {
                const P q = x.centre + x.across * t + x.along * off - w.at;
                const double lx = q.x * c - q.z * sn, lz = q.x * sn + q.z * c;
                if (std::fabs(lx) < w.width / 2 + 1 && std::fabs(lz) < w.depth / 2 + 1)
                    r.fail(where + "/reach", "the cross street runs into water " + std::to_string(i + 1));
            }
    }
    if (j.cars > 0 && loopLength(crossLane(x, j.reach)) / j.cars < kCarSpacing)
        r.fail(where + "/cars", "too many crossing cars for the street's length");
    s.junction = j;
}

// ---- the level's look: its heading and its roadside

// "heading" turns the whole level about its start point, so that levels do not all set off the
// same way under the same light; "scenery" names the roadside theme (Scenery.h).
void readLook(const Json& j, const std::string& where, const Reader& r, LevelDescription& s) {
    if (j.contains("scenery")) {
        s.scenery = r.text(j["scenery"], where + "/scenery");
        const auto& names = sceneryThemes();
        if (std::find(names.begin(), names.end(), s.scenery) == names.end()) {
            std::string list;
            for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
            r.fail(where + "/scenery", "expected one of " + list);
        }
    }
    if (!j.contains("heading")) return;
    s.heading = r.number(j["heading"], where + "/heading");
    if (s.heading < -180 || s.heading > 360) r.fail(where + "/heading", "expected degrees from -180 to 360");
    const double a = s.heading * kPi / 180, c = std::cos(a), sn = std::sin(a);
    const P origin = s.route.front();
    // Clockwise seen from above, as a heading turns: +Z toward +X.
    auto turn = [&](P p) {
        const P d = p - origin;
        return origin + P{d.x * c + d.z * sn, -d.x * sn + d.z * c};
    };
    for (P& p : s.route) p = turn(p);
    for (Water& w : s.water) {
        w.at = turn(w.at);
        w.yaw = s.heading;
    }
}

LevelDescription readLevel(const Json& j, const std::string& where, const Reader& r) {
    if (!j.is_object()) r.fail(where, "expected a level object");
    static const std::vector<std::string> known = {"//",    "index",  "file",     "objective",      "cleared",
                                                   "route", "fences", "timeTrial", "reverseParking", "water",
                                                   "clock", "release", "groundColor", "bay", "traffic",
                                                   "heading", "scenery", "junction"};
    for (const auto& [key, value] : j.items())
        if (std::find(known.begin(), known.end(), key) == known.end()) r.fail(where + "/" + key, "unknown key");
    LevelDescription s;
    const Json& index = r.need(j, "index", where);
    // Read as 64 bits: 2^32 + 9 is not 9.
    if (!index.is_number_integer() || index.get<int64_t>() < 1 || index.get<int64_t>() > 99)
        r.fail(where + "/index", "expected a build index from 1 to 99");
    s.index = index.get<int>();
    s.file = r.text(r.need(j, "file", where), where + "/file");
    if (s.file.rfind("scenes/", 0) != 0 || s.file.find("..") != std::string::npos || s.file.find('\\') != std::string::npos)
        r.fail(where + "/file", "expected a file under scenes/");
    if (j.contains("//")) s.comment = r.text(j["//"], where + "//");
    s.objective = r.text(r.need(j, "objective", where), where + "/objective");
    s.cleared = r.text(r.need(j, "cleared", where), where + "/cleared");
    const Json& route = r.need(j, "route", where);
    if (!route.is_array() || route.size() < 2) r.fail(where + "/route", "expected at least two points");
    if (route.size() > kMaxRoutePoints)
        r.fail(where + "/route", "expected at most " + std::to_string(kMaxRoutePoints) + " points");
    for (size_t i = 0; i < route.size(); ++i) s.route.push_back(r.point(route[i], where + "/route/" + std::to_string(i)));
    for (size_t i = 0; i + 1 < s.route.size(); ++i) {
        const std::string at = where + "/route/" + std::to_string(i + 1);
        if (length(s.route[i + 1] - s.route[i]) < 2 * kTrim + 6) r.fail(at, "too close to the point before it");
        if (i + 2 < s.route.size()) {
            const double bend = wrap(yawOf(s.route[i + 2] - s.route[i + 1]) - yawOf(s.route[i + 1] - s.route[i]));
            if (std::fabs(bend) > kMaxBend) r.fail(at, "a bend sharper than 60 degrees");
        }
    }
    if (j.contains("fences")) s.fences = r.flag(j["fences"], where + "/fences");
    if (j.contains("timeTrial")) s.timeTrial = r.flag(j["timeTrial"], where + "/timeTrial");
    if (j.contains("reverseParking")) s.reverseParking = r.flag(j["reverseParking"], where + "/reverseParking");
    if (j.contains("clock")) s.clock = r.number(j["clock"], where + "/clock");
    if (j.contains("bay")) {
        s.bay = r.point(j["bay"], where + "/bay");
        // Narrower than a bike's wheelbase cannot be parked in; wider than the road is no bay.
        if (s.bay->x < 3 || s.bay->x > 10 || s.bay->z < 3 || s.bay->z > 12)
            r.fail(where + "/bay", "expected a bay from 3 x 3 to 10 x 12");
    }
    if (j.contains("release")) {
        s.release = r.text(j["release"], where + "/release");
        if (!isTypeName(s.release)) r.fail(where + "/release", "expected the name of an unlock marker component");
    }
    if (j.contains("groundColor")) {
        s.groundColor = r.text(j["groundColor"], where + "/groundColor");
        if (!isHexColour(s.groundColor)) r.fail(where + "/groundColor", "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
    }
    if (j.contains("water")) {
        const Json& w = j["water"];
        if (!w.is_array()) r.fail(where + "/water", "expected a list of [x, z, width, depth]");
        if (w.size() > kMaxWater) r.fail(where + "/water", "expected at most " + std::to_string(kMaxWater) + " pools");
        for (size_t i = 0; i < w.size(); ++i) {
            const std::string at = where + "/water/" + std::to_string(i);
            if (!w[i].is_array() || w[i].size() != 4) r.fail(at, "expected [x, z, width, depth]");
            s.water.push_back({{r.number(w[i][0], at), r.number(w[i][1], at)}, r.number(w[i][2], at), r.number(w[i][3], at)});
        }
    }
    readLook(j, where, r, s);
    if (j.contains("junction")) readJunction(j["junction"], where + "/junction", r, s);
    if (j.contains("traffic")) {
        readTraffic(j["traffic"], where + "/traffic", r, s);
        double room = 0;
        auto need = [&](int cars, const char* of) {
            return std::to_string(cars) + (cars == 1 ? " car needs " : " cars need ") +
                   std::to_string(static_cast<int>(cars * kCarSpacing)) + " m of " + of + ", this route has " +
                   std::to_string(static_cast<int>(std::max(0.0, room)));
        };
        if (!oncomingSpots(s.route, s.oncoming, room))
            r.fail(where + "/traffic/oncoming", need(s.oncoming, "the oncoming lane"));
        int fit = 0;
        const std::optional<std::vector<size_t>> taken = pulloutStretches(s.route, s.pullout, fit, s.junction);
        if (!taken)
            r.fail(where + "/traffic/pullout",
                   std::to_string(s.pullout) + (s.pullout == 1 ? " car waiting to pull out needs " : " cars waiting to pull out need ") +
                       (s.pullout == 1 ? "a stretch" : "stretches") + " of kerb of " +
                       std::to_string(static_cast<int>(kPulloutRun)) + " m clear of bends to " +
                       (s.pullout == 1 ? "itself" : "themselves") + ", this route has " + std::to_string(fit));
        if (!parkedSpots(s.route, s.parked, room, *taken, s.junction))
            r.fail(where + "/traffic/parked",
                   need(s.parked, s.pullout ? "kerb left by the cars waiting to pull out" : "kerb"));
        if (!aheadSpots(s.route, s.ahead, room))
            r.fail(where + "/traffic/ahead",
                   std::to_string(s.ahead) + " cars ahead need " +
                       std::to_string(static_cast<int>(kClearOfStart + kAheadSpacing * (s.ahead - 1) + kCarSpacing)) +
                       " m of road before the last bend and " +
                       std::to_string(static_cast<int>(kPullOver + kPullOverGap * (s.ahead - 1) + kBayRoom)) +
                       " m after it");
    }
    return s;
}

// ---- building a scene

struct Area {
    P min, max;
};

class LevelBuilder {
public:
    explicit LevelBuilder(const LevelDescription& s) : s_(s) {
        for (size_t i = 0; i + 1 < s.route.size(); ++i) dirs_.push_back(unit(s.route[i + 1] - s.route[i]));
    }

    Json build() {
        Json objects = Json::array();
        objects.push_back(Json{{"instance", "prefabs/ad-manager.json"}});
        objects.push_back(camera());
        ground(objects);
        objects.push_back(Json{{"name", "NormalSpeed"}, {"components", Json::array({Json{{"type", "TestScript"}}})}});
        objects.push_back(Json{{"name", "StartPoint"}, {"transform", transform(s_.route.front(), 0.3, yaw(0))}});
        objects.push_back(roads());
        resetPoints(objects);
        objects.push_back(barriers());
        objects.push_back(fences());
        route(objects);
        decorations(objects);
        scenery(objects, s_.scenery, s_.index, s_.route, s_.water, sceneryBounds());
        destination(objects);
        for (size_t i = 0; i < s_.water.size(); ++i) objects.push_back(water(i));
        traffic(objects);
        junction(objects);
        if (s_.timeTrial) timeTrial(objects);
        ui(objects);
        objects.push_back(levelTemplate());
        Json scene;
        scene["//"] = s_.comment.empty() ? "Career level " + std::to_string(s_.index) + "." : s_.comment;
        scene["objects"] = std::move(objects);
        return scene;
    }

private:
    size_t segments() const { return dirs_.size(); }
    double yaw(size_t seg) const { return yawOf(dirs_[seg]); }
    // The heading of the pad at bend point i (1 .. n-2): halfway between its two roads.
    double bendYaw(size_t i) const { return yaw(i - 1) + wrap(yaw(i) - yaw(i - 1)) / 2; }
    // Where the road piece of a segment starts and ends.
    P pieceStart(size_t seg) const { return s_.route[seg] + dirs_[seg] * (seg == 0 ? -kLeadIn : kTrim); }
    P pieceEnd(size_t seg) const {
        return s_.route[seg + 1] + dirs_[seg] * (seg + 1 == segments() ? kRunOut : -kTrim);
    }

    Json camera() const {
        const P at = s_.route.front() - dirs_[0] * 12;
        return Json{{"name", "Main Camera"},
                    {"tag", "MainCamera"},
                    {"transform", {{"position", vec3(at.x, 6, at.z)}, {"rotation", vec3(20, yaw(0), 0)}}},
                    {"components",
                     Json::array({Json{{"type", "AudioListener"}},
                                  Json{{"type", "CameraShake"}, {"fields", {{"scoreDeduction", ref("ScoreDeduction")}}}}})}};
    }

    // The ground's rectangle: the route, its lead-in and run-out and the water, with a margin.
    Area groundArea() const {
        double minX = 1e9, maxX = -1e9, minZ = 1e9, maxZ = -1e9;
        auto grow = [&](P p) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minZ = std::min(minZ, p.z);
            maxZ = std::max(maxZ, p.z);
        };
        for (P p : s_.route) grow(p);
        grow(pieceStart(0));
        grow(pieceEnd(segments() - 1));
        if (s_.junction) {
            const Crossing x = crossing(s_.route, *s_.junction);
            grow(x.centre - x.across * (s_.junction->reach + 1));
            grow(x.centre + x.across * (s_.junction->reach + 1));
        }
        for (const Water& w : s_.water) {
            // Turned water still lies inside its circle.
            const double turned = std::hypot(w.width, w.depth) / 2;
            const P reach = w.yaw == 0 ? P{w.width / 2, w.depth / 2} : P{turned, turned};
            grow(w.at - reach);
            grow(w.at + reach);
        }
        const P centre{std::round((minX + maxX) / 2), std::round((minZ + maxZ) / 2)};
        const double w = std::ceil(maxX - minX + 2 * kMargin), d = std::ceil(maxZ - minZ + 2 * kMargin);
        return {centre - P{w / 2, d / 2}, centre + P{w / 2, d / 2}};
    }
    Area sceneryBounds() const { return groundArea(); }

    void ground(Json& objects) const {
        const Area a = groundArea();
        const P centre = (a.min + a.max) * 0.5;
        const double w = a.max.x - a.min.x, d = a.max.z - a.min.z;
        objects.push_back(
            Json{{"name", "Ground"},
                 {"transform", {{"position", vec3(centre.x, 0, centre.z)}}},
                 {"components", Json::array({renderer("Plane", vec3(w, 1, d), s_.groundColor),
                                             Json{{"type", "BoxCollider"},
                                                  {"fields", {{"center", vec3(0, -0.5, 0)}, {"size", vec3(w, 1, d)}}}}})}});
        // Whatever leaves the ground falls into this and is put back on the road.
        objects.push_back(Json{{"name", "FallDetector"},
                               {"tag", "FallDetector"},
                               {"transform", {{"position", vec3(centre.x, -30, centre.z)}}},
                               {"components", Json::array({Json{{"type", "BoxCollider"},
                                                                {"fields", {{"isTrigger", true},
                                                                            {"size", vec3(w * 3, 10, d * 3)}}}},
                                                           Json{{"type", "ResetBike"},
                                                                {"fields", {{"CarReset", ref("CarReset", "carReset")}}}}})}});
    }

    // Where a crashed or fallen vehicle is put back: the start, a point before every bend,
    // and one before the bay, each facing along the road.
    void resetPoints(Json& objects) const {
        Json points = Json::array();
        auto add = [&](P at, double yawDeg) {
            points.push_back(Json{{"name", "ResetPoint" + std::to_string(points.size() + 1)},
                                  {"transform", transform(at, 0.3, yawDeg)}});
        };
        add(s_.route.front(), yaw(0));
        for (size_t i = 1; i < s_.route.size(); ++i) {
            const double back = std::min(14.0, length(s_.route[i] - s_.route[i - 1]) / 2);
            add(s_.route[i] - dirs_[i - 1] * back, yaw(i - 1));
        }
        objects.push_back(Json{{"name", "ResetPoints"}, {"children", std::move(points)}});
        objects.push_back(Json{{"name", "CarReset"},
                               {"components", Json::array({Json{{"type", "carReset"},
                                                                {"fields", {{"resetParent", ref("ResetPoints")}}}}})}});
    }

    // The straight road pieces: one a route segment, two where a junction's pad cuts it, and the
    // cross street's either side of the pad. id names the piece ("Road" + id) and its fences.
    struct Piece {
        std::string id;
        P a, b, dir;
        double yaw;
    };
    std::vector<Piece> pieces() const {
        std::vector<Piece> out;
        for (size_t seg = 0; seg < segments(); ++seg) {
            const std::string id = std::to_string(seg + 1);
            const P a = pieceStart(seg), b = pieceEnd(seg);
            if (s_.junction && s_.junction->seg == seg) {
                const Crossing x = crossing(s_.route, *s_.junction);
                out.push_back({id, a, x.centre - x.along * kJunctionPad, dirs_[seg], yaw(seg)});
                out.push_back({id + "b", x.centre + x.along * kJunctionPad, b, dirs_[seg], yaw(seg)});
            } else {
                out.push_back({id, a, b, dirs_[seg], yaw(seg)});
            }
        }
        if (s_.junction) {
            const Crossing x = crossing(s_.route, *s_.junction);
            const double reach = s_.junction->reach;
            out.push_back({"Cross1", x.centre - x.across * kJunctionPad, x.centre - x.across * reach, x.across * -1,
                           yawOf(x.across * -1)});
            out.push_back({"Cross2", x.centre + x.across * kJunctionPad, x.centre + x.across * reach, x.across,
                           yawOf(x.across)});
        }
        return out;
    }

    Json roads() const {
        Json children = Json::array();
        for (const Piece& p : pieces())
            children.push_back(instance("prefabs/road.json", "Road" + p.id,
                                        transform((p.a + p.b) * 0.5, 0, p.yaw, vec3(1, 1, length(p.b - p.a) / kPieceLength))));
        if (s_.junction) {
            const Crossing x = crossing(s_.route, *s_.junction);
            children.push_back(instance("prefabs/road-pad.json", "JunctionPad", transform(x.centre, 0, yawOf(x.along))));
        }
        for (size_t i = 1; i + 1 < s_.route.size(); ++i)
            children.push_back(instance("prefabs/road-pad.json", "Bend" + std::to_string(i),
                                        transform(s_.route[i], 0, bendYaw(i), vec3(kPadScale, 1, kPadScale))));
        if (s_.reverseParking) {
            // Room to turn round before backing into the bay: a rider swings wide of a 10 wide road.
            const size_t last = segments() - 1;
            children.push_back(instance("prefabs/road-pad.json", "TurningPad",
                                        transform(s_.route.back() - dirs_[last] * kTurnBack, 0, yaw(last),
                                                  vec3(kTurnPadScale, 1, kTurnPadScale))));
        }
        return Json{{"name", "Roads"}, {"children", std::move(children)}};
    }

    // A barrier across the road behind the start: riding back into it is a crash.
    Json barriers() const {
        const P at = s_.route.front() - dirs_[0] * (kLeadIn - 0.5);
        Json crash = instance("prefabs/barrier.json", "CrashBarrier", transform(at, 0.6, yaw(0) + 90, vec3(1, 1, 1.2)));
        crash["components"] = Json::array(
            {Json{{"type", "collisionScript"}},
             Json{{"type", "ContactEvents"},
                  {"fields",
                   {{"minImpactSpeed", 3},
                    {"onCollisionEnter", Json::array({Json{{"target", ref("Main Camera", "CameraShake")},
                                                            {"operation", "DoShake"}}})}}}}});
        return Json{{"name", "Barriers"}, {"children", Json::array({crash})}};
    }

    // The pro-mode fence group: a panel on each side of every road piece.
    Json fences() const {
        Json children = Json::array();
        if (s_.fences)
            for (const Piece& p : pieces()) {
                const P d = p.dir;
                const P a = p.a + d * (p.id == "1" ? kLeadIn - 2 : 0), b = p.b;
                const P mid = (a + b) * 0.5, side = right(d) * 6;
                const Json scale = vec3(1, 1, length(b - a) / 10);
                children.push_back(instance("prefabs/fence.json", "Fence" + p.id + "L", transform(mid - side, 0.7, p.yaw, scale)));
                children.push_back(instance("prefabs/fence.json", "Fence" + p.id + "R", transform(mid + side, 0.7, p.yaw, scale)));
            }
        return Json{{"name", "Fences"}, {"children", std::move(children)}};
    }

    void route(Json& objects) const {
        objects.push_back(Json{{"name", "RouteSound"},
                               {"components", Json::array({Json{{"type", "AudioSource"},
                                                                {"fields", {{"clip", "checkpoint"}, {"playOnAwake", true}}}}})}});
        Json gates = Json::array();
        for (size_t i = 1; i + 1 < s_.route.size(); ++i) {
            Json g = instance("prefabs/checkpoint.json", "Checkpoint" + std::to_string(i), transform(s_.route[i], 2, bendYaw(i)));
            g["active"] = i == 1;
            gates.push_back(std::move(g));
        }
        objects.push_back(Json{{"name", "Route"},
                               {"components", Json::array({Json{{"type", "Checkpoints"},
                                                                {"fields", {{"pickupsound", ref("RouteSound")},
                                                                            {"arrowScript", ref("GuideArrow", "lookAtDest")}}}}})},
                               {"children", std::move(gates)}});
        const P arrowAt = s_.route.front() + dirs_[0] * 5;
        objects.push_back(instance("prefabs/guide-arrow.json", "GuideArrow", Json{{"position", vec3(arrowAt.x, 5, arrowAt.z)}}));
    }

    void decorations(Json& objects) const {
        Json zones = Json::array();
        const size_t last = segments() - 1;
        zones.push_back(instance("prefabs/sound-zone.json", "SoundZone1",
                                 transform(s_.route[0] + dirs_[0] * 12, 0, yaw(0))));
        if (last > 0)
            zones.push_back(instance("prefabs/sound-zone.json", "SoundZone2",
                                     transform((s_.route[last] + s_.route[last + 1]) * 0.5, 0, yaw(last))));
        objects.push_back(Json{{"name", "SoundZones"}, {"children", std::move(zones)}});
        const P arrows = s_.route[0] + dirs_[0] * 8;
        objects.push_back(Json{{"instance", "prefabs/road-arrows.json"}, {"transform", transform(arrows, 0.11, yaw(0))}});
        // A bobbing sign on the outside of each of the first two bends.
        Json signs = Json::array();
        for (size_t i = 1; i + 1 < s_.route.size() && i <= 2; ++i) {
            const double bend = wrap(yaw(i) - yaw(i - 1));
            const P outside = right(unit(dirs_[i - 1] + dirs_[i])) * (bend > 0 ? -10 : 10);
            signs.push_back(Json{
                {"name", "ArrowSign" + std::to_string(i)},
                {"transform", transform(s_.route[i] + outside, 2, bendYaw(i))},
                {"components",
                 Json::array({Json{{"type", "Animation"}},
                              Json{{"type", "AnimationClip"},
                                   {"fields", {{"clip", "UpDownAnim"}, {"path", "Board"}, {"loop", true},
                                               {"positionKeys", Json::array({Json::array({0, 0, 0, 0}), Json::array({1, 0, 0.5, 0}),
                                                                             Json::array({2, 0, 0, 0})})}}}},
                              Json{{"type", "PlayArrowAnimation"}}})},
                {"children",
                 Json::array({Json{{"name", "Board"}, {"components", Json::array({renderer("Box", vec3(1.8, 0.7, 0.1), "#f0d020")})}},
                              Json{{"name", "Post"},
                                   {"transform", {{"position", vec3(0, -1.2, 0)}}},
                                   {"components", Json::array({renderer("Cylinder", vec3(0.12, 1.6, 0.12), "#808080")})}}})}});
        }
        objects.push_back(Json{{"name", "Signs"}, {"children", std::move(signs)}});
    }

    // The roadside (Scenery.cpp) along the road's middle, clear of the water.
    void scenery(Json& objects, const std::string& theme, int seed, const std::vector<P>& route,
                 const std::vector<Water>& water, const Area& ground) const {
        if (theme.empty()) return;
        std::vector<ScenePoint> road{{pieceStart(0).x, pieceStart(0).z}};
        for (size_t i = 1; i + 1 < route.size(); ++i) road.push_back({route[i].x, route[i].z});
        road.push_back({pieceEnd(segments() - 1).x, pieceEnd(segments() - 1).z});
        std::vector<SceneRect> keepOut;
        for (const Water& w : water) keepOut.push_back({{w.at.x, w.at.z}, w.width, w.depth, w.yaw});
        junctionKeepOut(keepOut);
        objects.push_back(roadsideScenery(theme, seed, road, keepOut, {ground.min.x, ground.min.z}, {ground.max.x, ground.max.z}));
    }

    void destination(Json& objects) const {
        const P at = s_.route.back();
        Json d = instance("prefabs/destination.json", "Destination", transform(at, 0, yaw(segments() - 1)));
        d["overrides"] = Json::array({Json{{"path", "Destination"},
                                           {"type", "FinalDestination"},
                                           {"fields", {{"gameManagerScript", ref("Level/GameController", "GameControllerScript")},
                                                       {"reverseParking", s_.reverseParking}}}}});
        if (s_.bay) {
            // A tighter bay: the volume the vehicle must stay in and the paint that shows it.
            d["overrides"].push_back(Json{{"path", "Destination"},
                                          {"type", "BoxCollider"},
                                          {"fields", {{"size", vec3(s_.bay->x, 3, s_.bay->z)}}}});
            d["overrides"].push_back(Json{{"path", "Destination/Pad"},
                                          {"type", "Renderer"},
                                          {"fields", {{"size", vec3(s_.bay->x, 1, s_.bay->z)}}}});
        }
        objects.push_back(std::move(d));
        objects.push_back(Json{{"name", "GroundMarker"},
                               {"transform", {{"position", vec3(at.x, 0.15, at.z)}}},
                               {"components", Json::array({renderer("Cylinder", vec3(0.04, 1, 0.04), "#ffd02080"),
                                                           Json{{"type", "ObjectiveProjectorScript"},
                                                                {"fields", {{"objectiveTransform", ref("Destination")}}}}})}});
    }

    Json water(size_t i) const {
        const Water& w = s_.water[i];
        Json place{{"position", vec3(w.at.x, 0.02, w.at.z)}};
        if (w.yaw != 0) place["rotation"] = vec3(0, w.yaw, 0);
        place["scale"] = vec3(w.width, 1, w.depth);
        Json o = instance("prefabs/water.json", "Water" + std::to_string(i + 1), std::move(place));
        o["overrides"] = Json::array({Json{{"path", "Water"},
                                           {"type", "waterDestroy"},
                                           {"fields", {{"s", ref("Level/GameController", "GameControllerScript")}}}}});
        return o;
    }

    // Oncoming path cars under a Load parent, driving the left lane from the bay toward the
    // start, where they pull up; parked cars at the right-hand kerb.
    void traffic(Json& objects) const {
        static const char* const paint[] = {"#8a4fb3", "#2a8a8a", "#c05030", "#3060b0", "#d0a020"};
        static const char* const parkedPaint[] = {"#707078", "#a03030", "#e0e0e0"};
        double room = 0;
        const std::vector<Spot> oncoming = *oncomingSpots(s_.route, s_.oncoming, room);
        int fit = 0;
        const std::vector<size_t> taken = *pulloutStretches(s_.route, s_.pullout, fit, s_.junction);
        const std::vector<Spot> parked = *parkedSpots(s_.route, s_.parked, room, taken, s_.junction);
        if (!oncoming.empty()) {
            Json points = Json::array();
            for (P p : oncomingLane(s_.route).points)
                points.push_back(Json{{"name", "L" + std::to_string(points.size() + 1)},
                                      {"transform", {{"position", vec3(p.x, 0.5, p.z)}}}});
            objects.push_back(Json{{"name", "OncomingLane"}, {"children", std::move(points)}});
            Json cars = Json::array();
            for (size_t k = 0; k < oncoming.size(); ++k) {
                Json car = instance("prefabs/traffic-path-car.json", "Oncoming" + std::to_string(k + 1),
                                    transform(oncoming[k].at, kCarHeight, oncoming[k].yaw));
                // Kinematic: the rig slides it along the lane at the road's height, where a dynamic
                // box could catch on the seam between a road piece and a bend pad and tumble.
                car["overrides"] = Json::array(
                    {Json{{"path", "PathCar"}, {"type", "Rigidbody"}, {"fields", {{"isKinematic", true}}}},
                     Json{{"path", "PathCar/AI"},
                          {"type", "AIRig"},
                          {"fields",
                           {{"route", ref("OncomingLane")},
                            {"loop", false},
                            {"speed", num(s_.trafficSpeed)},
                            {"turnSpeed", 90},
                            {"waypointRadius", 2}}}},
                     Json{{"path", "PathCar/Body"}, {"type", "Renderer"}, {"fields", {{"color", paint[k % 5]}}}}});
                // Stopped at a junction's red, it must be on its way within the 9 s green.
                if (s_.junction)
                    car["overrides"].push_back(
                        Json{{"path", "PathCar"}, {"type", "Traffic"}, {"fields", {{"restartWait", num(kCrossRestart)}}}});
                cars.push_back(std::move(car));
            }
            objects.push_back(Json{{"name", "OncomingCars"}, {"children", std::move(cars)}});
            objects.push_back(Json{
                {"name", "TrafficLoader"},
                {"components",
                 Json::array(
                     {Json{{"type", "Load"},
                           {"fields", {{"AICarPerent", ref("OncomingCars")}, {"distance", num(kLoadDistance)}}}}})}});
        }
        aheadTraffic(objects);
        pulloutTraffic(objects, taken);
        if (!parked.empty()) {
            // A parked car has no route, and no look-ahead to stop and hoot with; other cars' look-ahead passes it by.
            Json cars = Json::array();
            for (size_t k = 0; k < parked.size(); ++k) {
                Json car = instance("prefabs/traffic-path-car.json", "Parked" + std::to_string(k + 1),
                                    transform(parked[k].at, kCarHeight, parked[k].yaw));
                // Not "traffic": a car driving past it in its lane would take it for a car ahead
                // and stop behind it for good.
                car["tag"] = "Untagged";
                car["overrides"] = Json::array(
                    {Json{{"path", "PathCar"}, {"type", "Traffic"}, {"enabled", false}},
                     Json{
                         {"path", "PathCar/Body"}, {"type", "Renderer"}, {"fields", {{"color", parkedPaint[k % 3]}}}}});
                cars.push_back(std::move(car));
            }
            objects.push_back(Json{{"name", "ParkedCars"}, {"children", std::move(cars)}});
        }
    }

    // Slow path cars in the player's lane, kinematic like the oncoming ones, each on a lane of its
    // own that ends at its place at the kerb; under a Load parent of their own.
    void aheadTraffic(Json& objects) const {
        static const char* const paint[] = {"#d0d040", "#40a060", "#a05020", "#6070c0"};
        double room = 0;
        const std::vector<Spot> spots = *aheadSpots(s_.route, s_.ahead, room);
        if (spots.empty()) return;
        Json cars = Json::array();
        for (int k = 0; k < s_.ahead; ++k) {
            const std::string name = "AheadLane" + std::to_string(k + 1);
            Json points = Json::array();
            const Line lane = *aheadLane(s_.route, k, s_.ahead);
            for (P p : lane.points)
                points.push_back(Json{{"name", "A" + std::to_string(points.size() + 1)},
                                      {"transform", {{"position", vec3(p.x, 0.5, p.z)}}}});
            objects.push_back(Json{{"name", name}, {"children", std::move(points)}});
            const Spot& at = spots[static_cast<size_t>(k)];
            Json car = instance("prefabs/traffic-path-car.json", "Ahead" + std::to_string(k + 1),
                                transform(at.at, kCarHeight, at.yaw));
            car["overrides"] = Json::array(
                {Json{{"path", "PathCar"}, {"type", "Rigidbody"}, {"fields", {{"isKinematic", true}}}},
                 // Stopped by a player cutting in after a pass, it does not dawdle for 10 s.
                 Json{{"path", "PathCar"}, {"type", "Traffic"}, {"fields", {{"restartWait", 3}}}},
                 Json{{"path", "PathCar/AI"},
                      {"type", "AIRig"},
                      {"fields",
                       {{"route", ref(name)},
                        {"loop", false},
                        {"speed", num(s_.aheadSpeed)},
                        {"turnSpeed", 90},
                        {"waypointRadius", 2}}}},
                 Json{{"path", "PathCar/Body"}, {"type", "Renderer"}, {"fields", {{"color", paint[k % 4]}}}}});
            cars.push_back(std::move(car));
        }
        objects.push_back(Json{{"name", "AheadCars"}, {"children", std::move(cars)}});
        objects.push_back(Json{
            {"name", "AheadLoader"},
            {"components",
             Json::array({Json{{"type", "Load"},
                               {"fields", {{"AICarPerent", ref("AheadCars")}, {"distance", num(kLoadDistance)}}}}})}});
    }

    // Kinematic path cars waiting at the kerb with an indicator blinking, each on a stretch of its
    // own; their GiveWay holds them until the player has gone by (not under a Load: its pass
    // would switch their Traffic on while they wait).
    void pulloutTraffic(Json& objects, const std::vector<size_t>& taken) const {
        static const char* const paint[] = {"#3a7ad0", "#c07a30", "#5a9a40", "#b04070"};
        if (taken.empty()) return;
        const std::vector<Line> kerb = kerbStretches(s_.route, s_.junction);
        Json cars = Json::array();
        for (size_t k = 0; k < taken.size(); ++k) {
            const std::string name = "Pullout" + std::to_string(k + 1), laneName = "PulloutLane" + std::to_string(k + 1);
            const Line& stretch = kerb[taken[k]];
            Json points = Json::array();
            for (P p : pulloutLane(stretch).points)
                points.push_back(Json{{"name", "W" + std::to_string(points.size() + 1)},
                                      {"transform", {{"position", vec3(p.x, 0.5, p.z)}}}});
            objects.push_back(Json{{"name", laneName}, {"children", std::move(points)}});
            const Spot at = stretch.at(0);
            Json car = instance("prefabs/traffic-path-car.json", name, transform(at.at, kCarHeight, at.yaw));
            // Untagged while it waits, as a parked car: a car driving by in the lane would take it
            // for a car ahead and stop for good. GiveWay tags it "traffic" as it pulls out.
            car["tag"] = "Untagged";
            car["overrides"] = Json::array(
                {Json{{"path", "PathCar"}, {"type", "Rigidbody"}, {"fields", {{"isKinematic", true}}}},
                 Json{{"path", "PathCar"}, {"type", "Traffic"}, {"enabled", false}, {"fields", {{"restartWait", 3}}}},
                 Json{{"path", "PathCar/AI"},
                      {"type", "AIRig"},
                      {"fields",
                       {{"route", ref(laneName)},
                        {"loop", false},
                        {"speed", num(s_.aheadSpeed)},
                        {"turnSpeed", 90},
                        {"waypointRadius", 2}}}},
                 Json{{"path", "PathCar/Body"}, {"type", "Renderer"}, {"fields", {{"color", paint[k % 4]}}}}});
            // Amber lamps on the side it pulls out to.
            auto lamp = [](const char* lampName, double y, double z) {
                return Json{{"name", lampName},
                            {"transform", {{"position", vec3(-0.8, y, z)}}},
                            {"components", Json::array({renderer("Box", vec3(0.22, 0.14, 0.06), "#ffa020")})}};
            };
            car["children"] = Json::array({lamp("IndicatorFront", 0.6, 2.02), lamp("IndicatorBack", 0.85, -2.02)});
            const std::string front = "PulloutCars/" + name + "/IndicatorFront", back = "PulloutCars/" + name + "/IndicatorBack";
            car["components"] = Json::array(
                {Json{{"type", "GiveWay"}, {"fields", {{"indicators", Json::array({ref(front), ref(back)})}}}}});
            cars.push_back(std::move(car));
        }
        objects.push_back(Json{{"name", "PulloutCars"}, {"children", std::move(cars)}});
    }

    // ---- the junction (see "---- a signalled junction")

    // One way into the junction: the direction its traffic drives in, how far short of the
    // middle its barrier stands, and whether it is open when the level starts (the route is).
    struct Approach {
        std::string name;
        P in;
        double stop;
        bool open;
    };
    std::vector<Approach> approaches(const Crossing& x) const {
        return {{"Route", x.along, kRouteStop, true},
                {"Oncoming", x.along * -1, kRouteStop, true},
                {"FromLeft", x.across, kCrossStop, false},
                {"FromRight", x.across * -1, kCrossStop, false}};
    }
    P signalAt(const Crossing& x, const Approach& a) const {
        return x.centre - a.in * (a.stop + 0.5) + right(a.in) * kSignalSide;
    }

    void junctionKeepOut(std::vector<SceneRect>& keepOut) const {
        if (!s_.junction) return;
        const Crossing x = crossing(s_.route, *s_.junction);
        keepOut.push_back({{x.centre.x, x.centre.z}, 11.2, 2 * s_.junction->reach + 1, yawOf(x.across)});
        for (const Approach& a : approaches(x)) {
            const P at = signalAt(x, a);
            keepOut.push_back({{at.x, at.z}, 1, 1, 0});
        }
    }

    // A post at the approach's right-hand kerb with a red lamp over a green one, facing the
    // traffic that comes in; the lit lamps are switched by the signal, the dark lenses stay.
    Json signalHead(const Crossing& x, const Approach& a) const {
        auto lamp = [](const std::string& name, double y, double z, double size, const std::string& colour, bool lit,
                       std::optional<bool> active) {
            Json o{{"name", name}};
            if (active) o["active"] = *active;
            o["transform"] = Json{{"position", vec3(0, y, z)}};
            o["components"] = Json::array({renderer(lit ? "Sphere" : "Cylinder", vec3(size, lit ? size : 0.04, size), colour)});
            if (!lit) o["transform"]["rotation"] = vec3(90, 0, 0);
            return o;
        };
        Json post{{"name", "Post"},
                  {"transform", {{"position", vec3(0, 1.8, 0)}}},
                  {"components", Json::array({renderer("Cylinder", vec3(0.2, 3.6, 0.2), "#505458"),
                                              Json{{"type", "BoxCollider"}, {"fields", {{"size", vec3(0.2, 3.6, 0.2)}}}}})}};
        Json head{{"name", "Head"},
                  {"transform", {{"position", vec3(0, 4.1, 0)}}},
                  {"components", Json::array({renderer("Box", vec3(0.7, 1.5, 0.4), "#1c1c1e")})}};
        return Json{{"name", a.name + "Signal"},
                    {"transform", transform(signalAt(x, a), 0, yawOf(a.in))},
                    {"children", Json::array({post, head, lamp("RedLens", 4.45, -0.21, 0.5, "#3a1410", false, {}),
                                              lamp("GreenLens", 3.75, -0.21, 0.5, "#0f3418", false, {}),
                                              lamp("Red", 4.45, -0.25, 0.52, "#ff2a1a", true, !a.open),
                                              lamp("Green", 3.75, -0.25, 0.52, "#30e060", true, a.open)})}};
    }

    void junction(Json& objects) const {
        if (!s_.junction) return;
        const JunctionSpec& j = *s_.junction;
        const Crossing x = crossing(s_.route, j);
        Json parts = Json::array();
        // What the route's opening switches on, and what it switches off; the cross street's
        // opening does the reverse.
        Json routeOn = Json::array(), routeOff = Json::array();
        for (const Approach& a : approaches(x)) {
            const P mid = x.centre - a.in * a.stop + right(a.in) * ((kBarrierFrom + kBarrierTo) / 2);
            const double width = kBarrierTo - kBarrierFrom;
            parts.push_back(Json{{"name", a.name + "Barrier"},
                                 {"tag", "obs"},
                                 {"layer", "Traffic"},
                                 {"active", !a.open},
                                 {"transform", transform(mid, 1.1, yawOf(a.in))},
                                 {"components", Json::array({renderer("Box", vec3(width, 0.25, 0.25), "#d02020"),
                                                             Json{{"type", "BoxCollider"},
                                                                  {"fields", {{"size", vec3(width, 1.5, 0.4)},
                                                                              {"center", vec3(0, -0.4, 0)},
                                                                              {"isTrigger", true}}}}})}});
            parts.push_back(Json{{"name", a.name + "StopLine"},
                                 {"transform", transform(mid + a.in * 0.4, 0.106, yawOf(a.in))},
                                 {"components", Json::array({renderer("Plane", vec3(width, 1, 0.4), "#e8e8e8")})}});
            parts.push_back(signalHead(x, a));
            const std::string at = "Junction/" + a.name;
            (a.open ? routeOn : routeOff).push_back(pw::levelgen::ref(at + "Signal/Green"));
            (a.open ? routeOff : routeOn).push_back(pw::levelgen::ref(at + "Signal/Red"));
            (a.open ? routeOff : routeOn).push_back(pw::levelgen::ref(at + "Barrier"));
        }
        for (int side : {-1, 1})
            parts.push_back(instance("prefabs/barrier.json", side < 0 ? "CrossEnd1" : "CrossEnd2",
                                     transform(x.centre + x.across * (side * (j.reach - 0.3)), 0.6, yawOf(x.across) + 90,
                                               vec3(1, 1, 1.2))));
        objects.push_back(Json{{"name", "Junction"}, {"children", std::move(parts)}});
        objects.push_back(Json{{"name", "JunctionSignal"},
                               {"components", Json::array({Json{{"type", "TrafficController"},
                                                                {"fields", {{"Straight", routeOn},
                                                                            {"Turn", routeOff},
                                                                            {"Straight1", routeOff},
                                                                            {"Turn1", routeOn}}}}})}});
        if (j.cars == 0) return;
        Json points = Json::array();
        for (P p : crossLane(x, j.reach).points)
            points.push_back(Json{{"name", "X" + std::to_string(points.size() + 1)},
                                  {"transform", {{"position", vec3(p.x, 0.5, p.z)}}}});
        objects.push_back(Json{{"name", "CrossLane"}, {"children", std::move(points)}});
        static const char* const paint[] = {"#2f7fc0", "#c0702f", "#5aa040", "#b04080"};
        Json cars = Json::array();
        for (int k = 0; k < j.cars; ++k) {
            const Spot at = crossSpot(x, j.reach, k, j.cars);
            Json car = instance("prefabs/traffic-path-car.json", "Crossing" + std::to_string(k + 1),
                                transform(at.at, kCarHeight, at.yaw));
            car["overrides"] = Json::array(
                {Json{{"path", "PathCar"}, {"type", "Rigidbody"}, {"fields", {{"isKinematic", true}}}},
                 // Stopped at red, it drives on soon after the green comes (9 s long).
                 Json{{"path", "PathCar"}, {"type", "Traffic"}, {"fields", {{"restartWait", num(kCrossRestart)}}}},
                 Json{{"path", "PathCar/AI"},
                      {"type", "AIRig"},
                      {"fields",
                       {{"route", ref("CrossLane")},
                        {"speed", num(j.speed)},
                        {"turnSpeed", 120},
                        {"waypointRadius", 1.5}}}},
                 Json{{"path", "PathCar/Body"}, {"type", "Renderer"}, {"fields", {{"color", paint[k % 4]}}}}});
            cars.push_back(std::move(car));
        }
        objects.push_back(Json{{"name", "CrossingCars"}, {"children", std::move(cars)}});
        objects.push_back(Json{
            {"name", "CrossingLoader"},
            {"components",
             Json::array({Json{{"type", "Load"},
                               {"fields", {{"AICarPerent", ref("CrossingCars")}, {"distance", num(kLoadDistance)}}}}})}});
    }

    Json gate(const std::string& name, P at, double yawDeg, const std::string& operation, const std::string& colour) const {
        return Json{{"name", name},
                    {"transform", transform(at, 0, yawDeg)},
                    {"components",
                     Json::array({Json{{"type", "BoxCollider"},
                                       {"fields", {{"isTrigger", true}, {"center", vec3(0, 2, 0)}, {"size", vec3(10, 4, 1)}}}},
                                  Json{{"type", "ContactEvents"},
                                       {"fields", {{"onTriggerEnter", Json::array({Json{{"target", ref("TimeTrial", "fortimetrial")},
                                                                                        {"operation", operation}}})}}}}})},
                    {"children", Json::array({Json{{"name", "Banner"},
                                                   {"transform", {{"position", vec3(0, 4.5, 0)}}},
                                                   {"components", Json::array({renderer("Box", vec3(11, 0.6, 0.3), colour)})}}})}};
    }

    // The time-trial clock runs from the start gate to the stop gate before the bay.
    void timeTrial(Json& objects) const {
        objects.push_back(Json{
            {"name", "TimeTrial"},
            {"components",
             Json::array({Json{{"type", "fortimetrial"},
                               {"fields", {{"startingtime", num(s_.clock)},
                                           {"countdowntxt", ref("TimeTrialText")},
                                           {"gameovermenu", ref("Level/Canvas/GameOverDialogue")},
                                           {"bikeUI", ref("Level/Canvas/GameplayDialogue")},
                                           {"backgroundsound", ref("Level/MusicList")},
                                           {"GameManager", ref("Level/GameController", "GameControllerScript")}}}}})}});
        const size_t last = segments() - 1;
        objects.push_back(gate("StartGate", s_.route[0] + dirs_[0] * 7, yaw(0), "setactivebool", "#ffffff"));
        objects.push_back(gate("StopGate", s_.route.back() - dirs_[last] * 10.5, yaw(last), "setdeactivebool", "#202020"));
    }

    void ui(Json& objects) const {
        objects.push_back(Json{{"name", "TimeTrialText"},
                               {"layer", "UI"},
                               {"components", Json::array({Json{{"type", "RectTransform"},
                                                                {"fields", {{"anchorMin", Json::array({0.5, 0})},
                                                                            {"anchorMax", Json::array({0.5, 0})},
                                                                            {"position", Json::array({0, 110})},
                                                                            {"size", Json::array({240, 50})}}}},
                                                           Json{{"type", "Text"},
                                                                {"fields", {{"text", ""}, {"fontSize", 36}, {"color", "#ffffff"}}}}})}});
        objects.push_back(Json{{"name", "ScoreDeduction"},
                               {"layer", "UI"},
                               {"active", false},
                               {"components", Json::array({Json{{"type", "RectTransform"},
                                                                {"fields", {{"position", Json::array({0, 120})},
                                                                            {"size", Json::array({300, 60})}}}},
                                                           Json{{"type", "Text"},
                                                                {"fields", {{"text", "-250"}, {"fontSize", 40}, {"color", "#ff3030"}}}}})}});
    }

    Json levelTemplate() const {
        Json overrides = Json::array(
            {Json{{"path", "Level/Canvas/ObjectiveDialogue/ObjectiveText"}, {"type", "Text"}, {"fields", {{"text", s_.objective}}}},
             Json{{"path", "Level/Canvas/LevelClearDialogue/Title"}, {"type", "Text"}, {"fields", {{"text", s_.cleared}}}},
             Json{{"path", "Level/GameController"},
                  {"type", "GameControllerScript"},
                  {"fields", {{"instPoint", ref("StartPoint")}, {"fences", ref("Fences")}}}},
             Json{{"path", "Level/Canvas/DrivingControls/MiniMap"},
                  {"type", "MiniMap"},
                  {"fields", {{"roads", Json::array({ref("Roads")})}}}}});
        if (!s_.release.empty())
            overrides.push_back(Json{{"path", "Level/Canvas/LevelClearDialogue/Unlocks"}, {"type", s_.release}, {"enabled", true}});
        return Json{{"instance", "prefabs/level-template.json"}, {"name", "Level"}, {"overrides", std::move(overrides)}};
    }

    const LevelDescription& s_;
    std::vector<P> dirs_;
};

// JSON on one line with a space after each comma and colon, as the hand-made scenes read.
void writeInline(std::ostream& out, const Json& v) {
    if (v.is_object()) {
        out << "{";
        bool first = true;
        for (const auto& [key, value] : v.items()) {
            out << (first ? "" : ", ") << Json(key).dump() << ": ";
            writeInline(out, value);
            first = false;
        }
        out << "}";
    } else if (v.is_array()) {
        out << "[";
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) out << ", ";
            writeInline(out, v[i]);
        }
        out << "]";
    } else {
        out << v.dump();
    }
}

// One top-level object a line, children of groups one a line below it.
void writeObject(std::ostream& out, const Json& o, const std::string& indent) {
    const bool group = o.contains("children") && !o.contains("components") && o["children"].size() > 1;
    if (!group) {
        out << indent;
        writeInline(out, o);
        return;
    }
    out << indent << "{";
    for (const auto& [key, value] : o.items()) {
        if (key == "children") continue;
        out << Json(key).dump() << ": ";
        writeInline(out, value);
        out << ", ";
    }
    out << "\"children\": [\n";
    const Json& children = o["children"];
    for (size_t i = 0; i < children.size(); ++i) {
        writeObject(out, children[i], indent + "    ");
        out << (i + 1 < children.size() ? ",\n" : "\n");
    }
    out << indent << "]}";
}

// One top-level object a line, as the hand-made scenes are written.
std::string sceneText(const Json& scene) {
    std::ostringstream out;
    out << "{\n  \"//\": " << scene["//"].dump() << ",\n  \"objects\": [\n";
    const Json& objects = scene["objects"];
    for (size_t i = 0; i < objects.size(); ++i) {
        writeObject(out, objects[i], "    ");
        out << (i + 1 < objects.size() ? ",\n" : "\n");
    }
    out << "  ]\n}\n";
    return out.str();
}

}  // namespace

bool looksGenerated(const std::string& text) {
    try {
        const Json scene = Json::parse(text);
        return scene.is_object() && scene.size() == 2 && scene.contains("//") && scene.contains("objects") &&
               scene["objects"].is_array() && sceneText(scene) == text;
    } catch (const Json::exception&) {
        return false;
    }
}

std::vector<GeneratedScene> generateScenes(const std::string& descriptionText, const std::string& descriptionName) {
    const Reader r(descriptionName);
    Json description;
    try {
        description = Json::parse(descriptionText);
    } catch (const Json::exception& e) {
        // Syntax errors, and numbers beyond a double (1e309) that the parser refuses as well.
        throw DescriptionError(descriptionName + ": invalid JSON: " + e.what());
    }
    if (!description.is_object() || !description.contains("levels") || !description["levels"].is_array())
        r.fail("/levels", "expected a list of levels");
    std::vector<GeneratedScene> scenes;
    std::map<int, bool> indices;
    std::map<std::string, bool> files;
    const Json& levels = description["levels"];
    for (size_t i = 0; i < levels.size(); ++i) {
        const std::string where = "/levels/" + std::to_string(i);
        const LevelDescription level = readLevel(levels[i], where, r);
        if (indices[level.index]) r.fail(where + "/index", "build index " + std::to_string(level.index) + " is described twice");
        indices[level.index] = true;
        if (files[level.file]) r.fail(where + "/file", "\"" + level.file + "\" is described twice");
        files[level.file] = true;
        const Json scene = LevelBuilder(level).build();
        scenes.push_back({level.index, level.file, where, scene["//"].get<std::string>(), sceneText(scene)});
    }
    return scenes;
}

std::map<std::string, std::string> generateLevels(const std::string& descriptionText, const std::string& descriptionName) {
    std::map<std::string, std::string> files;
    for (GeneratedScene& g : generateScenes(descriptionText, descriptionName)) files[g.file] = std::move(g.text);
    return files;
}

namespace {

std::string readText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The build list of project.json: the scene file at each build index.
std::vector<std::string> buildList(const std::filesystem::path& content) {
    std::vector<std::string> list;
    try {
        const Json project = Json::parse(readText(content / "project.json"));
        for (const Json& entry : project.at("build")) list.push_back(entry.is_string() ? entry.get<std::string>() : "");
    } catch (const Json::exception& e) {
        throw DescriptionError((content / "project.json").string() + ": cannot read the build list: " + e.what());
    }
    return list;
}

// Where a scene may be written: inside the content folder's scenes/, a regular file or a new
// name, and not a scene someone made by hand (nor one named by the game's other files).
void checkTarget(const std::filesystem::path& content, const GeneratedScene& g) {
    namespace fs = std::filesystem;
    const std::string at = "level-routes.json at " + g.where + "/file";
    std::error_code ec;
    const fs::path out = content / g.file;
    const fs::path scenes = fs::weakly_canonical(content / "scenes", ec);
    const fs::path resolved = fs::weakly_canonical(out, ec);
    const auto [end, _] = std::mismatch(scenes.begin(), scenes.end(), resolved.begin(), resolved.end());
    if (ec || end != scenes.end() || fs::is_symlink(fs::symlink_status(out, ec)))
        throw DescriptionError(at + ": \"" + g.file + "\" leads out of the content folder's scenes/ (a link?)");
    const fs::file_status status = fs::status(out, ec);
    if (!fs::exists(status)) return;
    if (!fs::is_regular_file(status)) throw DescriptionError(at + ": \"" + g.file + "\" is not a regular file");
    const std::string old = readText(out);
    bool sameComment = false;
    try {
        const Json scene = Json::parse(old);
        sameComment = scene.is_object() && scene.contains("//") && scene["//"] == g.comment;
    } catch (const Json::exception&) {
    }
    if (!looksGenerated(old) && !sameComment)
        throw DescriptionError(at + ": \"" + g.file +
                               "\" is a scene made by hand, not one the generator wrote; give the level a file of its own");
}

}  // namespace

std::vector<std::string> runGenerator(const std::filesystem::path& content, bool check, const SceneCheck& sceneCheck) {
    const std::filesystem::path descriptionPath = content / "level-routes.json";
    std::ifstream in(descriptionPath, std::ios::binary);
    if (!in) throw DescriptionError(descriptionPath.string() + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    const std::vector<GeneratedScene> scenes = generateScenes(text.str(), "level-routes.json");
    const std::vector<std::string> build = buildList(content);
    // Everything is checked before the first file is written: a bad level writes none.
    std::vector<const GeneratedScene*> touched;
    for (const GeneratedScene& g : scenes) {
        const std::string listed = g.index < static_cast<int>(build.size()) ? build[static_cast<size_t>(g.index)] : "";
        if (listed != g.file)
            throw DescriptionError("level-routes.json at " + g.where + "/index: build index " + std::to_string(g.index) +
                                   (listed.empty() ? " is not in project.json's build list"
                                                   : " is \"" + listed + "\" in project.json's build list") +
                                   ", not \"" + g.file + "\"");
        if (readText(content / g.file) == g.text) continue;
        touched.push_back(&g);
        if (check) continue;
        checkTarget(content, g);
    }
    if (!check && sceneCheck && !touched.empty())
        if (auto refused = sceneCheck(touched))
            throw DescriptionError("level-routes.json at " + refused->scene->where +
                                   ": the game refuses the scene: " + refused->why);
    std::vector<std::string> names;
    for (const GeneratedScene* g : touched) {
        names.push_back(g->file);
        if (check) continue;
        // Whole or not at all: a full disk must not leave a cut scene the game refuses.
        if (auto problem = output::writeWholeFile(content / g->file, g->text)) throw DescriptionError(*problem);
    }
    return names;
}

}  // namespace pw::levelgen
