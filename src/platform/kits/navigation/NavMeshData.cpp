/*
 * Turns triangles into a Detour navigation mesh with Recast and answers position queries on it.
 * build voxelizes the geometry, filters and shrinks the walkable area, traces it into polygons and
 * packs those into a single tile. nearest, path and moveAlong first snap their input to a polygon,
 * then work from there, and each has a plain fallback when no polygon is close enough. The query
 * object keeps its search state inside itself, so one NavMeshData must not be searched from two
 * threads at once, although the methods are const.
 */
#include "platform/kits/navigation/NavMeshData.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

namespace pw {
namespace {
constexpr int kMaxPolys = 256;
constexpr int kMaxVertsPerPoly = 6;
constexpr unsigned short kWalkFlag = 1;

// Owns the intermediate Recast results, so each early return in build frees whatever exists by
// then. The free functions accept null.
struct RecastParts {
    rcHeightfield* hf = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    ~RecastParts() {
        rcFreeHeightField(hf);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

// Passes only polygons that carry kWalkFlag, which build sets; the two must stay in step.
dtQueryFilter walkFilter() {
    dtQueryFilter f;
    f.setIncludeFlags(kWalkFlag);
    f.setExcludeFlags(0);
    return f;
}
}  // namespace

// The query holds a pointer to the mesh, so it goes first. Either may be null after a failed
// build.
NavMeshData::~NavMeshData() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}

std::shared_ptr<NavMeshData> NavMeshData::build(const NavGeometry& g, const NavSettings& s) {
    const int nv = static_cast<int>(g.verts.size() / 3);
    const int nt = static_cast<int>(g.tris.size() / 3);
    if (nv == 0 || nt == 0) return nullptr;
    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = std::max(s.cellSize, 0.05f);
    cfg.ch = std::max(s.cellHeight, 0.05f);
    cfg.walkableSlopeAngle = std::clamp(s.maxSlope, 0.0f, 89.0f);
    // Recast wants these limits in whole cells, rounded to the cautious side: height and radius
    // up, climb down. With cells 0.2 high, a 1.9 agent needs 10 cells of headroom and a climb of
    // 0.5 allows 2. Recast requires a walkable height of at least 3.
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / cfg.ch)));
    cfg.walkableClimb = std::max(0, static_cast<int>(std::floor(s.agentClimb / cfg.ch)));
    cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(s.agentRadius / cfg.cs)));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Both areas count cells: isolated regions under 64 are dropped, and regions under 400 are
    // merged into a neighbour where possible. With a cell size of 0.3, 64 cells cover 5.76 square
    // units.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(g.verts.data(), nv, cfg.bmin, cfg.bmax);
    // The bounds end at the highest vertex, so this leaves room for an agent standing there.
    cfg.bmax[1] += s.agentHeight;
    // Width and height are cell counts, so halving cellSize quadruples the field. The limit below
    // equals 4000 by 4000 cells, or 1200 by 1200 units at a cell size of 0.3; the product is taken
    // in 64 bits because it can exceed an int.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // A field this large is a content fault (a ground box kilometres wide); refuse it cleanly.
    if (cfg.width <= 0 || cfg.height <= 0 || static_cast<long long>(cfg.width) * cfg.height > 16'000'000) return nullptr;

    RecastParts p;
    p.hf = rcAllocHeightfield();
    if (!p.hf || !rcCreateHeightfield(&ctx, *p.hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return nullptr;
    // Zero means not walkable. The marking only raises triangles that are flat enough and face up,
    // so the others depend on this starting value.
    std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.verts.data(), nv, g.tris.data(), nt, areas.data());
    if (!rcRasterizeTriangles(&ctx, g.verts.data(), nv, g.tris.data(), areas.data(), nt, *p.hf, cfg.walkableClimb))
        return nullptr;
    // This filter can make low steps walkable, while the next two only take walkability away, so
    // it runs first.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *p.hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *p.hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *p.hf);
    p.chf = rcAllocCompactHeightfield();
    if (!p.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *p.hf, *p.chf)) return nullptr;
    // Shrinks the area by the agent's radius, so later queries can treat the agent as a point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *p.chf)) return nullptr;
    // The region step reads this distance field and must come after it.
    if (!rcBuildDistanceField(&ctx, *p.chf)) return nullptr;
    if (!rcBuildRegions(&ctx, *p.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;
    p.cset = rcAllocContourSet();
    if (!p.cset || !rcBuildContours(&ctx, *p.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *p.cset)) return nullptr;
    p.pmesh = rcAllocPolyMesh();
    if (!p.pmesh || !rcBuildPolyMesh(&ctx, *p.cset, cfg.maxVertsPerPoly, *p.pmesh)) return nullptr;
    p.dmesh = rcAllocPolyMeshDetail();
    if (!p.dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *p.pmesh, *p.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *p.dmesh))
        return nullptr;
    if (p.pmesh->npolys == 0) return nullptr;
    // Recast leaves the flags at zero, and a polygon without the flag would be invisible to
    // walkFilter.
    for (int i = 0; i < p.pmesh->npolys; ++i) p.pmesh->flags[i] = p.pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = p.pmesh->verts;
    params.vertCount = p.pmesh->nverts;
    params.polys = p.pmesh->polys;
    params.polyAreas = p.pmesh->areas;
    params.polyFlags = p.pmesh->flags;
    params.polyCount = p.pmesh->npolys;
    params.nvp = p.pmesh->nvp;
    params.detailMeshes = p.dmesh->meshes;
    params.detailVerts = p.dmesh->verts;
    params.detailVertsCount = p.dmesh->nverts;
    params.detailTris = p.dmesh->tris;
    params.detailTriCount = p.dmesh->ntris;
    // Detour takes these three in world units, not in the cell counts used above.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, p.pmesh->bmin);
    rcVcopy(params.bmax, p.pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    // Copies everything it needs into one new buffer, so the Recast parts may be freed afterwards.
    if (!dtCreateNavMeshData(&params, &data, &size)) return nullptr;

    auto out = std::make_shared<NavMeshData>();
    out->mesh = dtAllocNavMesh();
    if (!out->mesh || dtStatusFailed(out->mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);  // a mesh that failed to take the tile does not own it
        return nullptr;
    }
    out->query = dtAllocNavMeshQuery();
    // 2048 caps the search nodes; a search that runs out of them yields a partial path.
    if (!out->query || dtStatusFailed(out->query->init(out->mesh, 2048))) return nullptr;
    out->polygons = p.pmesh->npolys;
    return out;
}

std::optional<Vec3> NavMeshData::nearest(const Vec3& p, const Vec3& extents) const {
    const dtQueryFilter filter = walkFilter();
    dtPolyRef ref = 0;
    float at[3];
    // The call also succeeds when the box holds no polygon and then leaves ref at 0, hence the
    // second test.
    if (dtStatusFailed(query->findNearestPoly(&p.x, &extents.x, &filter, &ref, at)) || !ref) return std::nullopt;
    return Vec3(at[0], at[1], at[2]);
}

std::vector<Vec3> NavMeshData::path(const Vec3& from, const Vec3& to) const {
    const dtQueryFilter filter = walkFilter();
    // Half extents: each end may lie up to 4 units sideways and 8 up or down from the mesh.
    const float ext[3] = {4, 8, 4};
    dtPolyRef a = 0, b = 0;
    float start[3], end[3];
    if (dtStatusFailed(query->findNearestPoly(&from.x, ext, &filter, &a, start)) || !a) return {};
    if (dtStatusFailed(query->findNearestPoly(&to.x, ext, &filter, &b, end)) || !b) return {};
    dtPolyRef polys[kMaxPolys];
    int n = 0;
    if (dtStatusFailed(query->findPath(a, b, start, end, &filter, polys, &n, kMaxPolys)) || n == 0) return {};
    // A partial path ends as near the goal as the mesh reaches.
    if (polys[n - 1] != b) query->closestPointOnPoly(polys[n - 1], end, end, nullptr);
    float corners[kMaxPolys * 3];
    unsigned char flags[kMaxPolys];
    dtPolyRef refs[kMaxPolys];
    int count = 0;
    // Pulls the polygon corridor tight into corner points, the first being the snapped start and
    // the last the end.
    if (dtStatusFailed(query->findStraightPath(start, end, polys, n, corners, flags, refs, &count, kMaxPolys)))
        return {};
    std::vector<Vec3> out;
    for (int i = 0; i < count; ++i) out.emplace_back(corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]);
    return out;
}

Vec3 NavMeshData::moveAlong(const Vec3& from, const Vec3& to) const {
    const dtQueryFilter filter = walkFilter();
    const float ext[3] = {2, 4, 2};
    dtPolyRef a = 0;
    float start[3];
    if (dtStatusFailed(query->findNearestPoly(&from.x, ext, &filter, &a, start)) || !a) return from;
    float result[3];
    dtPolyRef visited[16];
    int nvisited = 0;
    // The move slides along the mesh border instead of leaving it.
    if (dtStatusFailed(query->moveAlongSurface(a, start, &to.x, &filter, result, visited, &nvisited, 16)))
        return from;
    float h = result[1];
    // The slide does not follow the surface's height, so it is read from the last polygon visited;
    // if that fails, the slide's own height stays.
    if (nvisited > 0 && dtStatusSucceed(query->getPolyHeight(visited[nvisited - 1], result, &h))) result[1] = h;
    return Vec3(result[0], result[1], result[2]);
}

}  // namespace pw
