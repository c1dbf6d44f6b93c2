/*
 * Registers the scrollbar's fields and keeps value and size within 0 to 1.
 */
#include "platform/ui/Scrollbar.h"

#include "platform/core/Math.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(Scrollbar) {
    t.field("value", &Scrollbar::value).field("size", &Scrollbar::size).field("interactable", &Scrollbar::interactable);
}


// Loaded fields bypass the setters, so they are clamped here.
void Scrollbar::Awake() {
    value = math::clamp01(value);
    size = math::clamp01(size);
}

void Scrollbar::setValue(float v) {
    value = math::clamp01(v);
}
void Scrollbar::setSize(float s) {
    size = math::clamp01(s);
}

}  // namespace pw
