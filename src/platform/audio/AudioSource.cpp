/*
 * Tracks playback as clocks and counters. One main voice follows the clip field while one-shots
 * run beside it, all moved by Update on the world's delta time scaled by pitch. A single paused
 * flag freezes them together, and Play, Stop or UnPause clears it for all of them. The end of a
 * voice is judged by its position against the clip's length, and isPlaying tests that itself
 * rather than wait for Update to clean up.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(AudioSource) {
    t.field("clip", &AudioSource::clip)
        .field("loop", &AudioSource::loop)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .op("Play", &AudioSource::Play)
        .op("Stop", &AudioSource::Stop)
        .op("Pause", &AudioSource::Pause)
        .op("UnPause", &AudioSource::UnPause);
}

namespace {
// Frame lengths such as 1/60 s do not add up exactly to a clip's length.
constexpr double kEndEpsilon = 1e-6;

bool finished(const ClipRef& c, double position) {
    return position + kEndEpsilon >= c->length;
}
}  // namespace

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Update() {
    if (state_.paused) return;
    // The absolute value makes a negative pitch run the clock forward at the same rate.
    const double step = static_cast<double>(world()->deltaTime()) * std::abs(pitch);
    const uint64_t frame = currentFrame();

    Voice& m = state_.main;
    if (m.clip && m.clip != clip) m.clip = nullptr;  // the clip was swapped or taken away
    // A voice started during this frame first moves in the next one, since this frame's delta
    // covers time before it began.
    if (m.clip && m.startFrame != frame) {
        m.position += step;
        if (loop) {
            // fmod by zero gives no usable number, so a clip of no length stays at 0. Otherwise
            // the overshoot is kept: in a 2 s clip, 2.25 becomes 0.25 and the loop does not drift.
            if (m.clip->length > 0)
                m.position = std::fmod(m.position, static_cast<double>(m.clip->length));
            else
                m.position = 0;
        } else if (finished(m.clip, m.position)) {
            m.clip = nullptr;
            m.position = 0;
        }
    }
    for (Voice& v : state_.oneShots)
        if (v.startFrame != frame) v.position += step;
    std::erase_if(state_.oneShots, [](const Voice& v) { return finished(v.clip, v.position); });
}

bool AudioSource::canPlay(const char* call) const {
    if (isActiveAndEnabled()) return true;
    Log::warning(std::string(call) + ": cannot play a disabled audio source", &gameObject());
    return false;
}

void AudioSource::Play() {
    if (!clip || !canPlay("Play")) return;
    state_.main = Voice{clip, 0.0, volume, currentFrame()};
    state_.paused = false;
    ++state_.playCount;
    remember(clip, false, volume);
}

void AudioSource::PlayOneShot(const ClipRef& oneShot, float volumeScale) {
    if (!oneShot) {
        Log::warning("PlayOneShot was called without a clip", &gameObject());
        return;
    }
    if (!canPlay("PlayOneShot")) return;
    // The voice's volume is fixed now: source volume 0.5 and scale 0.5 give 0.25, whatever volume
    // is set to later. The paused flag is left alone, so on a paused source the voice waits until
    // that is lifted.
    state_.oneShots.push_back(Voice{oneShot, 0.0, volume * volumeScale, currentFrame()});
    ++state_.oneShotCount;
    remember(oneShot, true, volume * volumeScale);
}

void AudioSource::Stop() {
    state_.main = Voice{};
    state_.oneShots.clear();
    state_.paused = false;
}

void AudioSource::Pause() {
    // Without the test, pausing a silent source would hold back a later one-shot.
    if (isPlaying()) state_.paused = true;
}

void AudioSource::UnPause() {
    state_.paused = false;
}

bool AudioSource::mainVoicePlaying() const {
    const Voice& m = state_.main;
    // Comparing with clip makes a swapped clip count as stopped at once, before Update drops the
    // voice. The paused flag is not looked at, so time and setTime also work on a paused source.
    return m.clip && m.clip == clip && (loop || !finished(m.clip, m.position));
}

bool AudioSource::isPlaying() const {
    if (state_.paused) return false;
    if (mainVoicePlaying()) return true;
    return std::any_of(state_.oneShots.begin(), state_.oneShots.end(),
                       [](const Voice& v) { return !finished(v.clip, v.position); });
}

float AudioSource::time() const {
    return mainVoicePlaying() ? static_cast<float>(state_.main.position) : 0.0f;
}

void AudioSource::setTime(float seconds) {
    if (!mainVoicePlaying()) return;
    const double len = state_.main.clip->length;
    // A seek past the end lands on the full length, which finishes a clip that does not loop.
    state_.main.position = std::clamp(static_cast<double>(seconds), 0.0, len);
}

float AudioSource::effectiveVolume() const {
    if (mute) return 0;
    const float listener = world() ? world()->listenerVolume() : 1.0f;
    return std::clamp(volume, 0.0f, 1.0f) * listener;
}

void AudioSource::remember(const ClipRef& c, bool oneShot, float vol) {
    state_.lastPlayed = c->name;
    state_.history.push_back({c->name, oneShot, vol, world() ? world()->time() : 0.0});
    if (state_.history.size() > kHistoryLimit) state_.history.pop_front();
}

uint64_t AudioSource::currentFrame() const {
    return world() ? world()->frameCount() : 0;
}

}  // namespace pw
