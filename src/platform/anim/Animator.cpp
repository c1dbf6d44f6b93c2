/*
 * Keeps one flag per parameter name and turns a change of that flag into Play or Stop on an
 * Animation. A name is looked up in parameters, and the same index then reads values_ and clips.
 * Only a change acts, so setting true twice does not restart a clip; the parameter has to go
 * through false first.
 */
#include "platform/anim/Animator.h"

#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/reflect/Registry.h"

namespace pw {

void Animator::Awake() {
    // A SetBool made before the object woke is kept.
    if (values_.size() < parameters.size()) values_.resize(parameters.size(), 0);
    if (clips.size() > parameters.size())
        Log::warning("Animator: " + std::to_string(clips.size() - parameters.size()) +
                         " clip(s) without a parameter are never played",
                     &gameObject());
}

void Animator::SetBool(std::string_view parameter, bool value) {
    const int i = indexOf(parameter);
    if (i < 0) {
        Log::warning("Animator: no parameter \"" + std::string(parameter) + "\"", &gameObject());
        return;
    }
    // Needed when a call comes before Awake and values_ is still shorter than the parameter list.
    if (values_.size() < parameters.size()) values_.resize(parameters.size(), 0);
    if (static_cast<bool>(values_[i]) == value) return;
    // Stored before the clip is looked up, so GetBool follows the call even when there is no clip
    // or Animation to drive.
    values_[i] = value;
    const size_t at = static_cast<size_t>(i);
    if (at >= clips.size() || clips[at].empty()) return;
    Animation* a = target();
    if (!a) {
        Log::warning("Animator: no Animation to play \"" + clips[at] + "\"", &gameObject());
        return;
    }
    if (value)
        a->Play(clips[at]);
    else
        a->Stop(clips[at]);
}

bool Animator::GetBool(std::string_view parameter) const {
    const int i = indexOf(parameter);
    return i >= 0 && static_cast<size_t>(i) < values_.size() && values_[i];
}

bool Animator::hasParameter(std::string_view parameter) const { return indexOf(parameter) >= 0; }

int Animator::indexOf(std::string_view parameter) const {
    // With a repeated name the first entry wins, so a later duplicate and its clip are not
    // reached.
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i] == parameter) return static_cast<int>(i);
    return -1;
}

Animation* Animator::target() const {
    if (Animation* a = animation.get()) return a;
    return gameObject().getComponent<Animation>();
}

}  // namespace pw

using pw::Animator;
PW_REGISTER(Animator) {
    t.field("animation", &Animator::animation).field("parameters", &Animator::parameters).field("clips", &Animator::clips);
}
