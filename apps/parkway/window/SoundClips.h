#pragma once
// Small generated clips for the sounds content names but ships no recording of: the window
// must be audible. Chosen by words in the clip name; mono float samples at kSampleRate.
#include <memory>
#include <string_view>
#include <vector>

namespace pw::runner {

inline constexpr int kSampleRate = 48000;
using Samples = std::shared_ptr<const std::vector<float>>;

// A clip of about the given length (long music is a loop of a few bars; one-shots at most a
// few seconds): "music" a loop of chords, "horn" a two-tone horn, "indicator"/"tick" a relay
// tick, "click" a blip, "crash" a noise burst, "jingle"/"win" rising notes, "beep" pulses,
// anything else a soft tone.
Samples generateClip(std::string_view name, float seconds);
// One second of engine hum at kHumHz, played faster or slower to follow the revs.
inline constexpr float kHumHz = 100;
Samples engineHum();

}  // namespace pw::runner
