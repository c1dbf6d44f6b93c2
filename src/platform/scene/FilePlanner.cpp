/*
 * Turns one parsed JSON document, a scene or a template, into a flat FilePlan in which parents,
 * children, roots and local references are indices into a single object array. readDocument runs
 * two passes: readObjects walks the tree, expands instances and queues each "fields" block in
 * pending_, then readFields fills those blocks once the indices and names are settled. The queue
 * keeps pointers into the document, so the document must stay alive and unchanged during the call.
 * Problems are thrown as SceneLoadError with the file and JSON path, which abandons the plan. The
 * finished plan is moved out, so one planner serves one document.
 */
#include "platform/scene/FilePlanner.h"

#include <algorithm>

#include "platform/core/Math.h"
#include "platform/scene/JsonReader.h"
#include "platform/scene/SceneLoadError.h"
#include "platform/scene/ScenePlanner.h"

namespace pw {
namespace {

// The separator depends on whether out is still empty, so {"a", "b"} gives "a, b" and an empty
// list gives an empty string.
std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Calls fn with every reference the object's field values hold (const or not).
template <class Object, class Fn>
void forEachRef(Object& o, Fn fn) {
    for (auto& c : o.components)
        for (auto& f : c.fields) {
            // get_if yields null for a value that is not a reference, so numbers, strings and
            // colours are passed over.
            for (auto& v : f.values)
                if (auto* r = std::get_if<PlannedRef>(&v)) fn(*r);
            for (auto& b : f.bindings) fn(b.target);
        }
}

}  // namespace

FilePlanner::FilePlanner(const ScenePlanner& planner, std::string file, std::vector<std::string> chain)
    : planner_(planner), file_(std::move(file)), chain_(std::move(chain)) {
    // Copies from the member file_, because the parameter file has already been moved from.
    plan_.file = file_;
}

FilePlan FilePlanner::planScene(const json& doc) {
    return readDocument(doc, false);
}
FilePlan FilePlanner::planTemplate(const json& doc) {
    return readDocument(doc, true);
}

// The order of steps matters: structure first, then field values, then the list of templates,
// which is gathered from the references those values hold.
FilePlan FilePlanner::readDocument(const json& doc, bool isTemplate) {
    if (!doc.is_object()) fail("", "expected an object with \"objects\", got " + JsonReader::describe(doc));
    checkKeys(doc, "", {"objects"}, isTemplate ? "a template file" : "a scene file");
    const json& objects = require(doc, "objects", "", "an array of objects");
    if (!objects.is_array()) fail("/objects", "expected an array of objects, got " + JsonReader::describe(objects));
    // The single root is what lets readInstance, readOverrides and readRef take roots.front() as
    // the whole template, and it puts that root at index 0 of the plan.
    if (isTemplate && objects.size() != 1)
        fail("/objects",
             "a template file holds exactly one top-level object (its root), not " + std::to_string(objects.size()));
    readObjects(objects, "/objects", -1);
    // Fields come second: a reference may name any object in the file, before or after it.
    for (const PendingFields& p : pending_) readFields(p);
    // The entries point into doc, which belongs to the caller and may be gone after this call.
    pending_.clear();
    collectTemplates();
    // plan_ is a member, so without the move it would be copied. Afterwards it is in a moved-from
    // state.
    return std::move(plan_);
}

// Walks depth first, so an object gets its index before its children do. A with child B, followed
// by C, gives A 0, B 1, C 2. A parent of -1 marks top-level entries.
void FilePlanner::readObjects(const json& list, const JsonPath& path, int parent) {
    if (!list.is_array()) fail(path, "expected an array of objects, got " + JsonReader::describe(list));
    for (size_t i = 0; i < list.size(); ++i) {
        const JsonPath p = path / i;
        const json& j = list[i];
        if (!j.is_object()) fail(p, "expected an object, got " + JsonReader::describe(j));
        if (j.contains("instance"))
            readInstance(j, p, parent);
        else
            readObject(j, p, parent);
    }
}

void FilePlanner::readObject(const json& j, const JsonPath& path, int parent) {
    // "instance" is listed although readObjects sends entries with that key to readInstance; this
    // way the expected keys named in an error include it.
    checkKeys(j, path, {"name", "tag", "layer", "active", "transform", "components", "children", "instance"},
              "an object");
    PlannedObject o;
    o.name = objectName(require(j, "name", path, "the object's name"), path / "name");
    readPose(j, path, o);
    // From here on the object is known by its index. A reference would not do, since reading the
    // children can grow plan_.objects and move its elements.
    const int index = attach(std::move(o), parent);
    if (j.contains("components")) readComponents(j["components"], path / "components", index);
    if (j.contains("children")) readObjects(j["children"], path / "children", index);
}

// Copies the template's planned objects to the end of this plan, then applies the entry's own
// settings to the copy. The shared source plan stays untouched, so other instances can start from
// it.
void FilePlanner::readInstance(const json& j, const JsonPath& path, int parent) {
    checkKeys(j, path,
              {"instance", "name", "tag", "layer", "active", "transform", "components", "children", "overrides"},
              "a template instance");
    const std::shared_ptr<const FilePlan> source = templatePlan(j["instance"], path / "instance");
    // Every index in the template moves up by base. With base 5, template root 0 becomes 5, and
    // its child 1 becomes 6 with parent 5.
    const int base = static_cast<int>(plan_.objects.size());
    // The whole copy is counted before anything is added, so the test is on the sum; attach adds a
    // single object and therefore tests with >=.
    if (plan_.objects.size() + source->objects.size() > ScenePlanner::kMaxObjects)
        fail(path, "the file expands to more than " + std::to_string(ScenePlanner::kMaxObjects) + " objects");
    // The copy keeps the template's own references, moved to where its objects now sit.
    for (const PlannedObject& from : source->objects) {
        PlannedObject o = from;
        // Only the template's root has a negative parent, and it goes under the parent given here,
        // which is itself -1 for a top-level instance.
        o.parent = from.parent < 0 ? parent : from.parent + base;
        for (int& c : o.children) c += base;
        // A Template reference stays as it is, because its object index counts within the plan of
        // the file it names, not within this one.
        forEachRef(o, [base](PlannedRef& r) {
            if (r.kind == PlannedRef::Kind::Local) r.object += base;
        });
        plan_.objects.push_back(std::move(o));
    }
    if (parent < 0)
        plan_.roots.push_back(base);
    else
        plan_.objects[parent].children.push_back(base);

    // This reference holds only until readObjects below, which may reallocate plan_.objects; the
    // steps before it add no objects.
    PlannedObject& root = plan_.objects[base];
    if (j.contains("name")) root.name = objectName(j["name"], path / "name");
    readPose(j, path, root);
    // Runs before the instance's own components are added, so an override finds only components
    // that came with the template, even where this entry adds another of the same type.
    if (j.contains("overrides")) readOverrides(j["overrides"], path / "overrides", base, *source);
    if (j.contains("components")) readComponents(j["components"], path / "components", base);
    if (j.contains("children")) readObjects(j["children"], path / "children", base);
}

// Tag, layer, active flag and transform: each one only when the entry gives it.
void FilePlanner::readPose(const json& j, const JsonPath& path, PlannedObject& o) {
    const ProjectSettings& project = planner_.project();
    if (j.contains("tag")) {
        const JsonPath p = path / "tag";
        const json& t = j["tag"];
        if (!t.is_string()) fail(p, "expected a tag name, got " + JsonReader::describe(t));
        if (!project.hasTag(t.string()))
            fail(p,
                 "unknown tag \"" + t.string() + "\" (tags in project.json: " + joined(project.tags()) + ")");
        o.tag = t.string();
    }
    if (j.contains("layer")) {
        const JsonPath p = path / "layer";
        const json& l = j["layer"];
        if (l.is_string()) {
            // A negative result means the name is unknown. It may be stored for a moment, because
            // fail then throws and the plan is dropped.
            o.layer = project.layer(l.string());
            if (o.layer < 0) {
                std::vector<std::string> names;
                // Layer slots without a name are left out, so the message offers only names that
                // can be used.
                for (const auto& n : project.layers())
                    if (!n.empty()) names.push_back(n);
                fail(p,
                     "unknown layer \"" + l.string() + "\" (layers in project.json: " + joined(names) + ")");
            }
        } else if (l.is_number_integer() && l.number<int64_t>() >= 0 && l.number<int64_t>() < ProjectSettings::kLayerCount) {
            o.layer = l.number<int>();
        } else {
            fail(p, "expected a layer name or a layer number 0 to 31, got " + JsonReader::describe(l));
        }
    }
    if (j.contains("active")) o.active = readBool(j["active"], path / "active");
    if (j.contains("transform")) {
        const JsonPath p = path / "transform";
        const json& t = j["transform"];
        if (!t.is_object())
            fail(p, "expected an object with position, rotation, scale, got " + JsonReader::describe(t));
        checkKeys(t, p, {"position", "rotation", "scale"}, "a transform");
        if (t.contains("position")) o.position = readVec<3>(t["position"], p / "position");
        // The file gives three angles while the plan stores the result of math::fromEuler, so
        // angle unit and axis order are settled in that function.
        if (t.contains("rotation"))
            o.rotation = math::fromEuler(readVec<3>(t["rotation"], p / "rotation"));
        if (t.contains("scale")) o.scale = readVec<3>(t["scale"], p / "scale");
    }
}

// Appends to the object's component list, which for an instance already holds the template's
// components. Types may repeat; nothing here requires them to be unique.
void FilePlanner::readComponents(const json& list, const JsonPath& path, int object) {
    if (!list.is_array()) fail(path, "expected an array of components, got " + JsonReader::describe(list));
    for (size_t i = 0; i < list.size(); ++i) {
        const JsonPath p = path / i;
        const json& c = list[i];
        if (!c.is_object()) fail(p, "expected a component object, got " + JsonReader::describe(c));
        checkKeys(c, p, {"type", "enabled", "fields"}, "a component");
        const JsonPath tp = p / "type";
        const json& type = require(c, "type", p, "the component's type name");
        if (!type.is_string()) fail(tp, "expected a component type name, got " + JsonReader::describe(type));
        PlannedComponent pc;
        pc.type = Registry::instance().find(type.string());
        if (!pc.type) fail(tp, "unknown component type \"" + type.string() + "\"");
        if (!pc.type->create)
            fail(tp, "component type " + pc.type->name + " cannot be made from a file (no default constructor)");
        if (c.contains("enabled")) pc.enabled = readBool(c["enabled"], p / "enabled");
        auto& comps = plan_.objects[object].components;
        comps.push_back(std::move(pc));
        // Queues indices rather than pointers to the component, since both the object and
        // component vectors can still grow. The new component is last, so its index is size - 1.
        if (c.contains("fields"))
            pending_.push_back(
                {object, static_cast<int>(comps.size()) - 1, &c["fields"], (p / "fields").str()});
        else
            checkRequiredLists(comps.back(), p / "fields");
    }
}

// Changes to a placed template: {"path": "Root/Child", "type": "T", "enabled": b, "fields": {...}}.
// The path is as in the template file; the values are read in this file, so they may name
// this file's objects.
void FilePlanner::readOverrides(const json& list, const JsonPath& path, int base, const FilePlan& source) {
    if (!list.is_array()) fail(path, "expected an array of overrides, got " + JsonReader::describe(list));
    for (size_t i = 0; i < list.size(); ++i) {
        const JsonPath p = path / i;
        const json& o = list[i];
        if (!o.is_object()) fail(p, "expected an override object, got " + JsonReader::describe(o));
        checkKeys(o, p, {"path", "type", "enabled", "fields"}, "an override");
        // The path is resolved in the template's own plan and then shifted: index 1 there with
        // base 5 is object 6 here. A new name given to the instance's root therefore does not
        // affect override paths.
        const int target = base + (o.contains("path") ? resolvePath(source, o["path"], p / "path")
                                                      : source.roots.front());
        const JsonPath tp = p / "type";
        const json& type = require(o, "type", p, "the type of the component to change");
        if (!type.is_string()) fail(tp, "expected a component type name, got " + JsonReader::describe(type));
        auto& comps = plan_.objects[target].components;
        // Matches the exact type name and takes the first such component; a derived type does not
        // count, and a second component of the same type cannot be reached.
        auto it = std::find_if(comps.begin(), comps.end(), [&](const PlannedComponent& c) {
            return c.type->name == type.string();
        });
        if (it == comps.end())
            fail(tp, "object \"" + plan_.objects[target].name + "\" of " + source.file + " has no " +
                         type.string());
        if (o.contains("enabled")) it->enabled = readBool(o["enabled"], p / "enabled");
        // The component already carries the field values copied from the template; readFields
        // replaces the ones named here and keeps the rest.
        if (o.contains("fields"))
            pending_.push_back(
                {target, static_cast<int>(it - comps.begin()), &o["fields"], (p / "fields").str()});
    }
}

// Stores both directions of the link, the parent's index in the object and the object's index in
// its parent or in roots. Takes no path, so the limit error is reported against the document as a
// whole.
int FilePlanner::attach(PlannedObject o, int parent) {
    if (plan_.objects.size() >= ScenePlanner::kMaxObjects)
        fail("", "the file expands to more than " + std::to_string(ScenePlanner::kMaxObjects) + " objects");
    const int index = static_cast<int>(plan_.objects.size());
    o.parent = parent;
    plan_.objects.push_back(std::move(o));
    if (parent < 0)
        plan_.roots.push_back(index);
    else
        plan_.objects[parent].children.push_back(index);
    return index;
}

// Lists each referenced template file once, in the order first met. Placing an instance does not
// list its file, since its objects are already part of this plan, but references copied along with
// them do count.
void FilePlanner::collectTemplates() {
    auto add = [this](const PlannedRef& r) {
        if (r.kind == PlannedRef::Kind::Template &&
            std::find(plan_.templates.begin(), plan_.templates.end(), r.templateFile) == plan_.templates.end())
            plan_.templates.push_back(r.templateFile);
    };
    for (const PlannedObject& o : plan_.objects) forEachRef(o, add);
}

std::string FilePlanner::objectName(const json& v, const JsonPath& path) const {
    if (!v.is_string()) fail(path, "expected an object name, got " + JsonReader::describe(v));
    const std::string& n = v.string();
    // References name objects by path, so a name must be usable as one step of a path.
    if (n.empty()) fail(path, "an object name is empty");
    // resolvePath would split a name such as "A/B" into the steps "A" and "B" and never find it.
    // Siblings with equal names are accepted here and fail only if a path has to choose between
    // them.
    if (n.find('/') != std::string::npos)
        fail(path, "object name \"" + n + "\" contains '/', which separates path steps");
    return n;
}

// Serves instances as well as references, so the cycle and depth limits hold for both: a template
// may not even refer to itself by file name.
std::shared_ptr<const FilePlan> FilePlanner::templatePlan(const json& name, const JsonPath& path) {
    if (!name.is_string()) fail(path, "expected a template file name, got " + JsonReader::describe(name));
    std::string why;
    const std::string file = ContentFiles::normalName(name.string(), why);
    if (file.empty()) fail(path, why);
    // Must come before planTemplate, or two templates that use each other would recurse without
    // end. The comparison uses normalized names. If the chain is a, b and b asks for a, the
    // message shows "a -> b -> a".
    if (std::find(chain_.begin(), chain_.end(), file) != chain_.end()) {
        std::string cycle;
        for (const auto& f : chain_) cycle += f + " -> ";
        fail(path, "template " + file + " contains itself: " + cycle + file);
    }
    if (chain_.size() >= ScenePlanner::kMaxTemplateNesting)
        fail(path, "templates nest deeper than " + std::to_string(ScenePlanner::kMaxTemplateNesting) + " files");
    const ContentFiles* files = planner_.files();
    if (!files) fail(path, "no content folder is set, so template " + file + " cannot be loaded");
    if (const std::string why = files->problem(file); !why.empty()) fail(path, "template file " + file + " " + why);
    try {
        return planner_.planTemplate(file, chain_);
    } catch (const SceneLoadError& e) {
        // The caught error describes a place inside the template; the note adds which file and
        // which entry asked for it.
        throw e.withNote("used by " + file_ + " at " + path.str());
    }
}

// Walks from the roots down, one name per step, and returns an index into plan, not into plan_
// when the two differ. The names and children in plan must be complete by then, which is why local
// references wait for the second pass.
int FilePlanner::resolvePath(const FilePlan& plan, const json& v, const JsonPath& path) const {
    if (!v.is_string()) fail(path, "expected an object path such as \"Canvas/Label\", got " + JsonReader::describe(v));
    const std::string_view full = v.string();
    const std::string where = &plan == &plan_ ? std::string("this file") : plan.file;
    std::vector<std::string_view> steps;
    // Splits without dropping empty parts: "A/B" gives "A" and "B", "A/" gives "A" and "", and an
    // empty string gives one empty step. So there is at least one step, and the empty ones are
    // refused below.
    for (size_t from = 0;;) {
        const size_t slash = full.find('/', from);
        steps.push_back(full.substr(from, slash == std::string_view::npos ? std::string_view::npos : slash - from));
        if (slash == std::string_view::npos) break;
        from = slash + 1;
    }
    const std::vector<int>* candidates = &plan.roots;
    int at = -1;
    std::string walked;
    for (std::string_view step : steps) {
        if (step.empty()) fail(path, "object path \"" + std::string(full) + "\" has an empty step");
        int found = -1, count = 0;
        // count goes on past the first match so that an ambiguous name can be reported, while
        // found keeps the first.
        for (int c : *candidates)
            if (plan.objects[c].name == step && count++ == 0) found = c;
        const std::string here = walked.empty() ? "at the top of " + where : "under " + walked + " in " + where;
        if (count == 0) fail(path, "no object named \"" + std::string(step) + "\" " + here);
        if (count > 1)
            fail(path, std::to_string(count) + " objects named \"" + std::string(step) + "\" " + here +
                           "; a referenced object needs a name of its own");
        at = found;
        // Points into plan, which is not changed during the walk, so the pointer stays valid for
        // the next step.
        candidates = &plan.objects[at].children;
        walked += (walked.empty() ? "" : "/") + std::string(step);
    }
    return at;
}

}  // namespace pw
