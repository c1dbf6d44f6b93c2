#pragma once
// Internal: a built Detour mesh and its query, and the Recast build that makes it.
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Math.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace pw {

struct NavGeometry {
    std::vector<float> verts;  // x, y, z
    std::vector<int> tris;     // three vertex indices each
};

struct NavSettings {
    float cellSize, cellHeight, agentRadius, agentHeight, agentClimb, maxSlope;
};

struct NavMeshData {
    NavMeshData() = default;
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    // nullptr when the geometry has nothing walkable.
    static std::shared_ptr<NavMeshData> build(const NavGeometry& geometry, const NavSettings& settings);

    std::optional<Vec3> nearest(const Vec3& p, const Vec3& extents) const;
    std::vector<Vec3> path(const Vec3& from, const Vec3& to) const;
    Vec3 moveAlong(const Vec3& from, const Vec3& to) const;

    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    int polygons = 0;
};

}  // namespace pw
