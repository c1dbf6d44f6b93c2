#pragma once
// Readable failure messages for screen rectangles and colours.
#include <ostream>

#include "platform/core/Math.h"
#include "platform/ui/Rect.h"

namespace pw {

inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "{" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << "}";
}
inline void PrintTo(const Color& c, std::ostream* os) {
    *os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

}  // namespace pw
