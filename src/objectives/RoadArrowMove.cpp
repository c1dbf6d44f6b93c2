#include "objectives/RoadArrowMove.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/Renderer.h"

namespace pw {

PW_REGISTER(RoadArrowMove) {
    t.field("scrollspeed", &RoadArrowMove::scrollspeed).field("rend", &RoadArrowMove::rend);
}

void RoadArrowMove::Start() {
    rend = gameObject().getComponent<Renderer>();
}

void RoadArrowMove::Update() {
    Renderer* r = rend.get();
    if (!r) return;
    // Computed in double: game time grows all session and a float product would start to step.
    r->textureOffset = Vec2(static_cast<float>(-world()->time() * scrollspeed), 0.0f);
}

}  // namespace pw
