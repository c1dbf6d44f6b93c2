#pragma once
// Names the points of a motorbike that the chase camera uses: three viewpoints and the rider's
// body.
#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class BikesViews : public Component {
public:
    Weak<GameObject> View1, View2, View3, Pelvis;
};

}  // namespace pw
