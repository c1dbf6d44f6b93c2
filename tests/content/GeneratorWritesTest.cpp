// What the level generator accepts and where it writes: fields checked by the game's rules,
// only its own files inside the content folder's scenes/, the build list agreeing, and whole
// files only (a full disk leaves the old scene).
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "levelgen/GameLoaderCheck.h"
#include "levelgen/LevelGenerator.h"

namespace pw::levelgen {
namespace {
namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;
using Json = nlohmann::ordered_json;

// A file that is missing or can't be opened comes back as an empty string, not as an error, so a
// vanished scene shows up as a failed comparison.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(GeneratorInput, FieldsTheGameWouldRefuseAreRefusedNamingTheField) {
    // The required fields without "index" or braces. Each case adds its own index, so the field
    // under test is the only thing wrong with the level.
    const std::string ok = R"("objective": "o", "cleared": "c", "file": "scenes/x.json", "route": [[0, 0], [0, 50]])";
    std::string longRoute = R"("route": [)";
    // Gives [0, 0], [0, 30], [0, 60] and so on: 10000 well-formed points, so the route can fail
    // only on its length.
    for (int i = 0; i < 10000; ++i) longRoute += (i ? ", [0, " : "[0, ") + std::to_string(i * 30) + "]";
    longRoute += "]";
    // 1e309 is beyond the largest double (about 1.8e308), so parsing itself fails and the message
    // names no field. 4294967305 is 2^32 + 9: cut to 32 bits it would pass as index 9. The release
    // text is valid JSON whose decoded value holds quotes and braces, which could break out of a
    // string if pasted unescaped.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"index": 5, )" + ok + R"(, "clock": 1e309})", "level-routes.json: invalid JSON"},
        {R"({"index": 4294967305, )" + ok + "}", "/levels/0/index: expected a build index from 1 to 99"},
        {R"({"index": 5, )" + ok + R"(, "groundColor": "green"})", "/levels/0/groundColor: expected a colour"},
        {R"({"index": 5, )" + ok + R"(, "release": "forlevel9\"}, {\"x"})",
         "/levels/0/release: expected the name of an unlock marker component"},
        {R"({"index": 5, "objective": ")" + std::string(20000, 'o') +
             R"(", "cleared": "c", "file": "scenes/x.json", "route": [[0, 0], [0, 50]]})",
         "/levels/0/objective: expected a text of at most 2000 bytes"},
        {R"({"index": 5, "objective": "o", "cleared": "c", "file": "scenes/x.json", )" + longRoute + "}",
         "/levels/0/route: expected at most 64 points"},
    };
    for (const auto& [level, message] : cases) {
        SCOPED_TRACE(message);
        try {
            generateLevels(R"({"levels": [)" + level + "]}", "level-routes.json");
            ADD_FAILURE() << "accepted";
        } catch (const DescriptionError& e) {
            // Any other exception type is not caught here and fails the test.
            EXPECT_THAT(e.what(), HasSubstr(message));
        }
    }
}

// A copy of the shipped content with level-routes.json's first level (career level 9) changed.
class GeneratorWrites : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the X's in place, so the name has to be a writable string. The content
        // goes one folder below, which leaves room beside it for a file outside the content folder
        // that TearDown still removes.
        std::string name = (fs::temp_directory_path() / "parkway-levelgen-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        content = fs::path(name) / "content";
        fs::copy(PARKWAY_CONTENT_DIR, content, fs::copy_options::recursive);
        routes = Json::parse(slurp(content / "level-routes.json"));
        // change() edits the first level by position, so this stops the test early if the shipped
        // list is reordered.
        ASSERT_EQ(routes["levels"][0]["file"], "scenes/career-level-9.json");
        shipped = slurp(content / "scenes/career-level-9.json");
    }
    void TearDown() override { fs::remove_all(content.parent_path()); }

    // Edits pile up: routes keeps the earlier changes, and a later call must undo what it doesn't
    // want. The temporary stream closes at the end of its statement, so the file is complete
    // before the generator reads it.
    void change(const std::function<void(Json&)>& edit) {
        edit(routes["levels"][0]);
        std::ofstream(content / "level-routes.json", std::ios::binary) << routes.dump(2);
    }
    // Gives the refusal's message, or "accepted" when nothing was thrown, so a wrongly accepted
    // description fails the caller's text match.
    std::string refusal(const SceneCheck& check = {}) {
        try {
            runGenerator(content, false, check);
            return "accepted";
        } catch (const DescriptionError& e) {
            return e.what();
        }
    }

    fs::path content;
    Json routes;
    std::string shipped;
};

TEST_F(GeneratorWrites, ItWritesOnlyItsOwnScenesInsideTheContentFolder) {
    change([](Json& l) {
        l["index"] = 1;
        l["file"] = "scenes/level1.json";
    });
    const std::string handMade = slurp(content / "scenes/level1.json");
    EXPECT_THAT(refusal(), HasSubstr("/levels/0/file: \"scenes/level1.json\" is a scene made by hand"));
    EXPECT_EQ(slurp(content / "scenes/level1.json"), handMade);

    // Back to index 9, as the previous change left it at 1; now only the file disagrees with the
    // build list.
    change([](Json& l) {
        l["index"] = 9;
        l["file"] = "scenes/menu.json";
    });
    EXPECT_THAT(refusal(), HasSubstr("/levels/0/index: build index 9 is \"scenes/career-level-9.json\" in "
                                     "project.json's build list, not \"scenes/menu.json\""));

    change([](Json& l) { l["file"] = "scenes/career-level-9.json"; });
    const fs::path outside = content.parent_path() / "outside.json";
    std::ofstream(outside) << "keep";
    // A symlink can't be created over an existing name, so the copied scene goes first.
    fs::remove(content / "scenes/career-level-9.json");
    fs::create_symlink(outside, content / "scenes/career-level-9.json");
    EXPECT_THAT(refusal(), HasSubstr("leads out of the content folder's scenes/"));
    // Writing through the link would have replaced this text.
    EXPECT_EQ(slurp(outside), "keep");
}

// What the scene loader would refuse is found before anything is written.
TEST_F(GeneratorWrites, ASceneTheGameRefusesIsNotWritten) {
    change([](Json& l) { l["release"] = "NoSuchMarker"; });
    const std::string why = refusal(gameLoaderCheck(content));
    EXPECT_THAT(why, HasSubstr("level-routes.json at /levels/0: the game refuses the scene"));
    EXPECT_THAT(why, HasSubstr("NoSuchMarker"));
    EXPECT_EQ(slurp(content / "scenes/career-level-9.json"), shipped);
}

// Out of room (a file-size limit stands in for a full disk): the old scene stays whole.
TEST_F(GeneratorWrites, AFailedWriteLeavesTheOldSceneWhole) {
    change([](Json& l) { l["objective"] = "A new objective for the old town."; });
    // The size limit can't be raised again without privilege, so it is set in a child process and
    // the parent can still write afterwards. The description is already saved by then, so the
    // limit doesn't touch it.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // Past 4096 bytes a write raises SIGXFSZ, which kills the process by default. With the
        // signal ignored, the write fails with EFBIG instead, and the generator gets to report it
        // and tidy up.
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The child reports through its exit code and leaves by _exit, so it never runs TearDown,
        // which would delete the folder the parent is still checking.
        const std::string why = refusal();
        ::_exit(why.find("File too large") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child killed by a signal counts as a failure too, not just a non-zero exit code.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(slurp(content / "scenes/career-level-9.json"), shipped);
    for (const auto& entry : fs::directory_iterator(content / "scenes"))
        EXPECT_THAT(entry.path().filename().string(), Not(HasSubstr(".tmp"))) << "a temporary stayed behind";
    // Given room, the same description is written.
    EXPECT_EQ(runGenerator(content, false), std::vector<std::string>{"scenes/career-level-9.json"});
    // Shows that the limit, not the new objective, caused the refusal above.
    EXPECT_THAT(slurp(content / "scenes/career-level-9.json"), HasSubstr("A new objective for the old town."));
}

}  // namespace
}  // namespace pw::levelgen
