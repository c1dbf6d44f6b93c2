/*
 * Sound runs on two threads that meet at one lock. The game thread calls update(), which compares
 * each AudioSource and motorbike with what it last saw and starts, stops or retunes voices in the
 * bank. SDL's audio thread calls callback(), which takes the same lock and has the bank mix its
 * voices into SDL's buffer. The bank does no locking of its own, so whoever touches it must hold
 * the lock. Samples are shared and constant, so many voices can read one clip, each with its own
 * position.
 */
#include "window/SoundMixer.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_set>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/kits/motorbike/MotorbikeController.h"
#include "platform/render/SceneView.h"

namespace pw::runner {

// Ids count up from 1 and are not reused, so 0 can stand for "no voice" and an id kept after its
// voice ended cannot reach a newer one.
uint64_t VoiceBank::start(Voice v) {
    const uint64_t id = next_++;
    voices_.emplace(id, std::move(v));
    return id;
}

void VoiceBank::stop(uint64_t id) { voices_.erase(id); }

bool VoiceBank::playing(uint64_t id) const { return voices_.count(id) != 0; }

// An id that is gone, or 0, is ignored, so callers need not check whether the voice still exists.
void VoiceBank::set(uint64_t id, float rate, float left, float right) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    it->second.rate = rate;
    it->second.left = left;
    it->second.right = right;
}

// The rate must not be negative, since the position is used as an index. A voice that ends exactly
// with the block stays in the bank, adding nothing, until the next call drops it.
void VoiceBank::mix(float* stereo, size_t frames) {
    std::fill(stereo, stereo + frames * 2, 0.0f);
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        const std::vector<float>& s = *v.samples;
        const double n = static_cast<double>(s.size());
        // An empty clip is dropped at once even when looping; otherwise the wrap below would
        // divide by a length of zero.
        bool done = s.empty();
        for (size_t f = 0; f < frames && !done; ++f) {
            if (v.position >= n) {
                if (!v.loop) {
                    done = true;
                    break;
                }
                // Keeps the overshoot so a loop stays in time: with 100 samples, position 100.5
                // wraps to 0.5.
                v.position = std::fmod(v.position, n);
            }
            const float x = s[static_cast<size_t>(v.position)];
            stereo[2 * f] += x * v.left;
            stereo[2 * f + 1] += x * v.right;
            v.position += v.rate;
        }
        it = done ? voices_.erase(it) : std::next(it);
    }
    // Clamped after all voices are summed, so their order does not matter: 0.8 + 0.7 - 0.6 gives
    // 0.9, where clamping along the way would give 0.4.
    for (size_t i = 0; i < frames * 2; ++i) stereo[i] = std::clamp(stereo[i], -1.0f, 1.0f);
}

// With blend 1, minDistance 5, distance 20 and pan 0.5, the rolloff is 5 / 20 = 0.25, so left is
// 0.125 and right 0.25. Panning only lowers the far side and never lifts the near one. With blend
// 0 both gains are 1 at any distance.
StereoGain spatialGain(float spatialBlend, float minDistance, float maxDistance, float distance, float pan) {
    const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    const float near = std::max(minDistance, 0.01f);
    float rolloff = distance <= near ? 1.0f : near / distance;
    if (distance > maxDistance) rolloff = 0;
    const float gain = (1 - blend) + blend * rolloff;
    const float p = std::clamp(pan, -1.0f, 1.0f) * blend;
    return {gain * std::min(1.0f, 1 - p), gain * std::min(1.0f, 1 + p)};
}

namespace {
void callback(void* user, Uint8* stream, int bytes) {
    auto* self = static_cast<std::pair<std::mutex*, VoiceBank*>*>(user);
    std::lock_guard<std::mutex> guard(*self->first);
    // A stereo frame is two floats, 8 bytes, so 8192 bytes are 1024 frames.
    self->second->mix(reinterpret_cast<float*>(stream), static_cast<size_t>(bytes) / (2 * sizeof(float)));
}
// The sound libraries under SDL (ALSA above all) print their own lines while they look for a
// device; the player hears about a missing one once, from us. Nothing else writes meanwhile.
class QuietStderr {
public:
    QuietStderr() {
        // Text already buffered goes out to the real stderr before the switch.
        std::fflush(stderr);
        saved_ = ::dup(2);
        const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Skipped when the old stderr could not be saved, because then it could not be put back.
        if (saved_ >= 0 && sink >= 0) ::dup2(sink, 2);
        if (sink >= 0) ::close(sink);
    }
    ~QuietStderr() {
        // Flushed while still redirected, so text buffered in the meantime is dropped too.
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, 2);
            ::close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};
}  // namespace

SoundMixer::SoundMixer() : hum_(engineHum()) {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        problem_ = SDL_GetError();
        return;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = callback;
    want.userdata = &target_;
    // The last 0 allows no changes to the format, so SDL converts if the device differs and mix()
    // can count on float stereo at kSampleRate.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        problem_ = SDL_GetError();
        return;
    }
    // SDL opens a device paused; the callback runs only from here on.
    SDL_PauseAudioDevice(device_, 0);
}

SoundMixer::~SoundMixer() {
    QuietStderr quiet;
    // Closing ends the callbacks before the lock and the bank they use are destroyed.
    if (device_) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Samples SoundMixer::clip(const std::string& name, float seconds) {
    // The name alone is the key, so the length counts only on the first request.
    auto it = clips_.find(name);
    if (it == clips_.end()) it = clips_.emplace(name, generateClip(name, seconds)).first;
    return it->second;
}

void SoundMixer::update(World& world) {
    // Without a device no callback would ever drain finished one-shots, so no voices are started.
    if (!device_) return;
    const render::SceneView view = render::viewOf(world);
    const Vec3 right = view.rotation * math::kRight;
    const float listener = std::clamp(world.listenerVolume(), 0.0f, 1.0f);
    auto heard = [&](const Vec3& at, float blend, float minD, float maxD, float volume) {
        const Vec3 d = at - view.position;
        const float dist = glm::length(d);
        // Pan is the sideways part of the direction: 1 fully right, 0 straight ahead or behind. A
        // source at the camera has no direction and is centred.
        const float pan = dist > 1e-3f ? glm::dot(d / dist, right) : 0.0f;
        StereoGain g = spatialGain(blend, minD, maxD, dist, pan);
        return StereoGain{g.left * volume, g.right * volume};
    };

    std::lock_guard<std::mutex> guard(lock_);
    for (auto& [src, t] : sources_) t.seen = false;
    for (AudioSource* s : world.findObjectsOfType<AudioSource>()) {
        Tracked& t = sources_[s];
        t.seen = true;
        const StereoGain g = heard(s->gameObject().transform().position(), s->spatialBlend, s->minDistance,
                                   s->maxDistance, s->effectiveVolume());
        // A changed count means play was called again, so the clip restarts even if it was already
        // sounding. The voice loops whatever its length, because the source decides when it ends.
        if (s->playCount() != t.plays) {
            t.plays = s->playCount();
            bank_.stop(t.voice);
            t.voice = 0;
            if (s->clip)
                t.voice = bank_.start({clip(s->clip->name, s->clip->length), 0, std::abs(s->pitch), g.left, g.right, true});
        }
        if (s->oneShotCount() != t.oneShots) {
            // The new one-shots are the latest entries of the record.
            int fresh = s->oneShotCount() - t.oneShots;
            t.oneShots = s->oneShotCount();
            // Walks back from the newest entry, passing over ordinary plays: a count going from 3
            // to 5 starts the last two one-shots.
            for (auto it = s->history().rbegin(); it != s->history().rend() && fresh > 0; ++it)
                if (it->oneShot) {
                    --fresh;
                    const float v = s->mute ? 0 : it->volume * listener;
                    const StereoGain o = heard(s->gameObject().transform().position(), s->spatialBlend, s->minDistance,
                                               s->maxDistance, v);
                    // The id is not kept: a one-shot holds the gains it started with and plays out
                    // even if its source goes away.
                    bank_.start({clip(it->clip, 1), 0, 1, o.left, o.right, false});
                }
        }
        if (t.voice && !s->isPlaying()) {
            bank_.stop(t.voice);
            t.voice = 0;
        }
        bank_.set(t.voice, std::abs(s->pitch), g.left, g.right);
    }
    for (auto it = sources_.begin(); it != sources_.end();) {
        // A source the world no longer lists is known here only by its address, which is compared
        // and never followed.
        if (!it->second.seen) {
            bank_.stop(it->second.voice);
            it = sources_.erase(it);
        } else {
            ++it;
        }
    }
    // The engines: idle revs at the bottom of a gear, rising as it runs towards its shift.
    std::unordered_set<const void*> running;
    for (MotorbikeController* bike : world.findObjectsOfType<MotorbikeController>()) {
        // A disabled bike is left out of the running set, so the loop at the end stops its hum.
        if (!bike->enabled()) continue;
        running.insert(bike);
        uint64_t& voice = hums_[bike];
        if (!voice) voice = bank_.start({hum_, 0, 0.5f, 0, 0, true});
        // Power 0 plays the hum at half speed, 30 at normal speed and 100 at about 2.17. A paused
        // world gives rate 0, which holds the position until time runs again.
        const float rate = (world.timeScale() > 0 ? 0.5f + std::clamp(bike->shiftPower, 0.0f, 100.0f) / 60.0f : 0.0f);
        const StereoGain g = heard(bike->gameObject().transform().position(), 1, 5, 200, 0.6f * listener);
        bank_.set(voice, rate, g.left, g.right);
    }
    for (auto it = hums_.begin(); it != hums_.end();) {
        if (!running.count(it->first)) {
            bank_.stop(it->second);
            it = hums_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace pw::runner
