/*
 * Drives a bike's dashboard. Start fills in the references that were left empty, finding the
 * gauges by scene tag, and Update then copies the controller's speed, gear, rpm and shift power
 * into them each frame. Small helpers turn the raw numbers into text, colour and angle, and a
 * gauge that was not found is skipped.
 */
#include "vehicle/BikeGUI.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/kits/motorbike/MotorbikeController.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace pw {

PW_REGISTER(BikeGUI) {
    t.field("tachometerNeedle", &BikeGUI::tachometerNeedle)
        .field("barShiftGUI", &BikeGUI::barShiftGUI)
        .field("speedText", &BikeGUI::speedText)
        .field("GearText", &BikeGUI::GearText)
        .field("needle", &BikeGUI::needle)
        .field("gearst", &BikeGUI::gearst)
        .field("thisAngle", &BikeGUI::thisAngle)
        .field("bikeScript", &BikeGUI::bikeScript);
}

namespace {
template <class T>
T* onTagged(World& world, const char* tag) {
    GameObject* o = world.findWithTag(tag);
    // Null both when nothing carries the tag and when the tagged object lacks a T.
    return o ? o->getComponent<T>() : nullptr;
}
}  // namespace

void BikeGUI::Start() {
    World& w = *world();
    if (!bikeScript) bikeScript = w.findObjectOfType<MotorbikeController>();
    if (!tachometerNeedle) {
        // Looked up only along with the image: if tachometerNeedle was already set, needle keeps
        // its value.
        needle = w.findWithTag("Needle");
        if (GameObject* n = needle.get()) tachometerNeedle = n->getComponent<Image>();
        Log::info("Sucess", &gameObject());
    }
    if (!barShiftGUI) barShiftGUI = onTagged<Image>(w, "Bar");
    if (!speedText) speedText = onTagged<Text>(w, "SpeedText");
    if (!GearText) GearText = onTagged<Text>(w, "GearText");
}

void BikeGUI::Update() {
    // The gauges show the controller on this bike; bikeScript may name another one.
    const MotorbikeController* bike = gameObject().getComponent<MotorbikeController>();
    // Without a controller the gauges keep what they last showed.
    if (!bike) return;
    gearst = bike->currentGear;
    if (Text* s = speedText.get()) s->text = speedReadout(bike->speed);
    if (Text* g = GearText.get()) {
        GearIndicator shown = gearIndicator(gearst, bike->speed);
        g->text = std::move(shown.text);
        g->color = shown.color;
    }
    thisAngle = needleAngle(bike->motorRPM);
    // The sign is flipped, so rising rpm lowers the z angle.
    if (Image* n = tachometerNeedle.get()) n->transform().setEulerAngles({0, 0, -thisAngle});
    if (Image* b = barShiftGUI.get()) b->transform().setLocalScale({barWidth(bike->shiftPower), 1, 1});
}

// Speed decides first: at 1 or below the readout is N whatever the gear, so gear 3 at 0.5 shows N.
// Above 1, a gear of zero or less shows R.
BikeGUI::GearIndicator BikeGUI::gearIndicator(int32_t gear, float speed) {
    if (gear > 0 && speed > 1) return {std::to_string(gear), kForwardColor};
    if (speed > 1) return {"R", kReverseColor};
    return {"N", kNeutralColor};
}

std::string BikeGUI::speedReadout(float speed) {
    // Truncated toward zero; a figure outside the int range (or NaN) cannot come from a body
    // speed, so it is held at the range's ends rather than left undefined.
    if (std::isnan(speed)) return "0";
    // Clamped as double because float cannot hold 2147483647: it rounds up to 2147483648, which
    // would overflow the cast below.
    const double clamped =
        std::clamp(static_cast<double>(speed), static_cast<double>(std::numeric_limits<int32_t>::min()),
                   static_cast<double>(std::numeric_limits<int32_t>::max()));
    return std::to_string(static_cast<int32_t>(clamped));
}

float BikeGUI::needleAngle(float motorRpm) {
    // One degree per 20 rpm: before the clamp, 3500 rpm gives 0 and 5000 gives 75.
    return std::clamp(motorRpm / 20.0f - 175.0f, kMinNeedleAngle, kMaxNeedleAngle);
}

}  // namespace pw
