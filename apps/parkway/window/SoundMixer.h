#pragma once
// The window's sound: every playing AudioSource of the world as a voice through SDL audio,
// with its volume (times the listener volume), pitch, spatial attenuation and pan from the
// camera, plus an engine hum for each active motorbike whose pitch follows its gearbox. The
// world keeps the playback clocks (a source says when it stops); the mixer only sounds them.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <unordered_map>

#include "window/SoundClips.h"

namespace pw {
class World;
class AudioSource;
}  // namespace pw

namespace pw::runner {

struct Voice {
    Samples samples;
    double position = 0;  // in samples
    float rate = 1;       // playback speed (pitch)
    float left = 1, right = 1;
    bool loop = false;    // the buffer wraps until the voice is stopped
};

// Voices mixed into interleaved stereo; a finished one-shot drops out.
class VoiceBank {
public:
    uint64_t start(Voice v);
    void stop(uint64_t id);
    bool playing(uint64_t id) const;
    void set(uint64_t id, float rate, float left, float right);
    void mix(float* stereo, size_t frames);
    size_t size() const { return voices_.size(); }

private:
    std::map<uint64_t, Voice> voices_;
    uint64_t next_ = 1;
};

// Gains of a source heard from a listener: distance rolloff (inverse from minDistance, silent
// past maxDistance) and a pan, both blended in by spatialBlend.
struct StereoGain {
    float left = 1, right = 1;
};
StereoGain spatialGain(float spatialBlend, float minDistance, float maxDistance, float distance, float pan);

class SoundMixer {
public:
    // Opens the default audio device; without one the game stays silent (problem() says why).
    SoundMixer();
    ~SoundMixer();
    SoundMixer(const SoundMixer&) = delete;
    SoundMixer& operator=(const SoundMixer&) = delete;

    void update(World& world);
    bool open() const { return device_ != 0; }
    // What SDL said when no device opened.
    const std::string& problem() const { return problem_; }

private:
    struct Tracked {
        int plays = 0, oneShots = 0;
        uint64_t voice = 0;
        bool seen = false;
    };
    Samples clip(const std::string& name, float seconds);

    uint32_t device_ = 0;
    std::string problem_;
    std::mutex lock_;
    VoiceBank bank_;
    std::pair<std::mutex*, VoiceBank*> target_{&lock_, &bank_};  // what the audio thread mixes
    std::unordered_map<const AudioSource*, Tracked> sources_;
    std::unordered_map<const void*, uint64_t> hums_;
    std::unordered_map<std::string, Samples> clips_;
    Samples hum_;
};

}  // namespace pw::runner
