#pragma once
// The mini-map kit's map: lists what a window draws seen from above, north up, around its
// centre: the marker items (icon, colour, world position), the road pieces of its `roads`
// groups, and the player's position and heading. The centre is `center`, or the player vehicle
// (the first object tagged "Player") when none is set.
#include <optional>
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

// One road piece from above: its middle, half its width (x) and length (z), its heading.
struct MiniMapRoad {
    Vec3 centre{0, 0, 0};
    Vec2 halfSize{0, 0};
    float yaw = 0;  // degrees about +Y
};

struct MiniMapPlayer {
    Vec3 position{0, 0, 0};
    float yaw = 0;
};

class MiniMap : public Component {
public:
    Weak<GameObject> center;              // the map's middle; none: the player vehicle, else the origin
    float radius = 0;                     // items farther than this (seen from above) are left off; 0: all
    std::vector<Weak<GameObject>> roads;  // groups whose renderers are the roads drawn on the map

    // Visible items of active objects, in hierarchy order.
    std::vector<MiniMapIcon> icons() const;
    // Every enabled renderer of the active road groups, flattened to its footprint.
    std::vector<MiniMapRoad> roadPieces() const;
    // The player vehicle, when there is one.
    std::optional<MiniMapPlayer> player() const;
    Vec3 middle() const;
};

}  // namespace pw
