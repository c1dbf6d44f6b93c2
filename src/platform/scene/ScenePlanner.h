#pragma once
// Turns scene and template files into plans (ScenePlan.h). Thread-safe: the loader thread
// plans scenes while the main thread may ask for a template. Template plans are made once per
// file and kept.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/scene/ContentFiles.h"
#include "platform/scene/ProjectSettings.h"
#include "platform/scene/ScenePlan.h"

namespace pw {

class ScenePlanner {
public:
    // How deep templates may sit inside templates, and how many objects one file may expand to
    // (a template placed ten times in a template placed ten times... grows fast).
    static constexpr size_t kMaxTemplateNesting = 16;
    static constexpr size_t kMaxObjects = 100000;

    // files may be null: then no file can name a template.
    ScenePlanner(std::shared_ptr<const ProjectSettings> project, std::shared_ptr<const ContentFiles> files);

    const ProjectSettings& project() const { return *project_; }
    const ContentFiles* files() const { return files_.get(); }

    // Parses and checks a scene. Throws SceneLoadError.
    std::shared_ptr<const FilePlan> planScene(std::string_view text, const std::string& file) const;
    // The plan of a template file (a normal content name), made on first use. chain lists the
    // files being planned that lead here, to catch a template that contains itself.
    std::shared_ptr<const FilePlan> planTemplate(const std::string& file,
                                                 const std::vector<std::string>& chain = {}) const;

    // True when a component of type is a base (component references take derived types).
    bool isA(const TypeInfo& type, std::type_index base) const;

private:
    std::shared_ptr<const ProjectSettings> project_;
    std::shared_ptr<const ContentFiles> files_;
    mutable std::mutex mutex_;
    mutable std::map<std::string, std::shared_ptr<const FilePlan>, std::less<>> templates_;
    mutable std::map<std::pair<std::type_index, std::type_index>, bool> isA_;
};

}  // namespace pw
