#pragma once
// Writes what was played as a scenario script: the script's own actions as they were given,
// and the input the world latched frame by frame (keys going down and up, axis values), with
// `frames N` between. Replaying the written script plays the same frames again; that is how a
// game played by hand becomes a test.
#include <array>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>

#include "platform/input/Input.h"

namespace pw::runner {

class Recorder {
public:
    explicit Recorder(std::ostream& out);
    // Writes nothing: the stream may be gone by then; finish() ends a recording.
    ~Recorder() = default;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // An action of the script, written as it stands, between the frames around it. Input fed
    // before it is written first; framesInside is how many frames the action runs itself
    // (`start` runs one), which the replay runs again without being told.
    void action(const std::string& line, const Input& input, int framesInside = 0);
    // Call just before each frame: writes what changed in the input since the last frame.
    void frame(const Input& input);
    void flush();
    // Writes the frames still pending and the end line that tells a whole recording from a
    // cut one (the script reader refuses a recording without it). Once; later calls do nothing.
    void finish();

private:
    void writeFrames();
    void writeInput(const Input& input);

    std::ostream& out_;
    std::array<bool, static_cast<size_t>(Key::Count)> keys_{};
    std::map<std::string, float, std::less<>> axes_;
    float tilt_ = 0;
    int64_t pendingFrames_ = 0;
    int64_t framesInsideAction_ = 0;
    bool finished_ = false;
};

// Floats written so that they read back as the same float.
std::string exactFloat(float value);

}  // namespace pw::runner
