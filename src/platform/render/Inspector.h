#pragma once
// The F1 inspector (Dear ImGui): frame time, the scene tree with every registered field of
// each component (edited in place: a value is parsed as a scene file would be and written on
// Enter), the level controller's fields, the preference store, and a switch for physics
// wireframes. Call draw() between ImGui::NewFrame and ImGui::Render.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/SceneRenderer.h"

namespace pw {
class World;
class GameObject;
class Component;
}  // namespace pw

namespace pw::render {

class Inspector {
public:
    void draw(World& world, float frameSeconds);
    bool wireframes() const { return wireframes_; }
    // Collider outlines: solid colliders green, triggers orange.
    static std::vector<WireLine> colliderLines(World& world);

private:
    void drawObject(GameObject& object);
    void drawComponent(Component& component);
    bool wireframes_ = false;
    float smoothed_ = 0;
    std::unordered_map<std::string, std::string> edits_;  // field id -> text being edited
};

}  // namespace pw::render
