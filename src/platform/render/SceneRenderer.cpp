/*
 * Draws the world's primitives with instanced OpenGL calls, and coloured lines with a second,
 * simpler program. The constructor builds both programs and one static mesh per shape, so a GL
 * context must be current from then until after destruction. draw() sorts the enabled renderers
 * into batches by shape and opacity, uploads each batch as per-instance data and issues one call
 * for it. drawLines uses the same frame and projection, so with the same view and size its lines
 * fall on the scene; it must come after draw(), which clears the window.
 */
#include "platform/render/SceneRenderer.h"

#include <epoxy/gl.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/core/World.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/ReferenceScreen.h"

namespace pw::render {
namespace {

// A mat4 attribute fills four consecutive locations, so model takes 2 to 5 and color starts at 6.
// The attribute setup in the constructor has to use the same numbers.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in mat4 model;
layout(location = 6) in vec4 color;
uniform mat4 viewProjection;
uniform vec3 eye;
out vec3 vNormal;
out vec4 vColor;
out float vDistance;
void main() {
    vec4 world = model * vec4(position, 1.0);
    vNormal = normalize(mat3(model) * normal);
    vColor = color;
    vDistance = length(world.xyz - eye);
    gl_Position = viewProjection * world;
})";

// The light factor runs from 0.45 to 1. Fog blends towards the sky colour between the distances
// fog.x and fog.y: with 10 and 50, a point 30 away is half sky. The max keeps the divisor at 1 or
// more when start and end coincide. Alpha is not fogged.
const char* kFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
in float vDistance;
uniform vec3 toLight;
uniform vec3 sky;
uniform vec2 fog;
out vec4 outColor;
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float light = 0.45 + 0.55 * max(dot(n, toLight), 0.0);
    vec3 lit = vColor.rgb * light;
    float f = clamp((vDistance - fog.x) / max(fog.y - fog.x, 1.0), 0.0, 1.0);
    outColor = vec4(mix(lit, sky, f), vColor.a);
})";

// Line ends arrive in world space, so there is no model matrix here.
const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 color;
uniform mat4 viewProjection;
out vec4 vColor;
void main() { vColor = color; gl_Position = viewProjection * vec4(position, 1.0); })";

const char* kLineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 outColor;
void main() { outColor = vColor; })";

// GL reports a failed compile only when asked for the status, so it is queried here and the
// driver's log is put into the exception.
unsigned compile(GLenum kind, const char* source) {
    const unsigned s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    int ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        throw std::runtime_error(std::string("shader: ") + log);
    }
    return s;
}

unsigned link(const char* vertex, const char* fragment) {
    const unsigned p = glCreateProgram();
    const unsigned v = compile(GL_VERTEX_SHADER, vertex), f = compile(GL_FRAGMENT_SHADER, fragment);
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Deleting an attached shader only marks it; GL frees it once the program that holds it is
    // deleted.
    glDeleteShader(v);
    glDeleteShader(f);
    int ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) throw std::runtime_error("shader program did not link");
    return p;
}

// GL reads this memory by byte offset: four matrix columns of 16 bytes, then the colour, 80 bytes
// in all. A change to the fields needs the same change in the constructor's attribute pointers.
struct Instance {
    glm::mat4 model;
    glm::vec4 color;
};

// The scene keeps the reference screen's 16:9 frame, the one the HUD is laid out on: in a
// window of another shape it is fitted in the middle with dark bars beside it, as the HUD is.
struct Frame {
    // In pixels, with y measured up from the window's bottom edge as glViewport and glScissor
    // expect.
    int x = 0, y = 0, width = 0, height = 0;
};
// For a 1280 x 800 window the scale is 1, the frame 1280 x 720 and offsetY 40, so y is 800 - 720 -
// 40 = 40.
Frame frameIn(int width, int height) {
    const ReferenceScreen s = ReferenceScreen::fit(static_cast<float>(width), static_cast<float>(height));
    Frame f;
    f.width = static_cast<int>(std::lround(1280 * s.scale));
    f.height = static_cast<int>(std::lround(720 * s.scale));
    f.x = static_cast<int>(std::lround(s.offsetX));
    f.y = height - f.height - static_cast<int>(std::lround(s.offsetY));  // GL counts rows from the bottom
    return f;
}
constexpr float kBar = 0.06f;

}  // namespace

SceneRenderer::SceneRenderer() {
    program_ = link(kVertex, kFragment);
    lineProgram_ = link(kLineVertex, kLineFragment);
    for (size_t s = 0; s < kShapes; ++s) {
        Mesh& m = meshes_[s];
        // The slot number is the enumerator's value, and draw() indexes meshes_ and its batches
        // the same way, so kShapes must cover the values of PrimitiveShape in use.
        const std::vector<MeshVertex> verts = primitiveMesh(static_cast<PrimitiveShape>(s));
        m.count = static_cast<int>(verts.size());
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(MeshVertex)), verts.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        // glVertexAttribPointer ties the attribute to the buffer bound at that moment. Attributes
        // 0 and 1 must therefore be set while the vertex buffer is bound, and 2 to 6 only after
        // the instance buffer is.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glGenBuffers(1, &m.instances);
        glBindBuffer(GL_ARRAY_BUFFER, m.instances);
        // One pointer per matrix column, 16 bytes apart; the divisor of 1 moves on once per
        // instance instead of once per vertex.
        for (unsigned i = 0; i < 4; ++i) {
            glEnableVertexAttribArray(2 + i);
            glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<void*>(sizeof(glm::vec4) * i));
            glVertexAttribDivisor(2 + i, 1);
        }
        glEnableVertexAttribArray(6);
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(offsetof(Instance, color)));
        glVertexAttribDivisor(6, 1);
    }
    glGenVertexArrays(1, &lineVao_);
    glBindVertexArray(lineVao_);
    glGenBuffers(1, &lineVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glEnableVertexAttribArray(0);
    // Seven floats per vertex, position then colour, the order in which drawLines packs them.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
    for (Mesh& m : meshes_) {
        glDeleteBuffers(1, &m.vertices);
        glDeleteBuffers(1, &m.instances);
        glDeleteVertexArrays(1, &m.vao);
    }
    glDeleteBuffers(1, &lineVbo_);
    glDeleteVertexArrays(1, &lineVao_);
    glDeleteProgram(program_);
    glDeleteProgram(lineProgram_);
}

void SceneRenderer::draw(World& world, const SceneView& view, int width, int height) {
    // Opaque parts first, then the see-through ones (shadows, markers, glass) over them without
    // writing depth, so what lies behind a see-through part still shows through it.
    std::array<std::vector<Instance>, kShapes> batches, seeThrough;
    // An alpha below 0.999 puts a part in the see-through set; the rest count as opaque.
    for (Renderer* r : world.findObjectsOfType<Renderer>()) {
        if (!r->enabled()) continue;
        const PrimitiveFit fit = fitPrimitive(r->shape, r->size);
        const Transform& t = r->gameObject().transform();
        // Applied from right to left: scale the unit mesh, turn a cylinder onto its axis, apply
        // the object's rotation, then move it to its position. Another order would shear or
        // displace the part.
        const glm::mat4 model = glm::translate(glm::mat4(1), t.position()) * glm::mat4_cast(t.rotation() * fit.axis) *
                                glm::scale(glm::mat4(1), t.lossyScale() * fit.scale);
        (r->color.a < 0.999f ? seeThrough : batches)[static_cast<size_t>(r->shape)].push_back(
            {model, {r->color.r, r->color.g, r->color.b, r->color.a}});
    }

    const Frame f = frameIn(width, height);
    // The first clear paints the whole window in the bar colour and resets depth. glClear ignores
    // the viewport but obeys the scissor box, so scissoring is off here and on for the sky, which
    // then fills the frame alone.
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(kBar, kBar, kBar, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(f.x, f.y, f.width, f.height);
    glViewport(f.x, f.y, f.width, f.height);
    glClearColor(view.sky.r, view.sky.g, view.sky.b, 1);
    // Depth was already cleared for the whole window, so only colour is needed.
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    // The max avoids a division by zero when the window has no height.
    const glm::mat4 vp = viewProjection(view, static_cast<float>(f.width) / static_cast<float>(std::max(f.height, 1)));
    // The shader wants the direction towards the light, hence the minus; a zero lightDirection
    // cannot be normalized.
    const Vec3 toLight = -glm::normalize(view.lightDirection);
    glUniformMatrix4fv(glGetUniformLocation(program_, "viewProjection"), 1, GL_FALSE, glm::value_ptr(vp));
    glUniform3fv(glGetUniformLocation(program_, "eye"), 1, glm::value_ptr(view.position));
    glUniform3fv(glGetUniformLocation(program_, "toLight"), 1, glm::value_ptr(toLight));
    glUniform3f(glGetUniformLocation(program_, "sky"), view.sky.r, view.sky.g, view.sky.b);
    glUniform2f(glGetUniformLocation(program_, "fog"), view.fogStart, view.fogEnd);
    lastInstances_ = 0;
    // The depth test stays on in both passes, so an opaque part still hides a see-through one
    // behind it.
    for (auto* pass : {&batches, &seeThrough}) {
        glDepthMask(pass == &batches ? GL_TRUE : GL_FALSE);
        for (size_t s = 0; s < kShapes; ++s) {
            const std::vector<Instance>& batch = (*pass)[s];
            if (batch.empty()) continue;
            const Mesh& m = meshes_[s];
            glBindVertexArray(m.vao);
            // A vertex array does not restore the GL_ARRAY_BUFFER binding, so without this line
            // the upload would go to whichever buffer was bound last.
            glBindBuffer(GL_ARRAY_BUFFER, m.instances);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * sizeof(Instance)), batch.data(),
                         GL_STREAM_DRAW);
            glDrawArraysInstanced(GL_TRIANGLES, 0, m.count, static_cast<GLsizei>(batch.size()));
            lastInstances_ += batch.size();
        }
    }
    // The depth mask also governs glClear: left off after the see-through pass, it would keep the
    // next frame's depth from being cleared.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    // With the depth test left off, lines drawn straight after this show through solid parts.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
}

void SceneRenderer::drawLines(const std::vector<WireLine>& lines, const SceneView& view, int width, int height) {
    if (lines.empty()) return;
    std::vector<float> data;
    // Two ends of seven floats each make 14 per line.
    data.reserve(lines.size() * 14);
    for (const WireLine& l : lines)
        for (const Vec3& p : {l.from, l.to}) data.insert(data.end(), {p.x, p.y, p.z, l.color.r, l.color.g, l.color.b, l.color.a});
    const Frame f = frameIn(width, height);
    // The lines need the scene's own viewport; over the full window they would shift against it
    // whenever there are bars.
    glViewport(f.x, f.y, f.width, f.height);
    glUseProgram(lineProgram_);
    const glm::mat4 vp = viewProjection(view, static_cast<float>(f.width) / static_cast<float>(std::max(f.height, 1)));
    glUniformMatrix4fv(glGetUniformLocation(lineProgram_, "viewProjection"), 1, GL_FALSE, glm::value_ptr(vp));
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines.size() * 2));
    glBindVertexArray(0);
    // Hands the full window back to whatever draws next, as draw() does.
    glViewport(0, 0, width, height);
}

}  // namespace pw::render
