#include "platform/kits/aidriver/AntiRollBar.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(AntiRollBar) {
    using C = AntiRollBar;
    t.field("wheelL", &C::wheelL).field("wheelR", &C::wheelR).field("antiRoll", &C::antiRoll);
}

namespace {
// Compression 0 (extended or in the air) to 1 (fully compressed).
float compression(const WheelCollider& w) {
    if (!w.isGrounded() || !(w.suspensionDistance > 0)) return 0;
    return 1 - w.suspensionLength() / w.suspensionDistance;
}
}  // namespace

void AntiRollBar::FixedUpdate() {
    WheelCollider* l = wheelL.get();
    WheelCollider* r = wheelR.get();
    if (!l || !r) return;
    Rigidbody* body = l->attachedRigidbody();
    if (!body || body != r->attachedRigidbody()) return;
    const float force = (compression(*l) - compression(*r)) * antiRoll;
    if (force == 0) return;
    // The more compressed side is lifted and the other pulled down, as a bar between them would.
    Vec3 pl, pr;
    Quat ql, qr;
    l->worldPose(pl, ql);
    r->worldPose(pr, qr);
    if (l->isGrounded()) body->AddForceAtPosition(l->transform().up() * force, pl);
    if (r->isGrounded()) body->AddForceAtPosition(r->transform().up() * -force, pr);
}

}  // namespace pw
