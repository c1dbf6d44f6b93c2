// Numbers a body cannot have: a negative mass, box size or radius once loaded and sent a bike
// 1.2e6 m away; the loader refuses them naming the file and the field.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/core/World.h"
#include "platform/scene/SceneLoadError.h"
#include "platform/scene/SceneManager.h"

namespace pw {
namespace {
using ::testing::HasSubstr;

// Each case is a valid component except for one negative number, so the path in the error can only
// come from that field.
TEST(SceneNumberRules, NegativeMassSizeOrRadiusIsRefusedNamingTheField) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"type": "Rigidbody", "fields": {"mass": -5}})", "/objects/0/components/0/fields/mass"},
        {R"({"type": "BoxCollider", "fields": {"size": [1, -2, 1]}})", "/objects/0/components/0/fields/size"},
        {R"({"type": "SphereCollider", "fields": {"radius": -0.5}})", "/objects/0/components/0/fields/radius"},
        {R"({"type": "CapsuleCollider", "fields": {"height": -1}})", "/objects/0/components/0/fields/height"},
    };
    for (const auto& [component, field] : cases) {
        SCOPED_TRACE(component);
        World world;
        SceneManager& scenes = world.system<SceneManager>();
        scenes.setContentRoot(PARKWAY_CONTENT_DIR);
        // The component is pasted in as the only one of the only object, which is why the expected
        // paths start with /objects/0/components/0.
        const std::string scene = std::string(R"({"objects": [{"name": "Crate", "components": [)") + component + "]}]}";
        try {
            scenes.buildSceneNow(scene, "scenes/bad.json", 1);
            ADD_FAILURE() << "loaded";
        } catch (const SceneLoadError& e) {
            EXPECT_EQ(e.file(), "scenes/bad.json");
            // Looks for a part of the path, so a loader that blames the element, as in size/1 for
            // the -2, passes as well as one that blames the whole field.
            EXPECT_THAT(e.jsonPath(), HasSubstr(field));
            EXPECT_THAT(e.detail(), HasSubstr("at least 0"));
        }
    }
    World world;
    SceneManager& scenes = world.system<SceneManager>();
    scenes.setContentRoot(PARKWAY_CONTENT_DIR);
    // The limit is at least 0, not above 0: a box with no height along y must still load. This
    // guards against a check that refuses too much.
    EXPECT_NO_THROW(scenes.buildSceneNow(
        R"({"objects": [{"name": "Crate", "components": [{"type": "BoxCollider", "fields": {"size": [1, 0, 1]}},
            {"type": "Rigidbody", "fields": {"mass": 0.5}}]}]})",
        "scenes/ok.json", 1));
}

}  // namespace
}  // namespace pw
