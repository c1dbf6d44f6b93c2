#pragma once
// Draws every enabled Renderer of active objects as lit, fogged primitives, one instanced draw
// call per shape, so thousands of objects cost a handful of calls. Needs a current OpenGL 3.3
// core context; reads the world, never changes it.
#include <array>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/SceneView.h"
#include "platform/ui/Renderer.h"

namespace pw {
class World;
}

namespace pw::render {

struct WireLine {
    Vec3 from, to;
    Color color;
};

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Clears to the sky and draws the scene into the current framebuffer of width x height.
    void draw(World& world, const SceneView& view, int width, int height);
    // Lines in world space over the scene (the debug panel's physics wireframes).
    void drawLines(const std::vector<WireLine>& lines, const SceneView& view, int width, int height);
    size_t lastInstanceCount() const { return lastInstances_; }

private:
    struct Mesh {
        unsigned vao = 0, vertices = 0, instances = 0;
        int count = 0;
    };
    static constexpr size_t kShapes = 4;
    unsigned program_ = 0, lineProgram_ = 0, lineVao_ = 0, lineVbo_ = 0;
    std::array<Mesh, kShapes> meshes_{};
    size_t lastInstances_ = 0;
};

}  // namespace pw::render
