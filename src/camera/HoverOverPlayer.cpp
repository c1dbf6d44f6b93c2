#include "camera/HoverOverPlayer.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(HoverOverPlayer) {
    t.field("height", &HoverOverPlayer::height).field("ahead", &HoverOverPlayer::ahead);
}

void HoverOverPlayer::Update() {
    // The vehicle is spawned after the level starts and may be replaced (a restart).
    if (!player_) player_ = world()->findWithTag("Player");
    const GameObject* p = player_.get();
    if (!p) return;
    const Transform& t = p->transform();
    Vec3 forward = t.forward();
    forward.y = 0;
    forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : math::kForward;
    transform().setPosition(t.position() + forward * ahead + math::kUp * height);
}

}  // namespace pw
