/*
 * Looks up a camera manager in Start only if the content names none, and ignores entries when none
 * was found; nothing here restores the height on leaving.
 */
#include "camera/CameraChange.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/kits/car/CarCameraManager.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(CameraChange) {
    t.field("camScript", &CameraChange::camScript);
}

void CameraChange::Start() {
    if (!camScript) camScript = world()->findObjectOfType<CarCameraManager>();
}

void CameraChange::OnTriggerEnter(Collider&) {
    Log::info("Entered", &gameObject());
    if (CarCameraManager* cam = camScript.get()) cam->setHeight(kHeight);
}

}  // namespace pw
