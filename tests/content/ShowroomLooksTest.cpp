// The garage's turntable shows each bike as it rides: the menu holds a copy of the drawn parts
// of prefabs/bikeN.json (no colliders, bodies or scripts), so a bike whose looks change must
// have its showroom copy changed with it.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace {

using nlohmann::json;

json load(const std::string& file) {
    std::ifstream in(std::string(PARKWAY_CONTENT_DIR) + "/" + file);
    return json::parse(in);
}

// The drawn parts of an object tree: renderers only, with the transforms that place them.
json looks(const json& o) {
    json comps = json::array(), kids = json::array();
    for (const json& c : o.value("components", json::array()))
        if (c["type"] == "Renderer") comps.push_back(c);
    for (const json& c : o.value("children", json::array()))
        if (json k = looks(c); !k.is_null()) kids.push_back(k);
    if (comps.empty() && kids.empty()) return nullptr;
    json n{{"name", o["name"]}};
    if (o.contains("transform")) n["transform"] = o["transform"];
    if (!comps.empty()) n["components"] = comps;
    if (!kids.empty()) n["children"] = kids;
    return n;
}

const json* findNamed(const json& objects, const std::string& name) {
    for (const json& o : objects) {
        if (o.value("name", "") == name) return &o;
        if (!o.contains("children")) continue;
        if (const json* f = findNamed(o["children"], name)) return f;
    }
    return nullptr;
}

TEST(ShowroomLooks, EveryBikeOnTheTurntableIsDrawnAsItRides) {
    const json menu = load("scenes/menu.json");
    const std::set<std::string> shown{"Body", "FrontWheel", "RearWheel", "Rider", "Shadow", "FrontLights"};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE("bike " + std::to_string(i));
        const json prefab = load("prefabs/bike" + std::to_string(i) + ".json");
        const json& bike = prefab["objects"][0];
        json want = json::array();
        for (const json& part : bike["children"])
            if (shown.count(part["name"]))
                if (json l = looks(part); !l.is_null()) want.push_back(l);
        const json* vehicle = findNamed(menu["objects"], "Vehicle" + std::to_string(i));
        ASSERT_NE(vehicle, nullptr);
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(vehicle->value("children", json::array()), want)
            << "scenes/menu.json's Vehicle" << i << " differs from the drawn parts of prefabs/bike" << i << ".json";
    }
}

}  // namespace
