/*
 * Plays the clip in Start and slows it to kSpeed; an object without an Animation is left alone.
 */
#include "objectives/PlayParkAnimation.h"

#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(PlayParkAnimation) {}

void PlayParkAnimation::Start() {
    Animation* anim = gameObject().getComponent<Animation>();
    if (!anim) return;
    anim->Play(kClip);
    anim->speed = kSpeed;
}

}  // namespace pw
