#pragma once
// The motorbike's dashboard: speed read-out, gear indicator, tachometer needle and shift bar,
// read every frame from the kit's vehicle controller on the same object. The level start hands
// over the four dashboard elements; any still missing at Start is found by its tag.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Weak.h"

namespace pw {

class Image;
class MotorbikeController;
class Text;

class BikeGUI : public Component {
public:
    Weak<Image> tachometerNeedle;
    Weak<Image> barShiftGUI;
    Weak<Text> speedText;
    Weak<Text> GearText;
    Weak<GameObject> needle;  // the needle object found by tag, kept for reference
    int32_t gearst = 0;
    float thisAngle = -150;
    Weak<MotorbikeController> bikeScript;

    static constexpr float kMinNeedleAngle = -180, kMaxNeedleAngle = 90;
    static constexpr Color kForwardColor{0, 1, 0, 1}, kReverseColor{1, 0, 0, 1}, kNeutralColor{1, 1, 1, 1};

    void Start() override;
    void Update() override;

    // The gauge rules, also for tests.
    struct GearIndicator {
        std::string text;
        Color color;
    };
    static GearIndicator gearIndicator(int32_t gear, float speed);
    static std::string speedReadout(float speed);
    static float needleAngle(float motorRpm);
    static float barWidth(float shiftPower) { return shiftPower / 100.0f; }
};

}  // namespace pw
