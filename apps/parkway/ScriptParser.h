#pragma once
// Reads scenario scripts (docs/scenario-format.md): tokens, commands, and their arguments,
// all checked before the first command runs.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Printable.h"
#include "Script.h"

namespace pw::runner {

// A fault in the script itself. line is 0 when the file as a whole is at fault.
class ScriptError : public std::runtime_error {
public:
    // what() would end at a NUL, so the message keeps control bytes escaped (Printable.h).
    ScriptError(int line, const std::string& message) : std::runtime_error(printable(message)), line_(line) {}
    int line() const { return line_; }

private:
    int line_;
};

struct Token {
    std::string text;
    bool quoted = false;
};

// Splits a line into tokens, dropping a comment. Throws ScriptError (line 0) on a bad quote.
std::vector<Token> tokenizeLine(std::string_view line);

Script parseScript(std::string_view text, std::string file);
// Every command a script line may start with (an unknown one is told this list).
const std::vector<std::string_view>& scriptCommandNames();
// An empty script, or one that runs no frame and checks nothing, would pass without testing
// anything: a ScriptError (line 0).
void checkScriptDoesSomething(const Script& script);
// Reads and parses a file, then checks it does something; file is the name messages use.
Script loadScript(const std::filesystem::path& path, std::string file);

// A recording (--record) starts and ends with these lines: one that starts with the first but
// lacks the last was cut off (a full disk, a killed run) and is refused, not replayed short.
// Recordings made before the end line existed start with another first line and replay as
// they always did.
inline constexpr std::string_view kRecordingFirstLine =
    "# Recorded by parkway: replay with `parkway run` to play the same frames again; it ends with a line of its own.";
inline constexpr std::string_view kRecordingLastLine = "# End of the recording.";

// Scripts are small; anything larger is not one.
inline constexpr std::uintmax_t kMaxScriptBytes = 4 * 1024 * 1024;

}  // namespace pw::runner
