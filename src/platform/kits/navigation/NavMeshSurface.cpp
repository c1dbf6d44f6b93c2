/*
 * Collects the scene's static box colliders as road geometry, builds a navigation mesh from them
 * on a worker thread and passes queries on to it. Start launches the build early; the first query
 * goes through ready, which waits for the result and keeps it. The scene is read only on the
 * calling thread, and the worker gets its own copy of the geometry and settings. Boxes that appear
 * later are not part of the mesh.
 */
#include "platform/kits/navigation/NavMeshSurface.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/kits/navigation/NavMeshData.h"
#include "platform/physics/BoxCollider.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(NavMeshSurface) {
    using C = NavMeshSurface;
    t.field("roads", &C::roads)
        .field("cellSize", &C::cellSize)
        .field("cellHeight", &C::cellHeight)
        .field("agentRadius", &C::agentRadius)
        .field("agentHeight", &C::agentHeight)
        .field("agentClimb", &C::agentClimb)
        .field("maxSlope", &C::maxSlope);
}

namespace {
// The bits of the corner index pick the signs: bit 0 for x, bit 1 for y, bit 2 for z, so corner 5
// is +x, -y, +z.
void addBox(const BoxCollider& box, NavGeometry& g) {
    const Transform& t = box.transform();
    const Vec3 h = box.size * 0.5f;
    Vec3 corner[8];
    for (int i = 0; i < 8; ++i)
        corner[i] = t.transformPoint(box.center + Vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
    const int base = static_cast<int>(g.verts.size() / 3);
    for (const Vec3& c : corner) g.verts.insert(g.verts.end(), {c.x, c.y, c.z});
    // Faces as corner quads with their outward axis; each triangle is wound so that its normal
    // points outward, which is what Recast's walkable test reads.
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    const Vec3 centre = t.transformPoint(box.center);
    for (const auto& f : faces) {
        for (int tri = 0; tri < 2; ++tri) {
            int a = f[0], b = f[tri + 1], c = f[tri + 2];
            // For a box of half size 1, the top triangle 2, 3, 7 has normal (0, -4, 0), which
            // points inward, so b and c are swapped. Testing transformed corners keeps this right
            // under mirrored scale too.
            const Vec3 n = glm::cross(corner[b] - corner[a], corner[c] - corner[a]);
            const Vec3 mid = (corner[a] + corner[b] + corner[c]) / 3.0f;
            if (glm::dot(n, mid - centre) < 0) std::swap(b, c);
            g.tris.insert(g.tris.end(), {base + a, base + b, base + c});
        }
    }
}

// A box with a rigidbody may move, while the mesh is built once.
bool isRoad(const BoxCollider& b) {
    return b.isActiveAndEnabled() && !b.isTrigger && !b.attachedRigidbody();
}
}  // namespace

NavMeshSurface::NavMeshSurface() = default;
// The build state is left out, so a copy builds a mesh of its own.
NavMeshSurface::NavMeshSurface(const NavMeshSurface& other)
    : Component(other),
      roads(other.roads),
      cellSize(other.cellSize),
      cellHeight(other.cellHeight),
      agentRadius(other.agentRadius),
      agentHeight(other.agentHeight),
      agentClimb(other.agentClimb),
      maxSlope(other.maxSlope) {}
NavMeshSurface::~NavMeshSurface() {
    if (build_.valid()) build_.wait();  // the worker owns nothing of ours, but finish it before we go
}

NavMeshSurface* NavMeshSurface::of(World& world) {
    return world.findObjectOfType<NavMeshSurface>();
}

void NavMeshSurface::Start() {
    startBuild();
}

void NavMeshSurface::startBuild() {
    // Makes repeat calls harmless, since both Start and ready come here.
    if (build_.valid() || mesh_) return;
    NavGeometry g;
    std::vector<BoxCollider*> boxes;
    if (roads.empty()) {
        boxes = world()->findObjectsOfType<BoxCollider>();
    } else {
        for (auto& r : roads)
            if (GameObject* o = r.get())
                for (BoxCollider* b : o->getComponentsInChildren<BoxCollider>()) boxes.push_back(b);
    }
    for (BoxCollider* b : boxes)
        if (isRoad(*b)) addBox(*b, g);
    // The values are matched by position and are all floats, so a changed order in NavSettings
    // would still compile.
    NavSettings s{cellSize, cellHeight, agentRadius, agentHeight, agentClimb, maxSlope};
    // The async policy starts the work now instead of at the first get.
    build_ = std::async(std::launch::async, [g = std::move(g), s] { return NavMeshData::build(g, s); }).share();
}

bool NavMeshSurface::ready() {
    // The first call may block. Success or failure is then final, so the warning appears once and
    // a failed build is not repeated.
    if (!waited_) {
        startBuild();
        waited_ = true;
        mesh_ = build_.get();
        if (!mesh_ || !mesh_->query) Log::warning("NavMeshSurface: no walkable road to build a navigation mesh on", &gameObject());
    }
    return mesh_ && mesh_->query;
}

// Can block like any other first query.
int NavMeshSurface::polygonCount() {
    return ready() ? mesh_->polygons : 0;
}

std::optional<Vec3> NavMeshSurface::nearest(const Vec3& p, const Vec3& extents) {
    if (!ready()) return std::nullopt;
    return mesh_->nearest(p, extents);
}

std::vector<Vec3> NavMeshSurface::path(const Vec3& from, const Vec3& to) {
    if (!ready()) return {};
    return mesh_->path(from, to);
}

// Without a mesh the agent stays where it is.
Vec3 NavMeshSurface::moveAlong(const Vec3& from, const Vec3& to) {
    if (!ready()) return from;
    return mesh_->moveAlong(from, to);
}

}  // namespace pw
