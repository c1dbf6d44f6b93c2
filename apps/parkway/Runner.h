#pragma once
// Plays a scenario script headless: one world, the shipped content, a preference store, and
// a fixed frame time. Exit status: 0 every expectation held, 1 one failed, 2 a script or
// content error (docs/scenario-format.md).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Autopilot.h"
#include "platform/core/Weak.h"
#include "Script.h"
#include "platform/ui/PointerPress.h"
#include "platform/core/Log.h"

namespace pw {
class World;
class SceneManager;
class Component;
class GameObject;
class Button;
struct FieldInfo;
struct FieldTarget;
struct FieldLookups;
}  // namespace pw

namespace pw::runner {

class Recorder;
class ChaosPlayer;
class ChaosRules;

struct RunOptions {
    std::filesystem::path content;               // empty: no content, no scenes to start
    std::optional<std::filesystem::path> prefs;  // a store that persists; else a temporary one
    int fps = 60;
    bool log = false;  // print the development log as it is written
    std::optional<uint32_t> seed;
};

enum ExitStatus : int { kPassed = 0, kExpectationFailed = 1, kScriptError = 2 };

struct RunSummary {
    uint64_t frames = 0;
    uint64_t expectations = 0;  // expectations that ran and held
    double gameTime = 0;
    int scene = -1;
    std::map<std::string, int32_t, std::less<>> prefs;
    int stoppedAtLine = 0;  // the script line a stop (a closed window) cut short; 0: it ran to the end
};

class Runner {
public:
    // Messages go to err; out is for the caller's own output.
    Runner(RunOptions options, std::ostream& err);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // Called with the new world before the first command (tests place objects here).
    void onWorldReady(std::function<void(World&)> hook) { worldReady_ = std::move(hook); }
    // Called after every frame (a state trace reads the world here; `parkway play` narrates).
    // Each hook added runs, in the order added.
    void onFrame(std::function<void(World&)> hook) { frameHooks_.push_back(std::move(hook)); }
    // Ends the run after the current frame, as if the script ended there (a hook that has
    // seen what it waited for calls this).
    void stop() { stopRequested_ = true; }
    // Writes what is played as a scenario script (see Recorder.h).
    void recordTo(std::ostream& out);
    // Ends the recording with its end line (run() does so as it returns; call it when a host
    // draws frames of its own afterwards). Does nothing without one.
    void endRecording();
    // A press or lift that a host (the window) delivered itself, for the recording.
    void recordPointer(bool down, Vec2 point);
    // ... and the app going to the background or coming back.
    void recordBackground(bool background);
    // The host's hook after every frame (a window draws it and reads its events); returning
    // false stops the run there, as passed.
    void onHostFrame(std::function<bool(World&)> hook) { hostFrame_ = std::move(hook); }
    // After the last command, keep playing frames until the host's frame hook stops the run.
    void setKeepPlaying(bool on) { keepPlaying_ = on; }
    World* world() const { return world_.get(); }
    // The rules `watch rules` checks, once a script has started them (none before).
    const ChaosRules* rules() const { return rules_.get(); }
    // End the run after the frame in which a watched rule broke, as if the script ended there.
    void stopOnRuleBreak(bool on) { stopOnRuleBreak_ = on; }
    float frameSeconds() const { return dt_; }
    // Runs every command, stopping at the first failure. Call once.
    int run(const Script& script);
    // The state after run (for `parkway play`).
    RunSummary summary() const;

private:
    struct Failure {
        int status;
        std::string message;
    };
    struct PendingKey {
        uint64_t frame;  // applied before this frame runs
        Key key;
        bool down;
    };
    struct FieldAt {
        Component* component;
        const FieldInfo* field;
        std::string label;  // "Type.field"
    };

    [[noreturn]] static void fail(int status, std::string message);
    // "FILE:LINE: message" on err, control bytes escaped.
    void report(const std::string& message, const char* prefix = "");
    void setUp();
    void execute(const Command& command);
    void stepFrames(int64_t count);
    void checkContentErrors();

    // actions
    void start(const cmd::Start& c);
    void pressKey(const cmd::KeyPress& c);
    void click(const cmd::Click& c);
    void hold(const cmd::Hold& c);  // RunnerTouch.cpp
    void release(const cmd::Release& c);
    void expectAxis(const cmd::ExpectAxis& c);
    void tap(const cmd::Tap& c);
    void call(const cmd::Call& c);
    void set(const cmd::Set& c);
    void move(const cmd::Move& c);

    // expectations (RunnerExpect.cpp)
    void expectPref(const cmd::ExpectPref& c);
    void expectActive(const cmd::ExpectActive& c);
    void expectExists(const cmd::ExpectExists& c);
    void expectText(const cmd::ExpectText& c);
    void expectField(const cmd::ExpectField& c);
    void expectScene(const cmd::ExpectScene& c);
    void expectPosition(const cmd::ExpectPosition& c);
    void expectNear(const char* what, float actual, float expected);
    void expectLog(const cmd::ExpectLog& c);
    void expectClickable(const cmd::ExpectClickable& c);
    void expectRules();
    // A script line that `drive chaos` plays, run as if the script held it.
    void playLine(const std::string& line);

    // Resolves a target an action needs: missing is a script error.
    GameObject& objectFor(const Target& target, Component** component = nullptr);
    // The field FIELD of a component target, or "Type.field" of an object target.
    FieldAt fieldFor(const Target& target, const std::string& field, bool forExpect);
    // Turns reference values in `set` and `expect field` into objects and components.
    FieldTarget lookUp(std::string_view token) const;
    FieldLookups lookups() const;

    RunOptions options_;
    std::ostream& err_;
    float dt_ = 1.0f / 60.0f;
    std::unique_ptr<World> world_;
    SceneManager* scenes_ = nullptr;
    std::unique_ptr<LogCapture> capture_;
    int consoleSink_ = 0;
    std::function<void(World&)> worldReady_;
    std::vector<std::function<void(World&)>> frameHooks_;
    std::unique_ptr<Recorder> recorder_;
    std::function<bool(World&)> hostFrame_;
    bool keepPlaying_ = false;
    bool stopRequested_ = false;  // stop() or the host's frame hook ended the run
    int stoppedAtLine_ = 0;       // ... while this line ran, before the script's end
    PointerPress pointer_;        // the finger of `pointer down|up`
    uint64_t expectationsHeld_ = 0;
    std::vector<PendingKey> pendingKeys_;
    std::map<std::string, Weak<Button>, std::less<>> held_;  // `hold` target -> the Button its finger is on
    Autopilot autopilot_;
    std::unique_ptr<ChaosPlayer> chaos_;
    std::unique_ptr<ChaosRules> rules_;
    bool stopOnRuleBreak_ = false;
    bool started_ = false;
    std::string file_;     // the script, as messages name it
    int line_ = 0;         // the command running
    size_t logMark_ = 0;   // captured lines before this were matched by an `expect log`
    int logMarkLine_ = 0;  // script line of that `expect log`; 0 for the start
};

}  // namespace pw::runner
