#pragma once
// Builds checked plans into the world: scenes as live objects, templates as template trees.
// Main thread only. A plan is sound by the time it gets here, so building does not fail.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/scene/ScenePlan.h"

namespace pw {

class ScenePlanner;

class SceneBuilder {
public:
    explicit SceneBuilder(World& world) : world_(world) {}

    // Templates already built stay in the world; later requests plan and build afresh.
    void setPlanner(std::shared_ptr<const ScenePlanner> planner);

    // Builds the templates a plan points into. Throws SceneLoadError for a bad template, which
    // leaves the running scene untouched (finished templates stay loaded and unseen).
    void prepareTemplates(const FilePlan& plan);
    // Builds a scene of a prepared plan: every object unbuilt with its fields, then each root in
    // order comes to life (Awake and OnEnable as its objects are built). Returns the roots.
    std::vector<GameObject*> buildScene(const FilePlan& plan);

    // The root of a template file (a normal content name), built on first use.
    GameObject& templateRoot(const std::string& file);

private:
    struct Built {
        std::vector<Weak<GameObject>> objects;
        std::vector<std::vector<Weak<Component>>> components;
    };
    Built buildTree(const FilePlan& plan);
    const Built& ensureTemplate(const std::string& file);
    Entity* resolve(const Built& local, const PlannedRef& r) const;

    World& world_;
    std::shared_ptr<const ScenePlanner> planner_;
    std::map<std::string, Built, std::less<>> templates_;
};

}  // namespace pw
