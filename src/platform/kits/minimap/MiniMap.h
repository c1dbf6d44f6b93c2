#pragma once
// The mini-map kit's map: lists the marker items a window draws, each with its world position,
// icon and colour, around an optional centre object within an optional radius.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Weak.h"
#include "platform/reflect/Assets.h"

namespace pw {

class MiniMapItem;

struct MiniMapIcon {
    Weak<MiniMapItem> item;
    Vec3 position{0, 0, 0};
    TextureRef icon;
    Color color;
};

class MiniMap : public Component {
public:
    Weak<GameObject> center;  // the map's middle (the player); none: the world origin
    float radius = 0;         // items farther than this (seen from above) are left off; 0: all

    // Visible items of active objects, in hierarchy order.
    std::vector<MiniMapIcon> icons() const;
};

}  // namespace pw
