/*
 * Builds an ImGui window from the live world on every draw() call, and turns colliders into
 * wireframe segments. draw() starts at the root objects, drawObject recurses through the children,
 * and drawComponent lists the reflected fields of a component. Unfinished typing is kept in edits_
 * between calls, since the input buffers live only for one; Enter passes the text to applyEdit,
 * which parses it and writes the field. colliderLines uses none of the panel's state.
 */
#include "platform/render/DebugPanel.h"

#include <imgui.h>

#include <cstdio>

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/PrefStore.h"
#include "platform/reflect/FieldText.h"
#include "platform/reflect/Registry.h"

namespace pw::render {

void DebugPanel::draw(World& world, float frameSeconds) {
    // Running average in which a new frame weighs 5%; zero means no sample yet, so the first is
    // taken whole. From 0.016 s, one 0.036 s frame moves it only to 0.017.
    smoothed_ = smoothed_ == 0 ? frameSeconds : smoothed_ * 0.95f + frameSeconds * 0.05f;
    ImGui::SetNextWindowSize(ImVec2(460, 560), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    // Begin returns false for a collapsed window, yet ImGui still requires the matching End.
    if (!ImGui::Begin("Debug panel (F1)")) {
        ImGui::End();
        return;
    }
    ImGui::Text("frame %.2f ms (%.0f fps), game time %.2f s, time scale %.2f", smoothed_ * 1000,
                smoothed_ > 0 ? 1 / smoothed_ : 0.0f, world.time(), world.timeScale());
    ImGui::Checkbox("physics wireframes", &wireframes_);
    if (ImGui::CollapsingHeader("Level controller")) {
        if (GameObject* gc = world.findWithTag("GameController"))
            for (Component* c : gc->components()) drawComponent(*c);
        else
            ImGui::TextDisabled("no object tagged GameController");
    }
    if (ImGui::CollapsingHeader("Scene", ImGuiTreeNodeFlags_DefaultOpen))
        for (GameObject* root : world.roots()) drawObject(*root);
    if (ImGui::CollapsingHeader("Preference store")) {
        if (auto* store = world.findSystem<PrefStore>())
            for (const auto& [key, value] : store->values()) ImGui::Text("%s = %d", key.c_str(), value);
    }
    ImGui::End();
}

void DebugPanel::drawObject(GameObject& o) {
    // Every node carries the same "node" label, so the object's address is what tells siblings
    // apart.
    ImGui::PushID(&o);
    const bool open = ImGui::TreeNodeEx("node", o.transform().childCount() == 0 ? ImGuiTreeNodeFlags_None : 0,
                                        "%s%s", o.name().c_str(), o.activeInHierarchy() ? "" : " (inactive)");
    if (open) {
        for (Component* c : o.components()) drawComponent(*c);
        for (size_t i = 0; i < o.transform().childCount(); ++i) drawObject(o.transform().child(i)->gameObject());
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void DebugPanel::drawComponent(Component& c) {
    // A component whose type is not registered has no field list and is left out.
    const TypeInfo* type = Registry::instance().typeOf(c);
    if (!type) return;
    ImGui::PushID(&c);
    if (ImGui::TreeNode("component", "[%s]", type->name.c_str())) {
        for (const FieldInfo& f : type->fields) {
            char id[64];
            // The address keeps equal field names of two components from sharing one pending edit.
            std::snprintf(id, sizeof id, "%p.%s", static_cast<void*>(&c), f.name.c_str());
            auto it = edits_.find(id);
            std::string text = it != edits_.end() ? it->second : formatField(f, c);
            char buffer[256];
            std::snprintf(buffer, sizeof buffer, "%s", text.c_str());
            // With EnterReturnsTrue the call is true only on Enter, so typing without it lands in
            // the branches below.
            if (ImGui::InputText(f.name.c_str(), buffer, sizeof buffer, ImGuiInputTextFlags_EnterReturnsTrue)) {
                applyEdit(f, c, buffer);
                edits_.erase(id);
            } else if (ImGui::IsItemActive()) {
                edits_[id] = buffer;
            } else {
                // Leaving the field without Enter drops the text, and the next draw shows the live
                // value again.
                edits_.erase(id);
            }
        }
        ImGui::TreePop();
    }
    ImGui::PopID();
}

bool DebugPanel::applyEdit(const FieldInfo& field, Component& component, std::string_view text) {
    // A failed parse leaves value empty, so writeField is not reached; a falsy result from
    // writeField counts as success.
    FieldParse parsed = parseFieldValue(field, text, {});
    return parsed.value && !writeField(field, component, *parsed.value);
}

std::vector<WireLine> DebugPanel::colliderLines(World& world) {
    std::vector<WireLine> lines;
    for (Collider* c : world.findObjectsOfType<Collider>()) {
        if (!c->enabled()) continue;
        const ColliderShape s = c->shape();
        const Transform& t = c->gameObject().transform();
        Vec3 half = s.kind == ColliderShape::Kind::Box ? s.size * 0.5f : Vec3(s.radius);
        // The long axis takes half the full height: radius 0.5, height 2 along y gives half
        // extents (0.5, 1, 0.5).
        if (s.kind == ColliderShape::Kind::Capsule) half[s.axis] = s.height * 0.5f;
        const Color col = c->isTrigger ? Color{1, 0.6f, 0.1f, 1} : Color{0.2f, 1, 0.3f, 1};
        Vec3 p[8];
        // Bits 0, 1 and 2 of the index choose the positive side in x, y and z: corner 5 is (+x,
        // -y, +z).
        for (int i = 0; i < 8; ++i)
            p[i] = t.transformPoint(c->center + Vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                                     i & 4 ? half.z : -half.z));
        // An edge joins corners differing in one bit; starting only where that bit is clear gives
        // each of the 12 edges once.
        for (int i = 0; i < 8; ++i)
            for (int bit : {1, 2, 4})
                if (!(i & bit)) lines.push_back({p[i], p[i | bit], col});
    }
    return lines;
}

}  // namespace pw::render
