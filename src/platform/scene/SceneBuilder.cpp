/*
 * Turns checked plans into world objects. A file's objects and components are first created
 * unbuilt, then their fields are written, so that references can be resolved through the handles
 * gathered on the way. Scene roots are then activated, while a template's root is marked as a
 * template and its handles are cached by file name. Scene building looks templates up in that
 * cache only, so prepareTemplates has to run before buildScene.
 */
#include "platform/scene/SceneBuilder.h"

#include "platform/scene/FieldWriter.h"
#include "platform/scene/SceneLoadError.h"
#include "platform/scene/ScenePlanner.h"

namespace pw {

void SceneBuilder::setPlanner(std::shared_ptr<const ScenePlanner> planner) {
    planner_ = std::move(planner);
    // The cache is keyed by file name alone, so entries kept from the old planner would be served
    // for files of the new one.
    templates_.clear();
}

void SceneBuilder::prepareTemplates(const FilePlan& plan) {
    for (const std::string& file : plan.templates) ensureTemplate(file);
}

std::vector<GameObject*> SceneBuilder::buildScene(const FilePlan& plan) {
    const Built built = buildTree(plan);
    std::vector<GameObject*> roots;
    for (int r : plan.roots)
        if (GameObject* o = built.objects[static_cast<size_t>(r)].get()) roots.push_back(o);
    world_.activateTrees(roots);
    return roots;
}

GameObject& SceneBuilder::templateRoot(const std::string& file) {
    const Built& built = ensureTemplate(file);
    return *built.objects.front().get();
}

const SceneBuilder::Built& SceneBuilder::ensureTemplate(const std::string& file) {
    auto it = templates_.find(file);
    // The handles are weak: if the cached root has gone, the template is planned and built again.
    if (it != templates_.end() && it->second.objects.front()) return it->second;
    if (!planner_) throw SceneLoadError(file, "", "no content folder is set, so no template can be loaded");
    const std::shared_ptr<const FilePlan> plan = planner_->planTemplate(file);
    // Planning refused cycles, so this recursion ends.
    for (const std::string& dep : plan->templates) ensureTemplate(dep);
    // The templates this plan points into are in the cache by now; resolve gives null for one that
    // is not.
    Built built = buildTree(*plan);
    world_.makeTemplate(*built.objects.front().get());
    // insert_or_assign, because a stale entry whose root has gone may still sit under this name
    // and emplace would keep it.
    return templates_.insert_or_assign(file, std::move(built)).first->second;
}

SceneBuilder::Built SceneBuilder::buildTree(const FilePlan& plan) {
    const size_t n = plan.objects.size();
    Built built;
    built.objects.resize(n);
    built.components.resize(n);
    std::vector<GameObject*> made(n, nullptr);
    std::vector<std::vector<Component*>> comps(n);
    // Parents come before their children in a plan.
    for (size_t i = 0; i < n; ++i) {
        const PlannedObject& po = plan.objects[i];
        GameObject* parent = po.parent < 0 ? nullptr : made[static_cast<size_t>(po.parent)];
        GameObject& o = world_.createUnbuilt(po.name, parent);
        o.setTag(po.tag);
        o.setLayer(po.layer);
        o.setActive(po.active);
        o.transform().setLocalPosition(po.position);
        o.transform().setLocalRotation(po.rotation);
        o.transform().setLocalScale(po.scale);
        for (const PlannedComponent& pc : po.components) {
            std::unique_ptr<Component> c = pc.type->create();
            c->setEnabled(pc.enabled);
            Component& added = o.attach(std::move(c));
            comps[i].push_back(&added);
            built.components[i].emplace_back(&added);
        }
        made[i] = &o;
        built.objects[i] = &o;
    }
    // Fields last: a reference may point to any object of the tree.
    const FieldWriter::Resolve resolver = [&](const PlannedRef& r) { return resolve(built, r); };
    // Components were attached in plan order, so comps[i][k] is the one made from components[k] of
    // object i.
    for (size_t i = 0; i < n; ++i)
        for (size_t k = 0; k < comps[i].size(); ++k)
            for (const PlannedField& f : plan.objects[i].components[k].fields)
                FieldWriter::write(*comps[i][k], f, resolver);
    return built;
}

Entity* SceneBuilder::resolve(const Built& local, const PlannedRef& r) const {
    const Built* in = &local;
    if (r.kind == PlannedRef::Kind::None) return nullptr;
    if (r.kind == PlannedRef::Kind::Template) {
        auto it = templates_.find(r.templateFile);
        if (it == templates_.end()) return nullptr;
        in = &it->second;
    }
    // An unset index of -1 becomes the largest size_t here, so the check below turns it away like
    // one past the end.
    const auto object = static_cast<size_t>(r.object);
    if (object >= in->objects.size()) return nullptr;
    if (r.component < 0) return in->objects[object].get();
    const auto component = static_cast<size_t>(r.component);
    return component < in->components[object].size() ? in->components[object][component].get() : nullptr;
}

}  // namespace pw
