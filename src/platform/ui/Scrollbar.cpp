#include "platform/ui/Scrollbar.h"

#include <cmath>

#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(Scrollbar) {
    t.field("value", &Scrollbar::value).field("size", &Scrollbar::size).field("interactable", &Scrollbar::interactable);
}

namespace {
float saturate(float v) {
    return std::isnan(v) ? 0.0f : v < 0 ? 0.0f : v > 1 ? 1.0f : v;
}
}  // namespace

void Scrollbar::Awake() {
    value = saturate(value);
    size = saturate(size);
}

void Scrollbar::setValue(float v) {
    value = saturate(v);
}
void Scrollbar::setSize(float s) {
    size = saturate(s);
}

}  // namespace pw
