/*
 * Loads scenes by build index and switches the world over to them. A request looks up its file in
 * the project settings, gets a plan made (on a background thread for loadSceneAsync, in place for
 * loadSceneNow), has the plan's templates built, and only then unloads the old scene and builds
 * the new one. Async requests wait in pending until frameStart takes them in order. Load failures
 * of these operations go through fail, while setContentRoot, buildSceneNow and loadTemplate throw
 * to their caller.
 */
#include "platform/scene/SceneManager.h"

#include <future>

#include "platform/core/Log.h"
#include "platform/scene/ContentFiles.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/ScenePlanner.h"

namespace pw {

struct SceneManager::Impl {
    // file is kept beside the future to name the scene when planning fails with something other
    // than a SceneLoadError.
    struct Pending {
        std::shared_ptr<LoadOperation> op;
        std::string file;
        std::future<std::shared_ptr<const FilePlan>> plan;
    };

    explicit Impl(World& w) : world(w), builder(w) {}

    World& world;
    std::filesystem::path root;
    std::shared_ptr<const ProjectSettings> project;
    std::shared_ptr<const ContentFiles> files;
    std::shared_ptr<const ScenePlanner> planner;
    SceneBuilder builder;
    std::vector<Pending> pending;
    std::optional<SceneLoadError> error;

    // The scene file of a build index, or a failed operation.
    const std::string* sceneFile(LoadOperation& op);
    void fail(LoadOperation& op, const SceneLoadError& e);
    // Templates first: if one is bad the old scene is still whole.
    bool prepare(LoadOperation& op, const FilePlan& plan);
    void switchTo(LoadOperation& op, const FilePlan& plan);
};

const std::string* SceneManager::Impl::sceneFile(LoadOperation& op) {
    if (!project) {
        fail(op, SceneLoadError(ProjectSettings::kFileName, "", "no content folder is set"));
        return nullptr;
    }
    const std::string* file = project->sceneFile(op.buildIndex_);
    if (!file) {
        const size_t n = project->buildList().size();
        fail(op, SceneLoadError(ProjectSettings::kFileName, "/build",
                                "build index " + std::to_string(op.buildIndex_) + " is not in the build list (0 to " +
                                    std::to_string(n - 1) + (n == 1 ? "" : ", where not null") + ")"));
    }
    return file;
}

void SceneManager::Impl::fail(LoadOperation& op, const SceneLoadError& e) {
    op.done_ = true;
    op.error_ = e.what();
    Log::error("scene " + std::to_string(op.buildIndex_) + " not loaded: " + e.what());
    // The first failure is kept until takeError; if scenes 2 and 3 both fail, 3 shows up only in
    // its operation and the log.
    if (!error) error = e;
}

bool SceneManager::Impl::prepare(LoadOperation& op, const FilePlan& plan) {
    try {
        builder.prepareTemplates(plan);
        return true;
    } catch (const SceneLoadError& e) {
        fail(op, e);
        return false;
    }
}

// There is no way back once the old objects are unloaded, so the plan's templates must have been
// prepared before this is called.
void SceneManager::Impl::switchTo(LoadOperation& op, const FilePlan& plan) {
    world.unloadSceneObjects();
    // The new scene is active while it is built, so its Awake and OnEnable see its index.
    world.setActiveScene(op.buildIndex_);
    builder.buildScene(plan);
    // Set after the build, so an Awake that looks at the operation still finds it not done.
    op.done_ = true;
    op.progress_ = 1.0f;
}

SceneManager::SceneManager(World& world) : impl_(std::make_unique<Impl>(world)) {}

// Pending futures from std::async wait for their threads as they go.
SceneManager::~SceneManager() = default;

void SceneManager::setContentRoot(const std::filesystem::path& root) {
    auto files = std::make_shared<const ContentFiles>(root);
    auto project =
        std::make_shared<const ProjectSettings>(ProjectSettings::parse(files->read(ProjectSettings::kFileName)));
    for (size_t i = 0; i < project->buildList().size(); ++i) {
        const auto& scene = project->buildList()[i];
        // A null entry keeps its place in the list but has no file to check.
        if (!scene) continue;
        if (const std::string why = files->problem(*scene); !why.empty())
            throw SceneLoadError(ProjectSettings::kFileName, "/build/" + std::to_string(i),
                                 "scene file " + *scene + " " + why);
    }
    // Everything checked so far lives in locals; a throw above this point has changed neither the
    // world nor impl_.
    impl_->world.setLayerNames(project->layers());
    impl_->world.setFixedDeltaTime(project->fixedDeltaTime());
    impl_->root = files->root();
    // Made before the moves below, which leave files and project null.
    impl_->planner = std::make_shared<const ScenePlanner>(project, files);
    impl_->files = std::move(files);
    impl_->project = std::move(project);
    impl_->builder.setPlanner(impl_->planner);
}

const std::filesystem::path& SceneManager::contentRoot() const {
    return impl_->root;
}

const ProjectSettings* SceneManager::project() const {
    return impl_->project.get();
}

const std::vector<std::string>& SceneManager::tags() const {
    static const std::vector<std::string> none;
    return impl_->project ? impl_->project->tags() : none;
}

ClipRef SceneManager::clip(std::string_view name) const {
    return impl_->project ? impl_->project->clip(name) : nullptr;
}

std::optional<TextureRef> SceneManager::texture(std::string_view name) const {
    return impl_->project ? impl_->project->texture(name) : std::nullopt;
}

bool SceneManager::hasBuildIndex(int index) const {
    return impl_->project && impl_->project->sceneFile(index) != nullptr;
}

int SceneManager::activeBuildIndex() const {
    return impl_->world.activeScene();
}

std::shared_ptr<LoadOperation> SceneManager::loadSceneAsync(int buildIndex) {
    auto op = std::make_shared<LoadOperation>();
    op->buildIndex_ = buildIndex;
    const std::string* file = impl_->sceneFile(*op);
    if (!file) return op;
    // The job owns its planner, files and name, so a setContentRoot during the load cannot pull
    // them away from the thread.
    auto job = [planner = impl_->planner, files = impl_->files, name = *file] {
        return planner->planScene(files->read(name), name);
    };
    // launch::async starts the work now; a deferred task would do it only inside get() in
    // frameStart.
    impl_->pending.push_back({op, *file, std::async(std::launch::async, std::move(job))});
    return op;
}

// Plans on the calling thread and goes ahead of async loads still pending, which are left for the
// next frameStart.
std::shared_ptr<LoadOperation> SceneManager::loadSceneNow(int buildIndex) {
    auto op = std::make_shared<LoadOperation>();
    op->buildIndex_ = buildIndex;
    const std::string* file = impl_->sceneFile(*op);
    if (!file) return op;
    std::shared_ptr<const FilePlan> plan;
    try {
        plan = impl_->planner->planScene(impl_->files->read(*file), *file);
    } catch (const SceneLoadError& e) {
        impl_->fail(*op, e);
        return op;
    }
    if (impl_->prepare(*op, *plan)) impl_->switchTo(*op, *plan);
    return op;
}

void SceneManager::buildSceneNow(std::string_view text, const std::string& file, int buildIndex) {
    if (!impl_->planner) throw SceneLoadError(file, "", "no content folder is set");
    const std::shared_ptr<const FilePlan> plan = impl_->planner->planScene(text, file);
    impl_->builder.prepareTemplates(*plan);
    // Only carries the index into switchTo, and that index is not looked up in the build list. A
    // bad file has already thrown by now.
    LoadOperation op;
    op.buildIndex_ = buildIndex;
    impl_->switchTo(op, *plan);
}

std::optional<SceneLoadError> SceneManager::takeError() {
    std::optional<SceneLoadError> out = std::move(impl_->error);
    // A moved-from optional still holds a value, so without the reset fail would not keep another
    // error.
    impl_->error.reset();
    return out;
}

GameObject& SceneManager::loadTemplate(const std::string& file) {
    std::string why;
    const std::string name = ContentFiles::normalName(file, why);
    if (name.empty()) throw SceneLoadError(file, "", why);
    if (!impl_->files) throw SceneLoadError(name, "", "no content folder is set");
    if (const std::string why = impl_->files->problem(name); !why.empty())
        throw SceneLoadError(name, "", "the template file " + why);
    return impl_->builder.templateRoot(name);
}

void SceneManager::frameStart() {
    // Loads asked for while this batch builds (from an Awake, say) wait for the next frame.
    std::vector<Impl::Pending> batch;
    batch.swap(impl_->pending);
    // Loads that succeed switch in turn: with scenes 1 and 2 in the batch, 1 is built and then
    // replaced by 2. A failed one is passed over and the rest go on.
    for (Impl::Pending& p : batch) {
        std::shared_ptr<const FilePlan> plan;
        try {
            plan = p.plan.get();  // headless determinism: wait for the thread here
        } catch (const SceneLoadError& e) {
            impl_->fail(*p.op, e);
            continue;
        } catch (const std::exception& e) {
            // Wrapped, so that a failure of another kind is also marked on the operation, logged
            // and kept like a bad file.
            impl_->fail(*p.op, SceneLoadError(p.file, "", std::string("cannot be loaded: ") + e.what()));
            continue;
        }
        if (impl_->prepare(*p.op, *plan)) impl_->switchTo(*p.op, *plan);
    }
}

}  // namespace pw
