// Content files are regular files inside the content folder: a symbolic link that leads out is
// refused like a name with "..", and what is not a file is named for what it is.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/core/World.h"
#include "platform/scene/SceneLoadError.h"
#include "platform/scene/SceneManager.h"

namespace pw {
namespace {
namespace fs = std::filesystem;

// The content folder sits one level inside the temporary folder, so outside.json is truly outside
// the content yet is still cleaned up with the rest.
class ContentPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = (fs::temp_directory_path() / "parkway-content-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        top_ = name;
        content_ = top_ / "content";
        fs::create_directories(content_ / "scenes");
        fs::create_directories(content_ / "prefabs");
        // The build list names scenes/a.json, so setContentRoot() has to look at that file; the
        // tests vary what they put at this path.
        write(content_ / "project.json", R"({"tags": ["Untagged"], "build": ["scenes/a.json"]})");
        write(top_ / "outside.json", R"({"objects": [{"name": "Secret"}]})");
    }
    // remove_all deletes symbolic links without following them, so /dev/null and the other targets
    // are not touched through a link.
    void TearDown() override { fs::remove_all(top_); }
    static void write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

    fs::path top_, content_;
};

TEST_F(ContentPathTest, SceneThatIsNoFileInsideTheFolderIsRefusedSayingWhatItIs) {
    // Each case pairs the end of the message with a function that creates the entry; the first
    // creates nothing. Opening a FIFO for reading can block until a writer appears, so its kind
    // has to be found out without opening it. The relative link resolves from scenes/, where two
    // steps up lead to the temporary folder.
    const std::pair<const char*, std::function<void(const fs::path&)>> cases[] = {
        {"does not exist", [](const fs::path&) {}},
        {"is a folder, not a file", [](const fs::path& p) { fs::create_directory(p); }},
        {"is a named pipe (FIFO), not a file", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"is a device, not a file", [](const fs::path& p) { fs::create_symlink("/dev/null", p); }},
        {"leads outside the content folder (a symbolic link)",
         [this](const fs::path& p) { fs::create_symlink(top_ / "outside.json", p); }},
        {"leads outside the content folder (a symbolic link)",
         [](const fs::path& p) { fs::create_symlink("../../outside.json", p); }},
        {"is a broken symbolic link", [](const fs::path& p) { fs::create_symlink("nowhere.json", p); }},
    };
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        const fs::path scene = content_ / "scenes" / "a.json";
        // Clears the previous case's folder, pipe or link, since mkfifo and create_symlink fail on
        // a name already in use.
        fs::remove_all(scene);
        make(scene);
        World world;
        try {
            world.system<SceneManager>().setContentRoot(content_);
            ADD_FAILURE() << "accepted";
        } catch (const SceneLoadError& e) {
            // The error points at the entry that names the scene: /build/0 is the first item of
            // the build list in project.json.
            EXPECT_EQ(e.file(), "project.json");
            EXPECT_EQ(e.jsonPath(), "/build/0");
            EXPECT_EQ(e.detail(), std::string("scene file scenes/a.json ") + what);
        }
    }
}

TEST_F(ContentPathTest, LinksInsideTheFolderWorkAndTemplatesCannotLeadOut) {
    write(content_ / "scenes" / "real.json", R"({"objects": [{"name": "Here"}]})");
    fs::create_symlink("real.json", content_ / "scenes" / "a.json");
    // The link is in place before setContentRoot(), which still accepts the folder; the template
    // is refused only when something uses it.
    fs::create_symlink(top_ / "outside.json", content_ / "prefabs" / "out.json");
    World world;
    SceneManager& scenes = world.system<SceneManager>();
    ASSERT_NO_THROW(scenes.setContentRoot(content_));
    try {
        scenes.buildSceneNow(R"({"objects": [{"instance": "prefabs/out.json"}]})", "scenes/a.json", 0);
        ADD_FAILURE() << "built a template from outside the content folder";
    } catch (const SceneLoadError& e) {
        EXPECT_NE(e.detail().find("template file prefabs/out.json leads outside the content folder"),
                  std::string::npos)
            << e.what();
    }
    // The name occurs only in outside.json, so finding it would mean the file was read and built
    // despite the error.
    EXPECT_EQ(world.find("Secret"), nullptr);
    // Loading the template directly must be refused as well, not just reaching it through an
    // instance in a scene.
    EXPECT_THROW(scenes.loadTemplate("prefabs/out.json"), SceneLoadError);
}

}  // namespace
}  // namespace pw
