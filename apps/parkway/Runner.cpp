/*
 * Plays a parsed script against a headless world and turns the outcome into an exit status. run()
 * builds the world with setUp(), then executes the commands in order; commands that take time go
 * through stepFrames(), which feeds input, records it, steps the world and then looks at rules,
 * load errors and stops. A failure is thrown by fail() from any depth and caught in run(), which
 * reports it at the line of the current command. Commands on objects and members resolve their
 * target through objectFor() or fieldFor(). world_ and scenes_ are set by setUp(), so commands
 * depend on it having succeeded.
 */
#include "Runner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <system_error>
#include <thread>

#include "ChaosPlayer.h"
#include "ChaosRules.h"
#include "Placement.h"
#include "Printable.h"
#include "Recorder.h"
#include "ScriptParser.h"
#include "Signals.h"
#include "platform/app/AppServices.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefStore.h"
#include "platform/reflect/FieldText.h"
#include "platform/reflect/Registry.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/GuiPass.h"

namespace pw::runner {
namespace {

// "FILE at JSON-PATH: what is wrong", as the loader words it; built from the parts, as what()
// would end at a NUL the content carried.
std::string contentError(const SceneLoadError& e) {
    // Without a JSON path the error concerns the file as a whole and reads "FILE: detail".
    return e.jsonPath().empty() ? e.file() + ": " + e.detail() : e.file() + " at " + e.jsonPath() + ": " + e.detail();
}

// "Type.name" for a member named on an object target.
std::pair<std::string, std::string> splitTypeMember(const std::string& text) {
    // "Door.open" gives {"Door", "open"}; "open", ".open" and "Door." give two empty strings,
    // which callers detect by the empty type name.
    const size_t dot = text.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) return {};
    return {text.substr(0, dot), text.substr(dot + 1)};
}

// The first component of the type on the object that is not being removed.
Component* firstOfType(const GameObject& object, const TypeInfo& type) {
    for (Component* c : object.components())
        if (!c->removalPending() && type.isInstance(*c)) return c;
    // Null tells the caller to word its own failure, as `call` and `expect` need different ones.
    return nullptr;
}

// Actions a recording repeats word for word; input, frames and expectations it does not.
bool isRecordedAction(const CommandBody& body) {
    // Keys, axes and tilt are left out because the recorder writes them from the latched input.
    // The drive commands are left out too: their effect is recorded as axis values or as the lines
    // the chaos player had executed.
    return std::visit(
        [](const auto& c) {
            using C = std::decay_t<decltype(c)>;
            // AdCommand is a variant inside the command variant, so its own alternative has to be
            // tested.
            if constexpr (std::is_same_v<C, AdCommand>)
                return std::holds_alternative<cmd::AdReady>(c) || std::holds_alternative<cmd::AdFinish>(c);
            else
                return std::is_same_v<C, cmd::PrefsSet> || std::is_same_v<C, cmd::PrefsDelete> ||
                       std::is_same_v<C, cmd::Start> || std::is_same_v<C, cmd::Click> || std::is_same_v<C, cmd::Tap> ||
                       std::is_same_v<C, cmd::Pointer> ||
                       std::is_same_v<C, cmd::Hold> || std::is_same_v<C, cmd::Release> ||
                       std::is_same_v<C, cmd::Call> || std::is_same_v<C, cmd::Set> ||
                       std::is_same_v<C, cmd::Move> || std::is_same_v<C, cmd::Background> ||
                       std::is_same_v<C, cmd::WatchRules>;
        },
        body);
}

// Joins one lambda per command type into a single visitor for std::visit. A command type that no
// lambda accepts fails to compile, so a new command cannot be forgotten in execute(). The
// deduction guide below lets the lambdas be listed without naming their types.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

Runner::Runner(RunOptions options, std::ostream& err) : options_(std::move(options)), err_(err) {
    // Keeps the division below valid: an fps of 0 or less becomes 1, giving a dt_ of one second,
    // while 60 gives 1/60 s.
    options_.fps = std::max(1, options_.fps);
    dt_ = 1.0f / static_cast<float>(options_.fps);
    capture_ = std::make_unique<LogCapture>();
    // The thread that constructs the Runner is taken as the game thread, so run() has to be called
    // on that same thread for the time column to be filled in.
    if (options_.log)
        consoleSink_ = Log::addSink([this, game = std::this_thread::get_id()](const LogLine& line) {
            // Each line with the game time, as `parkway play` tells its own; a line from a loader
            // thread cannot read the clock and leaves the column blank.
            char time[32] = "           ";
            // world_ is still null for lines logged before setUp() creates it; those keep the
            // blank column too.
            if (world_ && std::this_thread::get_id() == game)
                std::snprintf(time, sizeof time, "%7.2f s  ", world_->time());
            std::FILE* out = line.level == LogLevel::Info ? stdout : stderr;
            // Log lines quote content text.
            std::fprintf(out, "%s%s%s\n", time, Log::prefix(line.level), printable(line.text).c_str());
            // Flushing each line makes it appear at once, even when the output is a pipe, and
            // keeps lines on stdout and stderr close to the order they were logged in.
            std::fflush(out);
        });
}

Runner::~Runner() {
    // Matches setUp(), which registers a cleanup path for a temporary store and none for a store
    // given in the options.
    if (!options_.prefs && world_) setEmergencyCleanup({});
    // The sink captured this, so a line logged after the Runner is gone would call into freed
    // memory.
    if (consoleSink_) Log::removeSink(consoleSink_);
}

// The recorder keeps a reference to out and writes its first line at once, so the stream must be
// ready now and outlive the recording.
void Runner::recordTo(std::ostream& out) { recorder_ = std::make_unique<Recorder>(out); }

void Runner::endRecording() {
    if (recorder_) recorder_->finish();
}

// Records a pointer event as the script command that repeats it: a press at (12.5, 40) becomes
// `pointer down 12.5 40`. Before setUp() there is no world to read the input from, so nothing is
// recorded.
void Runner::recordPointer(bool down, Vec2 point) {
    if (recorder_ && world_)
        recorder_->action(std::string("pointer ") + (down ? "down " : "up ") + exactFloat(point.x) + " " +
                              exactFloat(point.y),
                          world_->input());
}

void Runner::recordBackground(bool background) {
    if (recorder_ && world_) recorder_->action(background ? "background" : "foreground", world_->input());
}

// Does not return, and callers rely on that: after a null check that ends in fail() they use the
// pointer without testing it again. kScriptError is for a run that cannot be carried out,
// kExpectationFailed for a game that did something other than the script expected.
void Runner::fail(int status, std::string message) {
    throw Failure{status, std::move(message)};
}

int Runner::run(const Script& script) {
    // What was played is a whole recording, whether the run passed or failed.
    struct EndRecording {
        Runner& runner;
        // The object lives outside the try block, so this runs on each way out of run(), after a
        // catch handler has written its report.
        ~EndRecording() { runner.endRecording(); }
    } endRecording{*this};
    file_ = script.file;
    line_ = 0;
    // Only `expect log` reads the captured lines; without one a long run would keep every line
    // it ever logged (a day of soak grew by 8 MiB of them).
    if (std::none_of(script.commands.begin(), script.commands.end(),
                     [](const Command& c) { return std::holds_alternative<cmd::ExpectLog>(c.body); }))
        capture_.reset();
    try {
        setUp();
        for (const Command& command : script.commands) {
            // A stop is noticed before the next command, whose line is stored as the first one not
            // run. If stepFrames() was cut short inside a command, it has already stored that
            // command's line, which is kept.
            if (stopRequested_) {
                if (!stoppedAtLine_) stoppedAtLine_ = command.line;
                break;
            }
            line_ = command.line;
            execute(command);
            // A load asked for by this command may already have failed (a bad build index).
            checkContentErrors();
            // Reached only if neither execute() nor the content check threw, so an expectation
            // that fails is not counted.
            if (isExpectation(command.body)) ++expectationsHeld_;
        }
        // Goes on after the last command only when a host hook is there to end it by returning
        // false. A rule break set to stop the run also ends the loop, and a stop signal leaves it
        // as a Failure.
        if (keepPlaying_ && hostFrame_)
            while (!stopRequested_) stepFrames(1);
        // What the last frames wrote must be on disk before the run counts as passed.
        if (options_.prefs && !world_->prefs().save())
            fail(kScriptError, "the preference store " + options_.prefs->string() + " could not be saved");
        // A run stopped early by the host passes as well; stoppedAtLine in the summary shows that
        // commands were left over.
        return kPassed;
    } catch (const Failure& f) {
        // line_ is still 0 when setUp() fails, and then there is no script line to point to.
        if (line_ > 0)
            report(f.message);
        else
            err_ << "parkway: " << printable(f.message) << "\n";
        return f.status;
    } catch (const TargetError& e) {
        report(e.what());
        return kScriptError;
    } catch (const SceneLoadError& e) {
        report(contentError(e));
        return kScriptError;
    } catch (const std::exception& e) {
        // The game itself threw: the run cannot be trusted from here.
        report(std::string("unexpected error: ") + e.what());
        return kScriptError;
    } catch (...) {
        report("unexpected error");
        return kScriptError;
    }
}

void Runner::report(const std::string& message, const char* prefix) {
    // Both the file name and the message may carry control bytes, so both are escaped. With an
    // empty prefix the result reads like "drive.txt:12: message".
    err_ << prefix << printable(file_) << ":" << line_ << ": " << printable(message) << "\n";
}

void Runner::setUp() {
    // The headless host's world: recording app services, the GUI pass, the store it was given.
    world_ = std::make_unique<World>();
    world_->install(std::make_unique<AppServices>());
    world_->install(std::make_unique<GuiPass>());
    if (options_.prefs) {
        // A mistyped folder is a mistake to report, not a folder to create.
        const std::filesystem::path folder = options_.prefs->parent_path();
        std::error_code ec;
        // A bare name such as prefs.sqlite has an empty parent path and means the current folder,
        // so it is not checked. The error_code overloads keep a file system error from being
        // thrown here, so it ends in the message below.
        if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
            fail(kScriptError, "the folder of the preference store " + options_.prefs->string() +
                                   (std::filesystem::exists(folder, ec) ? " is not a folder" : " does not exist"));
    }
    try {
        world_->setPrefs(options_.prefs ? PrefStore::open(*options_.prefs) : PrefStore::openTemporary());
        // A stop in a frame that never ends must not leave the temporary store behind.
        if (!options_.prefs) setEmergencyCleanup(world_->prefs().path());
    } catch (const PrefStoreError& e) {
        fail(kScriptError, e.what());
    }
    // Seeded before any command runs, so the game's first draw from the world's random source
    // already follows the given seed.
    if (options_.seed) world_->random().seed(*options_.seed);
    scenes_ = &world_->system<SceneManager>();
    if (!options_.content.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(options_.content, ec))
            fail(kScriptError, "content folder " + options_.content.string() +
                                   (std::filesystem::exists(options_.content, ec) ? " is not a folder" : " not found"));
        try {
            // A load error caught here is turned into a Failure so that the message can name the
            // content folder as well as the file at fault.
            scenes_->setContentRoot(options_.content);
        } catch (const SceneLoadError& e) {
            fail(kScriptError, "content folder " + options_.content.string() + ": " + contentError(e));
        }
    }
    // Called last, with the store, seed and content root in place and no command executed yet.
    if (worldReady_) worldReady_(*world_);
}

void Runner::execute(const Command& command) {
    // Written before the command runs, so that its line comes ahead of any frames it steps.
    // `start` passes 1 because start() steps one frame, which a replay will run again by itself. A
    // command that then fails is in the recording too.
    if (recorder_ && isRecordedAction(command.body))
        recorder_->action(command.text, world_->input(), std::holds_alternative<cmd::Start>(command.body) ? 1 : 0);
    std::visit(Overloaded{
                   [&](const cmd::PrefsSet& c) { world_->prefs().setInt(c.key, c.value); },
                   [&](const cmd::PrefsDelete& c) { world_->prefs().deleteKey(c.key); },
                   [&](const cmd::Start& c) { start(c); },
                   [&](const cmd::Frames& c) { stepFrames(c.count); },
                   [&](const cmd::Seconds& c) {
                       // 0.1 s at 60 fps is 6 frames, not the 7 that rounding error would give.
                       stepFrames(static_cast<int64_t>(std::ceil(c.seconds * options_.fps - 1e-6)));
                   },
                   [&](const cmd::KeyPress& c) { pressKey(c); },
                   [&](const cmd::Axis& c) { world_->input().setAxis(c.name, c.value); },
                   [&](const cmd::Click& c) { click(c); },
                   [&](const cmd::Hold& c) { hold(c); },
                   [&](const cmd::Release& c) { release(c); },
                   [&](const cmd::Tilt& c) { world_->input().setTilt(c.tilt); },
                   [&](const cmd::Tap& c) { tap(c); },
                   [&](const cmd::Pointer& c) {
                       if (c.down)
                           pointer_.down(*world_, c.point);
                       else
                           pointer_.up(*world_, c.point);
                   },
                   [&](const cmd::Call& c) { call(c); },
                   [&](const cmd::Set& c) { set(c); },
                   [&](const cmd::Move& c) { move(c); },
                   [&](const cmd::Background& c) { world_->setBackground(c.background); },
                   [&](const cmd::ExpectPref& c) { expectPref(c); },
                   [&](const cmd::ExpectActive& c) { expectActive(c); },
                   [&](const cmd::ExpectExists& c) { expectExists(c); },
                   [&](const cmd::ExpectText& c) { expectText(c); },
                   [&](const cmd::ExpectField& c) { expectField(c); },
                   [&](const cmd::ExpectScene& c) { expectScene(c); },
                   [&](const cmd::ExpectPosition& c) { expectPosition(c); },
                   [&](const cmd::ExpectTimeScale& c) { expectNear("timescale", world_->timeScale(), c.value); },
                   [&](const cmd::ExpectVolume& c) { expectNear("volume", world_->listenerVolume(), c.value); },
                   [&](const cmd::ExpectLog& c) { expectLog(c); },
                   [&](const cmd::ExpectAxis& c) { expectAxis(c); },
                   [&](const cmd::Drive& c) {
                       if (chaos_) {
                           // Taken out of chaos_ before its last lines are played: playLine()
                           // comes back into execute(), and any frames stepped there must not ask
                           // this player for more input.
                           auto player = std::move(chaos_);
                           for (const std::string& line : player->letGo(*world_)) playLine(line);
                       }
                       autopilot_.drive(*world_, c);
                   },
                   [&](const cmd::DriveChaos& c) {
                       autopilot_.drive(*world_, cmd::Drive{});
                       chaos_ = std::make_unique<ChaosPlayer>(c.seed);
                   },
                   [&](const cmd::WatchRules& c) { rules_ = std::make_unique<ChaosRules>(c.options); },
                   [&](const cmd::ExpectRules&) { expectRules(); },
                   [&](const cmd::ExpectClickable& c) { expectClickable(c); },
                   [&](const AdCommand& c) {
                       // The helper returns the text of what went wrong, or nothing when the
                       // command held; the GUI checks below work the same way.
                       if (auto failed = runAdCommand(*world_, c)) fail(kExpectationFailed, *failed);
                   },
                   [&](const GuiExpect& c) {
                       if (auto failed = checkGui(*world_, c)) fail(kExpectationFailed, *failed);
                   },
               },
               command.body);
}

void Runner::stepFrames(int64_t count) {
    // stopRequested_ is tested before each frame, so a stop ends even a very long `frames` command
    // after the current frame.
    for (int64_t i = 0; i < count && !stopRequested_; ++i) {
        // The number the coming frame will have. Key changes due by then are applied before the
        // step, so that the frame sees them.
        const uint64_t next = world_->frameCount() + 1;
        for (auto it = pendingKeys_.begin(); it != pendingKeys_.end();) {
            if (it->frame <= next) {
                world_->input().setKey(it->key, it->down);
                it = pendingKeys_.erase(it);
            } else {
                ++it;
            }
        }
        // The chaos player chooses from the world as the last frame left it. Its lines go through
        // playLine() and execute(), so they are recorded like the script's own commands.
        if (chaos_)
            for (const std::string& line : chaos_->before(*world_)) playLine(line);
        autopilot_.steer(*world_);
        // After the autopilot: a recording holds the axes it set, so a replay needs no autopilot.
        if (recorder_) recorder_->frame(world_->input());
        // The step is fixed and does not follow the wall clock: at 60 fps, 60 frames make about
        // one second of game time however long they take to run.
        world_->step(dt_);
        // Rules are judged on the finished frame. A break stops the run only when stopOnRuleBreak_
        // is set; otherwise play goes on and `expect rules held` reports it later.
        if (rules_) {
            rules_->afterFrame(*world_);
            if (stopOnRuleBreak_ && rules_->broken()) stopRequested_ = true;
        }
        // The hooks come before the error and signal checks, so they also see a frame that turns
        // out to be the last.
        for (auto& hook : frameHooks_) hook(*world_);
        checkContentErrors();
        // Unlike a stop by the host, a signal fails the run. Throwing instead of exiting lets
        // run() report the line and still end the recording.
        if (const int s = stopSignal()) {
            stopSeen();
            fail(kScriptError, std::string("stopped by ") + signalName(s));
        }
        // If the host stops `frames 100` after its 40th frame, that command's line is stored.
        // After the 100th the command is complete, so run() stores the line of the next one
        // instead.
        if (hostFrame_ && !hostFrame_(*world_)) {
            // Stopped inside a command's frames: that command did not run to its end.
            if (!stopRequested_ && !stoppedAtLine_ && i + 1 < count) stoppedAtLine_ = line_;
            stopRequested_ = true;
        }
    }
}

void Runner::checkContentErrors() {
    // The scene manager holds load errors until they are asked for. They are taken here after each
    // command and frame, so the failure is reported at the line that was running.
    if (auto e = scenes_->takeError()) fail(kScriptError, contentError(*e));
}

void Runner::start(const cmd::Start& c) {
    if (started_) fail(kScriptError, "the game has already started; start may be given once");
    if (options_.content.empty()) fail(kScriptError, "no content folder to start from");
    // An index missing from the build list is refused here with a message of its own, before a
    // load is requested.
    if (!scenes_->hasBuildIndex(c.index))
        fail(kScriptError, "no scene at build index " + std::to_string(c.index) + " in the build list");
    started_ = true;
    auto load = scenes_->loadSceneAsync(c.index);
    // A load that fails at once is reported here, before a frame is spent on it.
    checkContentErrors();
    // Headless, the scene is built at the start of the next frame.
    stepFrames(1);
    // The load's own error comes first because it says more than the general message for an
    // unfinished load.
    if (load->error()) fail(kScriptError, *load->error());
    if (!load->isDone()) fail(kScriptError, "scene " + std::to_string(c.index) + " did not finish loading");
}

void Runner::pressKey(const cmd::KeyPress& c) {
    // A new command for a key cancels what is left of an earlier tap; otherwise the tap's queued
    // release would let go of a key that `down` has just pressed.
    std::erase_if(pendingKeys_, [&](const PendingKey& p) { return p.key == c.key; });
    using Action = cmd::KeyPress::Action;
    // A tap holds the key for exactly one frame. With frameCount() at 10, the press is queued for
    // frame 11 and the release for frame 12, and stepFrames() applies each before its step. Down
    // and up act at once and last until changed.
    if (c.action == Action::Tap) {
        const uint64_t next = world_->frameCount() + 1;
        pendingKeys_.push_back({next, c.key, true});
        pendingKeys_.push_back({next + 1, c.key, false});
    } else {
        world_->input().setKey(c.key, c.action == Action::Down);
    }
}

GameObject& Runner::objectFor(const Target& target, Component** component) {
    Resolved r = resolveTarget(*world_, target);
    if (!r) fail(kScriptError, "\"" + target.text + "\" names nothing: " + r.missing);
    // Null here means that the target named an object and no component; call() and fieldFor() then
    // expect the member as Type.name.
    if (component) *component = r.component;
    return *r.object;
}

void Runner::call(const cmd::Call& c) {
    Component* component = nullptr;
    GameObject& object = objectFor(c.target, &component);
    std::string opName = c.operation;
    // With a component as target, the operation name is used as it stands. With an object,
    // "Door.open" first picks the object's first live Door and then looks for open on it.
    if (!component) {
        auto [typeName, member] = splitTypeMember(c.operation);
        const TypeInfo* type = typeName.empty() ? nullptr : Registry::instance().find(typeName);
        if (!type)
            fail(kScriptError, "\"" + c.target.text + "\" is an object: name the operation as Type.operation, got \"" +
                                   c.operation + "\"");
        component = firstOfType(object, *type);
        if (!component) fail(kScriptError, objectPath(object) + " has no " + typeName);
        opName = member;
    }
    // The operation is looked up on the type of the component that was found, not on the type name
    // the script gave, and the messages below use that type's name.
    const TypeInfo* type = Registry::instance().typeOf(*component);
    if (!type) fail(kScriptError, "the component's type is not registered");
    const OperationInfo* op = type->operation(opName);
    if (!op) fail(kScriptError, type->name + " has no operation \"" + opName + "\"");
    // Both mismatches are refused, so a forgotten argument is not silently taken as 0 and a
    // needless one is not dropped.
    if (op->takesInt && !c.argument) fail(kScriptError, type->name + "." + opName + " needs an int argument");
    if (!op->takesInt && c.argument) fail(kScriptError, type->name + "." + opName + " takes no argument");
    // The 0 is passed only to operations that take no int, since the checks above have settled the
    // rest.
    op->call(*component, c.argument.value_or(0));
}

// Finds a component and one of its fields for `set` and for expectations. An object or component
// that is absent fails an expectation, as the game may have removed it, but is a script error for
// `set`. An unknown type or field name is a script error for both.
Runner::FieldAt Runner::fieldFor(const Target& target, const std::string& field, bool forExpect) {
    Component* component = nullptr;
    GameObject* object = nullptr;
    if (forExpect) {
        Resolved r = resolveTarget(*world_, target);
        if (!r) fail(kExpectationFailed, "expected " + target.text + " to exist, got none: " + r.missing);
        object = r.object;
        component = r.component;
    } else {
        object = &objectFor(target, &component);
    }
    std::string fieldName = field;
    if (!component) {
        auto [typeName, member] = splitTypeMember(field);
        const TypeInfo* type = typeName.empty() ? nullptr : Registry::instance().find(typeName);
        if (!type)
            fail(kScriptError,
                 "\"" + target.text + "\" is an object: name the field as Type.field, got \"" + field + "\"");
        component = firstOfType(*object, *type);
        if (!component) {
            const std::string why = objectPath(*object) + " has no " + typeName;
            if (forExpect) fail(kExpectationFailed, "expected " + target.text + " " + field + ", got none: " + why);
            fail(kScriptError, why);
        }
        fieldName = member;
    }
    const TypeInfo* type = Registry::instance().typeOf(*component);
    const FieldInfo* info = type ? type->field(fieldName) : nullptr;
    if (!info)
        fail(kScriptError, (type ? type->name : std::string("the component")) + " has no field \"" + fieldName + "\"");
    // type is not null here, because info could only have been found through it. The component
    // pointer belongs to the world, so the result should be used before another frame runs.
    return {component, info, type->name + "." + fieldName};
}

// Finds what a reference inside a field value names. A token that does not parse comes back as a
// reason in the missing text, not as an exception, so the caller can treat it like a target that
// was not found.
FieldTarget Runner::lookUp(std::string_view token) const {
    try {
        Resolved r = resolveTarget(*world_, parseTarget(token));
        return {r.object, r.component, r.missing};
    } catch (const TargetError& e) {
        return {nullptr, nullptr, e.what()};
    }
}

FieldLookups Runner::lookups() const {
    FieldLookups l;
    // The lookups capture this and read the live world, so they must not outlive the Runner.
    // Without a content folder, clip and texture are left unset.
    l.refs = [this](std::string_view t) { return lookUp(t); };
    // Names a scene file could use: the clips and images the project declares.
    if (!options_.content.empty()) {
        l.clip = [this](std::string_view n) { return scenes_->clip(n); };
        l.texture = [this](std::string_view n) { return scenes_->texture(n); };
    }
    return l;
}

void Runner::set(const cmd::Set& c) {
    FieldAt at = fieldFor(c.target, c.field, false);
    // The text is parsed by the field's own description before anything is written, so a bad value
    // leaves the component unchanged.
    FieldParse parsed = parseFieldValue(*at.field, c.value, lookups());
    if (!parsed.value) fail(kScriptError, at.label + ": " + parsed.error);
    // Writing can still refuse a value that parsed; the returned problem is reported with the same
    // Type.field label.
    if (auto problem = writeField(*at.field, *at.component, *parsed.value))
        fail(kScriptError, at.label + ": " + *problem);
}

void Runner::move(const cmd::Move& c) {
    // Only the resolved object is used, so a target that also names a component moves the whole
    // object.
    placeObject(objectFor(c.target), c.position, c.yaw);
}

void Runner::playLine(const std::string& line) {
    // Goes through the same parser and execute() as the script. Expectations are counted in run(),
    // so a line played from here never adds to that count.
    Script one = parseScript(line, file_);
    for (Command& c : one.commands) {
        // The parser numbers this text from its own start. Putting back the line of the running
        // command makes a failure point into the script the user wrote.
        c.line = line_;
        execute(c);
    }
}

void Runner::expectRules() {
    // Without `watch rules` no frame was judged, so passing here would mean nothing; it is
    // reported as a mistake in the script.
    if (!rules_) fail(kScriptError, "expect rules held: no watch rules before it");
    // Covers the frames stepped since the latest `watch rules`, as that command replaces rules_
    // with a new watcher.
    if (const auto& b = rules_->broken())
        fail(kExpectationFailed, "expected every rule to hold, got rule " + b->rule + " broken at frame " +
                                     std::to_string(b->frame) + ": " + b->message);
}

RunSummary Runner::summary() const {
    RunSummary s;
    // Before run() has created a world, the summary keeps its default values.
    if (!world_) return s;
    s.frames = world_->frameCount();
    s.expectations = expectationsHeld_;
    s.gameTime = world_->time();
    // scenes_ stays null if setUp() failed before reaching the scene manager; -1 then stands for
    // no scene.
    s.scene = scenes_ ? scenes_->activeBuildIndex() : -1;
    s.stoppedAtLine = stoppedAtLine_;
    for (const auto& [key, value] : world_->prefs().values()) s.prefs.emplace(key, value);
    return s;
}

}  // namespace pw::runner
