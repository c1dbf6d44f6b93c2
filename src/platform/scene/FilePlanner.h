#pragma once
// Plans one file: first its objects (with template instances expanded and component types
// looked up), then every field value, so a reference may name any object of the file.
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/scene/JsonPath.h"
#include "platform/scene/JsonTree.h"
#include "platform/scene/ScenePlan.h"

namespace pw {

class ScenePlanner;

class FilePlanner {
public:
    // chain: the template files being planned that lead here, this one last.
    FilePlanner(const ScenePlanner& planner, std::string file, std::vector<std::string> chain);

    FilePlan planScene(const JsonTree::Value& doc);
    FilePlan planTemplate(const JsonTree::Value& doc);  // exactly one top-level object

private:
    using json = JsonTree::Value;
    struct PendingFields {
        int object;
        int component;
        const json* fields;
        std::string path;
    };

    // ---- structure (FilePlanner.cpp)
    FilePlan readDocument(const json& doc, bool isTemplate);
    void readObjects(const json& list, const JsonPath& path, int parent);
    void readObject(const json& j, const JsonPath& path, int parent);
    void readInstance(const json& j, const JsonPath& path, int parent);
    void readPose(const json& j, const JsonPath& path, PlannedObject& o);
    void readComponents(const json& list, const JsonPath& path, int object);
    void readOverrides(const json& list, const JsonPath& path, int base, const FilePlan& source);
    int attach(PlannedObject o, int parent);
    void collectTemplates();
    std::string objectName(const json& v, const JsonPath& path) const;
    std::shared_ptr<const FilePlan> templatePlan(const json& name, const JsonPath& path);

    // ---- values (FilePlannerValues.cpp)
    void readFields(const PendingFields& p);
    // A list field with minEntries that the component leaves out fails the load.
    void checkRequiredLists(const PlannedComponent& c, const JsonPath& path);
    PlannedField readField(const FieldInfo& f, const json& v, const JsonPath& path);
    PlannedScalar readScalar(const FieldInfo& f, FieldKind kind, const json& v, const JsonPath& path);
    // A reference to an object, or to a component whose type is refType (or derives from it).
    PlannedRef readRef(const json& v, const JsonPath& path, bool component, std::type_index refType,
                       bool typeRequired, const TypeInfo** targetType);
    PlannedBinding readBinding(const json& v, const JsonPath& path);
    bool readBool(const json& v, const JsonPath& path) const;
    int32_t readInt(const json& v, const JsonPath& path) const;
    float readFloat(const json& v, const JsonPath& path) const;
    Color readColor(const json& v, const JsonPath& path) const;
    template <int N>
    glm::vec<N, float> readVec(const json& v, const JsonPath& path) const;

    // ---- helpers
    int resolvePath(const FilePlan& plan, const json& v, const JsonPath& path) const;
    void checkKeys(const json& j, const JsonPath& path, std::initializer_list<std::string_view> keys,
                   const char* what) const;
    const json& require(const json& j, const char* key, const JsonPath& path, const char* what) const;
    [[noreturn]] void fail(const JsonPath& path, const std::string& detail) const;

    const ScenePlanner& planner_;
    std::string file_;
    std::vector<std::string> chain_;
    FilePlan plan_;
    std::vector<PendingFields> pending_;
};

}  // namespace pw
