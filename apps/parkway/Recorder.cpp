/*
 * Turns what happens during play into lines of a script. Frames are counted rather than written,
 * and the count goes out as one `frames N` line when an input change, an action, a flush or the
 * end comes, so that line lands between the right frames. The keys, axes and tilt last seen are
 * kept, and input is written where it differs from them.
 */
#include "Recorder.h"

#include <cstdio>

#include "ScriptParser.h"

namespace pw::runner {

// Nine significant digits are enough to bring any finite float back unchanged; 0.1f is written as
// 0.100000001.
std::string exactFloat(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(value));
    return buf;
}

Recorder::Recorder(std::ostream& out) : out_(out) { out_ << kRecordingFirstLine << "\n"; }

void Recorder::finish() {
    if (finished_) return;
    finished_ = true;
    writeFrames();
    out_ << kRecordingLastLine << "\n";
    out_.flush();
}

void Recorder::writeFrames() {
    if (pendingFrames_ > 0) out_ << "frames " << pendingFrames_ << "\n";
    pendingFrames_ = 0;
}

void Recorder::action(const std::string& line, const Input& input, int framesInside) {
    if (finished_) return;
    writeInput(input);
    writeFrames();
    out_ << line << "\n";
    framesInsideAction_ = framesInside;
}

void Recorder::frame(const Input& input) {
    if (finished_) return;
    writeInput(input);
    // After `start` with framesInside 1, the next frame uses up that 1 and pendingFrames_ stays 0.
    if (framesInsideAction_ > 0)
        --framesInsideAction_;
    else
        ++pendingFrames_;
}

void Recorder::writeInput(const Input& input) {
    bool changed = false;
    auto emit = [&](const std::string& line) {
        // The pending frames ran with the old input, so their count must come before the first
        // change.
        if (!changed) writeFrames();
        changed = true;
        out_ << line << "\n";
    };
    for (size_t i = 0; i < keys_.size(); ++i) {
        const Key key = static_cast<Key>(i);
        const bool down = input.rawKey(key);
        if (down != keys_[i]) emit(std::string("key ") + keyName(key) + (down ? " down" : " up"));
        keys_[i] = down;
    }
    for (const auto& [name, value] : input.rawAxes()) {
        auto it = axes_.find(name);
        if (it == axes_.end() || it->second != value) {
            // Axis names with spaces or quotes are quoted as the script reader expects.
            std::string quoted = "\"";
            for (char c : name) {
                if (c == '"' || c == '\\') quoted += '\\';
                quoted += c;
            }
            quoted += '"';
            emit("axis " + quoted + " " + exactFloat(value));
            axes_[name] = value;
        }
    }
    if (input.rawTilt() != tilt_) emit("tilt " + exactFloat(input.rawTilt()));
    tilt_ = input.rawTilt();
}

void Recorder::flush() {
    if (finished_) return;
    writeFrames();
    out_.flush();
}

}  // namespace pw::runner
