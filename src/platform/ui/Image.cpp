#include "platform/ui/Image.h"

#include "platform/core/Math.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER_ENUM(ImageType, {{"Simple", 0}, {"Filled", 1}});
PW_REGISTER_ENUM(FillMethod, {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}});

PW_REGISTER(Image) {
    t.field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("type", &Image::type)
        .field("fillMethod", &Image::fillMethod)
        .field("fillAmount", &Image::fillAmount)
        .field("raycastTarget", &Image::raycastTarget);
}


// Content may carry any number; the gauge shows it saturated from the first frame on.
void Image::Awake() {
    fillAmount = math::clamp01(fillAmount);
}

void Image::setFillAmount(float amount) {
    fillAmount = math::clamp01(amount);
}

float Image::fill() const {
    return math::clamp01(fillAmount);
}

}  // namespace pw
