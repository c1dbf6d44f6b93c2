/*
 * Binds the clip tracks on this object to their targets, then advances one clock per clip name and
 * writes the sampled poses into the targets' transforms. bindTracks fills two lists: tracks_, with
 * an entry per usable track, and clips_, with one clock per distinct name, so tracks that share a
 * name move together. Play and Update both go through apply, which picks the tracks by name. Where
 * two running clips move the same target, the one later in clips_ is written last in Update and
 * its pose stays.
 */
#include "platform/anim/Animation.h"

#include <algorithm>

#include "platform/anim/AnimationClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/reflect/Registry.h"

namespace pw {

void Animation::Awake() {
    // A Play that came before the object woke has bound already; keep its clock.
    if (!(boundTo_ == gameObject().handle())) bindTracks();
    if (!playAutomatically.empty()) Play(playAutomatically);
}

// Tracks are found once, when the object wakes, and the rest poses taken then; a copy of a
// template binds its own children when it wakes.
void Animation::bindTracks() {
    // Both lists are rebuilt from nothing, which loses every running clock, so callers compare
    // boundTo_ first.
    tracks_.clear();
    clips_.clear();
    for (AnimationClip* c : gameObject().getComponents<AnimationClip>()) {
        c->sortKeys();
        GameObject* target = c->path.empty() ? &gameObject() : gameObject().findChild(c->path);
        // Such a track is dropped whole: a clip whose tracks all fail here gets no entry in
        // clips_, and Play then refuses it.
        if (!target) {
            Log::warning("Animation: clip \"" + c->clip + "\" names no child \"" + c->path + "\"", &gameObject());
            continue;
        }
        Track t;
        t.source = Weak<AnimationClip>(c);
        t.target = Weak<GameObject>(target);
        t.restPosition = target->transform().localPosition();
        t.restRotation = target->transform().localRotation();
        tracks_.push_back(t);
        Playback* p = find(c->clip);
        if (!p) {
            clips_.push_back(Playback{c->clip, 0, 0, false});
            p = &clips_.back();
        }
        // The longest track sets the clip's length: tracks of 1 s and 4 s give a clip of 4 s.
        p->length = std::max(p->length, c->length());
    }
    boundTo_ = gameObject().handle();
}

void Animation::Update() {
    const float dt = world()->deltaTime() * speed;
    for (Playback& p : clips_) {
        if (!p.playing) continue;
        p.time += dt;
        // Applied before the end test, so the step that passes the end still writes the last pose:
        // at length 2, a time of 2.03 is held to 2 by wrapTime, and only then does the clip stop.
        apply(p);
        // One looping track is enough to keep the whole clip running.
        bool loops = false;
        for (const Track& t : tracks_)
            if (AnimationClip* c = t.source.get(); c && c->clip == p.clip && c->loop) loops = true;
        if (!loops && p.time >= p.length) p.playing = false;
    }
}

void Animation::apply(const Playback& p) const {
    for (const Track& t : tracks_) {
        AnimationClip* c = t.source.get();
        GameObject* target = t.target.get();
        if (!c || !target || c->clip != p.clip) continue;
        // Wraps over the clip's length, not the track's own: in a looping 4 s clip, a 1 s track
        // holds its last pose from 1 to 4 and restarts with the others.
        const float time = c->wrapTime(p.time, p.length);
        Transform& tr = target->transform();
        if (c->hasPosition()) {
            const Vec3 v = c->samplePosition(time);
            tr.setLocalPosition(c->relative ? t.restPosition + v : v);
        }
        if (c->hasRotation()) {
            const Quat q = math::fromEuler(c->sampleRotation(time));
            tr.setLocalRotation(c->relative ? t.restRotation * q : q);
        }
    }
}

bool Animation::Play(std::string_view clip) {
    if (!(boundTo_ == gameObject().handle())) bindTracks();
    Playback* p = find(clip);
    if (!p) {
        Log::warning("Animation: no clip \"" + std::string(clip) + "\"", &gameObject());
        return false;
    }
    p->time = 0;
    p->playing = true;
    apply(*p);  // the first pose shows at once, not a frame late
    return true;
}

void Animation::Stop(std::string_view clip) {
    if (Playback* p = find(clip)) p->playing = false;
}

void Animation::StopAll() {
    for (Playback& p : clips_) p.playing = false;
}

bool Animation::isPlaying(std::string_view clip) const {
    const Playback* p = find(clip);
    return p && p->playing;
}

bool Animation::hasClip(std::string_view clip) const { return find(clip) != nullptr; }

float Animation::clipTime(std::string_view clip) const {
    const Playback* p = find(clip);
    return p ? p->time : 0.0f;
}

float Animation::clipLength(std::string_view clip) const {
    const Playback* p = find(clip);
    return p ? p->length : 0.0f;
}

Animation::Playback* Animation::find(std::string_view clip) {
    for (Playback& p : clips_)
        if (p.clip == clip) return &p;
    return nullptr;
}

const Animation::Playback* Animation::find(std::string_view clip) const {
    for (const Playback& p : clips_)
        if (p.clip == clip) return &p;
    return nullptr;
}

}  // namespace pw

using pw::Animation;
PW_REGISTER(Animation) {
    t.field("playAutomatically", &Animation::playAutomatically)
        .field("speed", &Animation::speed)
        .op("StopAll", &Animation::StopAll);
}
