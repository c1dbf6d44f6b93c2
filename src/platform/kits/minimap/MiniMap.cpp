#include "platform/kits/minimap/MiniMap.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/kits/minimap/MiniMapItem.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(MiniMap) {
    t.field("center", &MiniMap::center).field("radius", &MiniMap::radius);
}

PW_REGISTER(MiniMapItem) {
    t.field("icon", &MiniMapItem::icon)
        .field("color", &MiniMapItem::color)
        .field("visible", &MiniMapItem::visible)
        .op("Hide", &MiniMapItem::Hide)
        .op("Show", &MiniMapItem::Show);
}

std::vector<MiniMapIcon> MiniMap::icons() const {
    std::vector<MiniMapIcon> out;
    const GameObject* middle = center.get();
    const Vec3 origin = middle ? middle->transform().position() : Vec3(0, 0, 0);
    for (MiniMapItem* item : world()->findObjectsOfType<MiniMapItem>()) {
        if (!item->visible || !item->enabled()) continue;
        const Vec3 p = item->transform().position();
        const Vec3 d(p.x - origin.x, 0, p.z - origin.z);
        if (radius > 0 && glm::length(d) > radius) continue;
        out.push_back({item, p, item->icon, item->color});
    }
    return out;
}

}  // namespace pw
