/*
 * Gathers what a map window needs to draw, computing it afresh on every call and storing nothing.
 * The icon list is cut to a radius around the middle, which falls back from the set centre to the
 * player and then to the origin. Road pieces come from renderers and are not cut by the radius.
 */
#include "platform/kits/minimap/MiniMap.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/kits/minimap/MiniMapItem.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/Renderer.h"

namespace pw {

PW_REGISTER(MiniMap) {
    t.field("center", &MiniMap::center).field("radius", &MiniMap::radius).field("roads", &MiniMap::roads);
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
    const Vec3 origin = middle();
    for (MiniMapItem* item : world()->findObjectsOfType<MiniMapItem>()) {
        if (!item->visible || !item->enabled()) continue;
        const Vec3 p = item->transform().position();
        // Height is dropped, so an item on a bridge straight above the middle counts as distance
        // 0.
        const Vec3 d(p.x - origin.x, 0, p.z - origin.z);
        // An item exactly at the radius stays; a negative radius keeps everything, as 0 does.
        if (radius > 0 && glm::length(d) > radius) continue;
        out.push_back({item, p, item->icon, item->color});
    }
    return out;
}

std::optional<MiniMapPlayer> MiniMap::player() const {
    const GameObject* p = world()->findWithTag("Player");
    if (!p) return std::nullopt;
    const Vec3 f = p->transform().forward();
    // Taking x before z measures the heading from +Z: facing +Z gives 0 degrees, facing +X gives
    // 90.
    return MiniMapPlayer{p->transform().position(), glm::degrees(std::atan2(f.x, f.z))};
}

Vec3 MiniMap::middle() const {
    if (const GameObject* c = center.get()) return c->transform().position();
    if (const auto p = player()) return p->position;
    return Vec3(0, 0, 0);
}

std::vector<MiniMapRoad> MiniMap::roadPieces() const {
    std::vector<MiniMapRoad> out;
    for (const Weak<GameObject>& group : roads) {
        const GameObject* g = group.get();
        if (!g || !g->activeInHierarchy()) continue;
        for (const Renderer* r : g->getComponentsInChildren<Renderer>()) {
            if (!r->enabled() || !r->gameObject().activeInHierarchy()) continue;
            const Transform& t = r->gameObject().transform();
            const Vec3 size = r->size * t.lossyScale();
            const Vec3 f = t.forward();
            // Halves the scaled size: a renderer 10 wide at scale 2 gets a half width of 10.
            out.push_back({t.position(), Vec2(size.x / 2, size.z / 2), glm::degrees(std::atan2(f.x, f.z))});
        }
    }
    return out;
}

}  // namespace pw
