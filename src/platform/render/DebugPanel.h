#pragma once
// The F1 debug panel (Dear ImGui): frame time, the scene tree with every registered field of
// each component (edited in place: a value is parsed as a scene file would be and written on
// Enter), the level controller's fields, the preference store, and a switch for physics
// wireframes. Call draw() between ImGui::NewFrame and ImGui::Render.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/SceneRenderer.h"

namespace pw {
class World;
class GameObject;
class Component;
struct FieldInfo;
}  // namespace pw

namespace pw::render {

class DebugPanel {
public:
    void draw(World& world, float frameSeconds);
    bool wireframes() const { return wireframes_; }
    // An edit typed into a field, read as a scene file's value would be; a value the field
    // does not take changes nothing. Returns whether the field was written.
    static bool applyEdit(const FieldInfo& field, Component& component, std::string_view text);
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
