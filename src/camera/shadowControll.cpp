/*
 * Switches the truck's and the trailer's ground shadows on and off as the vehicle enters and
 * leaves road triggers. Start schedules findShadows, which fills both references by tag and then
 * raises activateTrigger. Until that flag is up, entering a road shows nothing. The build index
 * decides whether the trailer's shadow takes part.
 */
#include "camera/shadowControll.h"

#include "menu/SceneLoading.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(shadowControll) {
    t.field("truckShadow", &shadowControll::truckShadow)
        .field("trailerShadow", &shadowControll::trailerShadow)
        .field("activateTrigger", &shadowControll::activateTrigger)
        .op("findShadows", &shadowControll::findShadows);
}

bool shadowControll::hasNoTrailer(int32_t buildIndex) {
    return buildIndex == 1 || buildIndex == 2 || buildIndex == 5 || buildIndex == 7 || buildIndex == 9;
}

void shadowControll::Start() {
    activateTrigger = false;
    Invoke("findShadows", kLookupDelay);
}

void shadowControll::findShadows() {
    truckShadow = world()->findWithTag("truckShadow");
    // In a level without a trailer the reference is left as it is, and showShadows returns before
    // using it.
    if (!hasNoTrailer(SceneLoading::current(*world()))) trailerShadow = world()->findWithTag("trailerShadow");
    // Raised last, so an entry acts only after the lookup.
    activateTrigger = true;
}

void shadowControll::showShadows(bool on) {
    if (GameObject* s = truckShadow.get()) s->setActive(on);
    if (hasNoTrailer(SceneLoading::current(*world()))) return;
    if (GameObject* s = trailerShadow.get()) s->setActive(on);
}

void shadowControll::OnTriggerEnter(Collider& other) {
    if (other.gameObject().compareTag("cityRoad") && activateTrigger) showShadows(true);
}

void shadowControll::OnTriggerExit(Collider& other) {
    // Leaving always hides, even before the lookup: an empty reference is simply skipped.
    if (other.gameObject().compareTag("cityRoad")) showShadows(false);
}

}  // namespace pw
