#pragma once
// The navigation mesh of a scene, built with Recast from the scene's static road colliders when
// the surface starts. The geometry is gathered on the main thread; the build runs on a worker
// thread and the first query waits for it, so a scene that never asks does not wait at all.
// Queries are answered by Detour; only this kit's sources include its headers.
#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Weak.h"

namespace pw {

struct NavMeshData;

class NavMeshSurface : public Component {
public:
    // Objects whose static solid box colliders (theirs and their children's) are the roads;
    // none given: every static solid box collider in the scene.
    std::vector<Weak<GameObject>> roads;
    float cellSize = 0.5f;
    float cellHeight = 0.2f;
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.6f;
    float maxSlope = 40.0f;  // degrees

    NavMeshSurface();
    NavMeshSurface(const NavMeshSurface& other);
    ~NavMeshSurface() override;

    void Start() override;

    // The surface agents of a world use: the first one found.
    static NavMeshSurface* of(World& world);
    // Starts the build if it was not started yet, and waits for it.
    bool ready();
    int polygonCount();

    // The point of the mesh nearest to p within the box of half size extents, if any.
    std::optional<Vec3> nearest(const Vec3& p, const Vec3& extents = {2, 4, 2});
    // Corners of the straight path from from to to (to itself, or the nearest point the mesh
    // reaches). Empty when either end is off the mesh.
    std::vector<Vec3> path(const Vec3& from, const Vec3& to);
    // Moves from toward to along the mesh surface, stopping at its edges; the height follows the mesh.
    Vec3 moveAlong(const Vec3& from, const Vec3& to);

private:
    void startBuild();
    std::shared_future<std::shared_ptr<NavMeshData>> build_;
    std::shared_ptr<NavMeshData> mesh_;
    bool waited_ = false;
};

}  // namespace pw
