#pragma once
// Plays named clips on game time: the AnimationClip tracks on the same object, each moving
// that object or a child. Several clips may run at once; a clip played again starts over.
// A clip that does not loop holds its last pose and stops. Time scale 0 holds every clip.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Weak.h"

namespace pw {

class AnimationClip;

class Animation : public Component {
public:
    std::string playAutomatically;  // clip started when the object wakes; empty: none
    float speed = 1;                // playback speed of every clip (0 holds them)

    void Awake() override;
    void Update() override;

    // False (and a warning) when the object has no track of that clip.
    bool Play(std::string_view clip);
    void Stop(std::string_view clip);
    void StopAll();
    bool isPlaying(std::string_view clip) const;
    bool hasClip(std::string_view clip) const;
    // Seconds the clip has played (its clock keeps counting past the end of a looping clip).
    float clipTime(std::string_view clip) const;
    float clipLength(std::string_view clip) const;

private:
    struct Track {
        Weak<AnimationClip> source;
        Weak<GameObject> target;
        Vec3 restPosition{0};
        Quat restRotation{1, 0, 0, 0};
    };
    struct Playback {
        std::string clip;
        float time = 0;
        float length = 0;
        bool playing = false;
    };
    void bindTracks();
    void apply(const Playback& p) const;
    Playback* find(std::string_view clip);
    const Playback* find(std::string_view clip) const;

    std::vector<Track> tracks_;
    std::vector<Playback> clips_;
    Handle boundTo_;  // the object the tracks were bound on (a copy binds its own)
};

}  // namespace pw
