#include "platform/ui/Image.h"

#include <cmath>

#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER_ENUM(ImageType, {{"Simple", 0}, {"Filled", 1}});
PW_REGISTER_ENUM(FillMethod, {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}});

PW_REGISTER(Image) {
    t.field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("type", &Image::type)
        .field("fillMethod", &Image::fillMethod)
        .field("fillAmount", &Image::fillAmount);
}

namespace {
float saturate(float v) {
    return std::isnan(v) ? 0.0f : v < 0 ? 0.0f : v > 1 ? 1.0f : v;
}
}  // namespace

// Content may carry any number; the gauge shows it saturated from the first frame on.
void Image::Awake() {
    fillAmount = saturate(fillAmount);
}

void Image::setFillAmount(float amount) {
    fillAmount = saturate(amount);
}

float Image::fill() const {
    return saturate(fillAmount);
}

}  // namespace pw
