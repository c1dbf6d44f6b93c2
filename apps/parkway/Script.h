#pragma once
// A parsed scenario script: one command per line, checked for form before anything runs.
// The format is described in docs/scenario-format.md.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "AdCommands.h"
#include "Autopilot.h"
#include "ChaosPlayer.h"
#include "ChaosRules.h"
#include "GuiExpect.h"
#include "Targets.h"
#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace pw::runner {

enum class CompareOp { Eq, Ne, Lt, Le, Gt, Ge };

namespace cmd {
struct PrefsSet {
    std::string key;
    int32_t value = 0;
};
struct PrefsDelete {
    std::string key;
};
struct Start {
    int32_t index = 0;
};
struct Frames {
    int64_t count = 0;
};
struct Seconds {
    double seconds = 0;
};
struct KeyPress {
    enum class Action { Down, Up, Tap };
    Key key = Key::Escape;
    Action action = Action::Tap;
};
struct Axis {
    std::string name;
    float value = 0;
};
struct Click {
    Target target;
};
struct Hold {
    Target target;
    Vec2 offset{0, 0};  // finger from the control's centre, pixels (a joystick's drag)
};
struct Release {
    Target target;
};
struct Tilt {
    float tilt = 0;
};
struct Tap {
    Vec2 point{0, 0};  // reference-screen pixels, origin top left
};
struct Pointer {
    bool down = true;  // false: the finger comes up
    Vec2 point{0, 0};  // reference-screen pixels, origin top left
};
struct Call {
    Target target;
    std::string operation;
    std::optional<int32_t> argument;
};
struct Set {
    Target target;
    std::string field;
    std::string value;
};
struct Move {
    Target target;
    Vec3 position{0, 0, 0};
    std::optional<float> yaw;
};
struct Background {
    bool background = true;  // false: back to the foreground
};
struct ExpectPref {
    enum class Mode { Compare, Absent, Present };
    std::string key;
    Mode mode = Mode::Compare;
    CompareOp op = CompareOp::Eq;
    int32_t value = 0;
};
struct ExpectActive {
    Target target;
    bool active = true;
};
struct ExpectExists {
    Target target;
    bool exists = true;
};
struct ExpectText {
    Target target;
    std::string text;
};
struct ExpectField {
    Target target;
    std::string field;
    CompareOp op = CompareOp::Eq;
    std::string value;
};
struct ExpectClickable {
    Target target;
    bool clickable = true;
};
struct ExpectPosition {
    Target target;
    Vec3 position{0, 0, 0};
    float tolerance = 0.01f;
};
struct ExpectScene {
    int32_t index = 0;
};
struct ExpectTimeScale {
    float value = 1;
};
struct ExpectVolume {
    float value = 1;
};
struct ExpectAxis {
    std::string name;
    CompareOp op = CompareOp::Eq;
    float value = 0;
};
struct ExpectLog {
    std::string line;
    bool present = true;  // false: `expect nolog`
};
}  // namespace cmd

using CommandBody =
    std::variant<cmd::PrefsSet, cmd::PrefsDelete, cmd::Start, cmd::Frames, cmd::Seconds, cmd::KeyPress, cmd::Axis,
                 cmd::Click, cmd::Hold, cmd::Release, cmd::Tilt, cmd::Tap, cmd::Pointer, cmd::Call, cmd::Set, cmd::Move, cmd::Background,
                 cmd::ExpectPref, cmd::ExpectActive, cmd::ExpectExists, cmd::ExpectText, cmd::ExpectField, cmd::ExpectScene,
                 cmd::ExpectPosition, cmd::ExpectTimeScale, cmd::ExpectVolume, cmd::ExpectLog, cmd::ExpectAxis,
                 cmd::ExpectClickable, AdCommand, cmd::Drive, GuiExpect, cmd::DriveChaos, cmd::WatchRules,
                 cmd::ExpectRules>;

struct Command {
    int line = 0;  // 1-based line in the script
    CommandBody body;
    std::string text;  // the line as written (a recording repeats actions word for word)
};

struct Script {
    std::string file;  // as named on the command line; messages start with it
    std::vector<Command> commands;
};

// What a command does to a run: runs frames (start, frames N > 0, seconds S > 0) or checks
// something (every expectation). A script that does neither is a mistake. New commands that
// run frames or check must be listed in Script.cpp.
bool runsFrames(const CommandBody& body);
bool isExpectation(const CommandBody& body);

const char* compareOpText(CompareOp op);
std::optional<CompareOp> compareOpFromText(std::string_view text);
// Equal within tolerance counts as equal for every operator.
bool compareNumbers(double actual, CompareOp op, double expected, double tolerance);

}  // namespace pw::runner
