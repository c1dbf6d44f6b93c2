/*
 * Computes the uniform scale and centring offsets that fit a reference rectangle into a window.
 */
#include "platform/render/ReferenceScreen.h"

#include <algorithm>

namespace pw::render {

ReferenceScreen ReferenceScreen::fit(float windowWidth, float windowHeight, float referenceWidth, float referenceHeight) {
    ReferenceScreen s;
    // An empty size yields the identity mapping, so toReference never divides by zero.
    if (windowWidth <= 0 || windowHeight <= 0 || referenceWidth <= 0 || referenceHeight <= 0) return s;
    // The tighter side decides: 1600 x 720 gives min(1.25, 1) = 1 and offsetX 160.
    s.scale = std::min(windowWidth / referenceWidth, windowHeight / referenceHeight);
    s.offsetX = (windowWidth - referenceWidth * s.scale) / 2;
    s.offsetY = (windowHeight - referenceHeight * s.scale) / 2;
    return s;
}

}  // namespace pw::render
