#pragma once
// An image element of the retained UI: a sprite tinted by a colour, optionally filled
// partway (gauges). Whether it shows is the component's enabled flag and its object's
// active flag. Its rectangle is the object's RectTransform.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/reflect/Assets.h"

namespace pw {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Component {
public:
    TextureRef sprite;
    Color color;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // As loaded or written; read it through fill(). Write it with setFillAmount.
    float fillAmount = 1.0f;
    // Takes presses (and so blocks what lies below it); off for pure decoration.
    bool raycastTarget = true;

    void Awake() override;

    // The fill saturates: values outside 0 ... 1 are clamped, NaN reads as 0.
    void setFillAmount(float amount);
    float fill() const;
};

}  // namespace pw
