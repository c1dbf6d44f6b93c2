/*
 * Adds to a running texture offset in proportion to frame time and hands it to the renderer on the
 * same object.
 */
#include "camera/RotateGlow.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/Renderer.h"

namespace pw {

PW_REGISTER(RotateGlow) {
    t.field("mat", &RotateGlow::mat).field("rate", &RotateGlow::rate).field("val", &RotateGlow::val);
}

void RotateGlow::Start() {
    // Start overwrites all three fields, including values set in a scene.
    mat = gameObject().getComponent<Renderer>();
    rate = {1, 1};
    val = {0, 0};
}

void RotateGlow::Update() {
    val += rate * world()->deltaTime() * kScrollSpeed;
    if (Renderer* r = mat.get()) r->textureOffset = val;
}

}  // namespace pw
