/*
 * Sets the size of the Scrollbar on its own object in Awake, doing nothing without one.
 */
#include "menu/fakeScrollBar.h"

#include "platform/core/GameObject.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/Scrollbar.h"

namespace pw {

PW_REGISTER(fakeScrollBar) {}

void fakeScrollBar::Awake() {
    if (Scrollbar* bar = gameObject().getComponent<Scrollbar>()) bar->setSize(kHandleSize);
}

}  // namespace pw
