// Feeds arbitrary bytes to the scenario script parser. Bad scripts end in ScriptError naming
// the line; nothing else may escape, crash or hang.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "parkway/ScriptParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        pw::runner::parseScript(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.scn");
    } catch (const pw::runner::ScriptError&) {
        // refused: the expected outcome for most inputs
    }
    return 0;
}
