/*
 * Polls the C key in Update and asks the app services for a screenshot on the press.
 */
#include "menu/screns.h"

#include "platform/app/AppServices.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(screns) {}

void screns::Update() {
    if (world()->input().getKeyDown(Key::C)) world()->app().captureScreenshot(kFileName, kScale);
}

}  // namespace pw
