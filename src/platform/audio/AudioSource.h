#pragma once
// A sound source. Headless runs keep the playback clock and a record of what was played, so
// the game's "is it still playing" logic works as on the device.
//
// Playback counts game time: a clip advances by deltaTime x |pitch| each frame from the frame
// after Play, so it stands still at time scale 0. A non-looping clip stops once it has run its
// length; a one-shot counts as playing for its clip's length. Changing clip while playing stops
// the playing clip (a source that "loses its clip" falls silent). Deactivating the object or
// disabling the source stops it; enabling it again plays the clip when playOnAwake is set.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/reflect/Assets.h"

namespace pw {

class AudioSource : public Component {
public:
    ClipRef clip;
    bool loop = false;
    float volume = 1;
    float pitch = 1;
    float spatialBlend = 0;  // 0: flat, 1: fully positional
    float minDistance = 1;
    float maxDistance = 500;
    bool playOnAwake = true;
    bool mute = false;

    struct PlayRecord {
        std::string clip;
        bool oneShot = false;
        float volume = 1;  // the source's volume, times the one-shot's scale
        double time = 0;   // game time of the call
    };
    static constexpr size_t kHistoryLimit = 256;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    void Play();
    void PlayOneShot(const ClipRef& oneShot, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();

    bool isPlaying() const;
    bool isPaused() const { return state_.paused; }
    // Position in the playing clip, seconds of clip time.
    float time() const;
    void setTime(float seconds);
    // volume x the listener volume, 0 when muted; distance is left to the desktop client.
    float effectiveVolume() const;

    // ---- record of plays (tests, the scenario runner)
    int playCount() const { return state_.playCount; }
    int oneShotCount() const { return state_.oneShotCount; }
    // The clip of the latest Play or PlayOneShot, "" before any.
    const std::string& lastPlayedClip() const { return state_.lastPlayed; }
    // The latest kHistoryLimit plays, oldest first.
    const std::deque<PlayRecord>& history() const { return state_.history; }

private:
    struct Voice {
        ClipRef clip;  // null: silent
        double position = 0;
        float volume = 1;
        uint64_t startFrame = 0;  // it first advances in the frame after this one
    };
    // Run-time state: a copy of the source (a spawned template) starts silent with no record.
    struct State {
        Voice main;  // what Play started
        std::vector<Voice> oneShots;
        bool paused = false;
        int playCount = 0, oneShotCount = 0;
        std::string lastPlayed;
        std::deque<PlayRecord> history;

        State() = default;
        State(const State&) {}
        State& operator=(const State&) { return *this; }
    };

    bool mainVoicePlaying() const;
    bool canPlay(const char* call) const;
    void remember(const ClipRef& c, bool oneShot, float vol);
    uint64_t currentFrame() const;

    State state_;
};

}  // namespace pw
