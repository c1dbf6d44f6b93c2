#include "platform/scene/ScenePlanner.h"

#include "platform/scene/FilePlanner.h"
#include "platform/scene/JsonReader.h"
#include "platform/scene/SceneLoadError.h"

namespace pw {

ScenePlanner::ScenePlanner(std::shared_ptr<const ProjectSettings> project, std::shared_ptr<const ContentFiles> files)
    : project_(std::move(project)), files_(std::move(files)) {}

std::shared_ptr<const FilePlan> ScenePlanner::planScene(std::string_view text, const std::string& file) const {
    const JsonTree doc = JsonTree::parse(text, file);
    return std::make_shared<const FilePlan>(FilePlanner(*this, file, {}).planScene(doc.root()));
}

std::shared_ptr<const FilePlan> ScenePlanner::planTemplate(const std::string& file,
                                                           const std::vector<std::string>& chain) const {
    {
        std::lock_guard lock(mutex_);
        auto it = templates_.find(file);
        if (it != templates_.end()) return it->second;
    }
    if (!files_) throw SceneLoadError(file, "", "no content folder is set, so no template can be loaded");
    // Planned outside the lock: a template may name others, and the two threads may race to
    // plan the same file; the first plan kept wins, the other is an identical copy.
    const JsonTree doc = JsonTree::parse(files_->read(file), file);
    std::vector<std::string> inner = chain;
    inner.push_back(file);
    auto plan = std::make_shared<const FilePlan>(FilePlanner(*this, file, std::move(inner)).planTemplate(doc.root()));
    std::lock_guard lock(mutex_);
    return templates_.emplace(file, std::move(plan)).first->second;
}

bool ScenePlanner::isA(const TypeInfo& type, std::type_index base) const {
    if (base == std::type_index(typeid(Component)) || type.type == base) return true;
    const TypeInfo* baseInfo = Registry::instance().find(base);
    if (!baseInfo || !type.create) return false;
    const auto key = std::make_pair(type.type, base);
    {
        std::lock_guard lock(mutex_);
        auto it = isA_.find(key);
        if (it != isA_.end()) return it->second;
    }
    // The registry can test a live component only: ask a throwaway one.
    const std::unique_ptr<Component> probe = type.create();
    const bool result = baseInfo->isInstance(*probe);
    std::lock_guard lock(mutex_);
    isA_[key] = result;
    return result;
}

}  // namespace pw
