/*
 * Runs a junction's four phases as an endless chain of delayed calls. Start schedules the first,
 * and each phase switches its own objects, then schedules the next, so one broken link would stop
 * the cycle.
 */
#include "traffic/ControllerTraffic.h"

#include "platform/core/GameObject.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(ControllerTraffic) {
    using C = ControllerTraffic;
    // The op names are the strings that Invoke is given below; keep the two in step.
    t.field("back_Enabled", &C::back_Enabled)
        .field("back_Disabled", &C::back_Disabled)
        .field("right_Enabled", &C::right_Enabled)
        .field("right_Disabled", &C::right_Disabled)
        .field("left_Enabled", &C::left_Enabled)
        .field("left_Disabled", &C::left_Disabled)
        .field("forward_Enabled", &C::forward_Enabled)
        .field("forward_Disabled", &C::forward_Disabled)
        .op("OpenBack", &C::OpenBack)
        .op("OpenLeft", &C::OpenLeft)
        .op("OpenForward", &C::OpenForward)
        .op("OpenRight", &C::OpenRight);
}

namespace {
constexpr float kPhase = 10;

// Switching off comes second, so an object in both lists ends up off.
void openPhase(const std::vector<Weak<GameObject>>& on, const std::vector<Weak<GameObject>>& off) {
    for (const auto& o : on) setActive(o, true);
    for (const auto& o : off) setActive(o, false);
}
}  // namespace

void ControllerTraffic::Start() {
    // With this delay the phases open at 1, 11, 21 and 31 s, and back opens again at 41 s.
    Invoke("OpenBack", 1);
}

void ControllerTraffic::OpenBack() {
    openPhase(back_Enabled, back_Disabled);
    Invoke("OpenLeft", kPhase);
}

void ControllerTraffic::OpenLeft() {
    openPhase(left_Enabled, left_Disabled);
    Invoke("OpenForward", kPhase);
}

void ControllerTraffic::OpenForward() {
    openPhase(forward_Enabled, forward_Disabled);
    Invoke("OpenRight", kPhase);
}

void ControllerTraffic::OpenRight() {
    openPhase(right_Enabled, right_Disabled);
    Invoke("OpenBack", kPhase);
}

}  // namespace pw
