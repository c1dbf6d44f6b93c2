/*
 * Keeps the junction cycling through a ring of delayed calls: each method schedules the next one
 * by name, and waitFromTurn closes the ring by scheduling StraightRoad again. No phase flag is
 * stored, so the pending call alone decides what happens next.
 */
#include "traffic/TrafficController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(TrafficController) {
    using C = TrafficController;
    // The ops carry the same strings that the Invoke calls below use, so rename both together.
    t.field("Straight", &C::Straight)
        .field("Turn", &C::Turn)
        .field("Straight1", &C::Straight1)
        .field("Turn1", &C::Turn1)
        .op("StraightRoad", &C::StraightRoad)
        .op("waitFromStraight", &C::waitFromStraight)
        .op("TurnRoad", &C::TurnRoad)
        .op("waitFromTurn", &C::waitFromTurn);
}

namespace {
// Activations first, then deactivations, each in array order.
void openPhase(const std::vector<Weak<GameObject>>& on, const std::vector<Weak<GameObject>>& off) {
    for (const auto& o : on) setActive(o, true);
    // An object listed in both arrays ends up off, because this loop runs last.
    for (const auto& o : off) setActive(o, false);
}
}  // namespace

void TrafficController::Start() {
    Invoke("StraightRoad", 1);
}

void TrafficController::StraightRoad() {
    Log::info("Straight Road is Opened", &gameObject());
    openPhase(Straight, Turn);
    // This second plus the 8 in waitFromStraight gives the phase its 9.
    Invoke("waitFromStraight", 1);
}

void TrafficController::waitFromStraight() {
    Invoke("TurnRoad", 8);
}

void TrafficController::TurnRoad() {
    Log::info("Turn Road is Opened", &gameObject());
    openPhase(Straight1, Turn1);
    Invoke("waitFromTurn", 1);
}

void TrafficController::waitFromTurn() {
    Invoke("StraightRoad", 8);
}

}  // namespace pw
