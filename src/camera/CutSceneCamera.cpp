/*
 * Checks its target after the frame's updates; with no target, or one already destroyed, the
 * object goes off at the first check.
 */
#include "camera/CutSceneCamera.h"

#include "platform/core/GameObject.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(CutSceneCamera) {
    t.field("shownWith", &CutSceneCamera::shownWith);
}

void CutSceneCamera::LateUpdate() {
    const GameObject* with = shownWith.get();
    const bool shown = with && with->activeInHierarchy();
    if (shown) seen_ = true;
    if (!shown && (seen_ || !with)) gameObject().setActive(false);
}

}  // namespace pw
