/*
 * Turns the text of a script target into steps and finds what they lead to in a world. The parser
 * reads the text once from left to right into a base and a list of steps, checking type names
 * against the registry on the way. resolveTarget then hands each candidate for the base to one
 * Search, which follows the steps and backs out of dead ends. A malformed target throws
 * TargetError, while one that finds nothing returns the reason from the furthest step reached.
 */
#include "Targets.h"

#include "platform/core/World.h"
#include "platform/reflect/FieldText.h"
#include "platform/reflect/Registry.h"

namespace pw::runner {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

class TargetParser {
public:
    explicit TargetParser(std::string_view text) : text_(text) {}

    Target parse() {
        Target t;
        t.text = std::string(text_);
        if (text_.empty()) fail("an empty target");
        // After a type or a field, dots separate fields; after an object name they are part of it.
        bool dotsSeparate = false;
        // The first character picks the base. Names run up to the next / or :, so "#Boss.v2" is
        // the single tag Boss.v2, while a type also ends at a dot or a bracket.
        if (peek() == '#') {
            ++pos_;
            t.base = Target::Base::Tag;
            t.baseName = readName("/:", "a tag after #");
        } else if (peek() == '@') {
            ++pos_;
            t.base = Target::Base::Type;
            t.baseName = readType("a component type after @");
            dotsSeparate = true;
        } else {
            t.base = Target::Base::Path;
            t.baseName = readName("/:", "an object name");
        }
        // With a registered type Door, "@Door.links[2]/Lamp" gives the base type Door and the
        // steps Field links, Index 2 and Child Lamp. Each pass takes one separator and what
        // follows it.
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (c == '/') {
                t.steps.push_back({TargetStep::Kind::Child, readName("/:", "a child name after /"), 0});
                dotsSeparate = false;
            } else if (c == ':') {
                t.steps.push_back({TargetStep::Kind::Component, readType("a component type after :"), 0});
                dotsSeparate = true;
            } else if (c == '.' && dotsSeparate) {
                t.steps.push_back({TargetStep::Kind::Field, readName("./:[", "a field name after ."), 0});
            } else if (c == '[' && !t.steps.empty() && t.steps.back().kind == TargetStep::Kind::Field) {
                // An index must directly follow a field, so "[1][2]" fails; walkField counts on
                // this to take the two steps as a pair.
                t.steps.push_back({TargetStep::Kind::Index, {}, readIndex()});
            } else {
                fail(std::string("an unexpected '") + c + "'");
            }
        }
        return t;
    }

private:
    char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }

    [[noreturn]] void fail(const std::string& what) const {
        throw TargetError("bad target \"" + std::string(text_) + "\": " + what);
    }

    std::string readName(std::string_view stops, const char* what) {
        const size_t start = pos_;
        while (pos_ < text_.size() && stops.find(text_[pos_]) == std::string_view::npos) ++pos_;
        if (pos_ == start) fail(std::string("expected ") + what);
        return std::string(text_.substr(start, pos_ - start));
    }

    // Checks the name while parsing, which lets the search use the registry's answer without a
    // null test.
    std::string readType(const char* what) {
        std::string name = readName("./:[", what);
        if (!Registry::instance().find(name))
            throw TargetError("bad target \"" + std::string(text_) + "\": unknown component type \"" + name + "\"");
        return name;
    }

    // Entered just past the [ and left just past the ]. Nine digits at most keep the value within
    // an int: 999999999 passes, while a tenth digit stands where ] is expected and fails.
    int readIndex() {
        const size_t start = pos_;
        while (pos_ < text_.size() && isDigit(text_[pos_]) && pos_ - start < 9) ++pos_;
        if (pos_ == start || peek() != ']') fail("expected a list index such as [0]");
        const int index = std::stoi(std::string(text_.substr(start, pos_ - start)));
        ++pos_;
        return index;
    }

    std::string_view text_;
    size_t pos_ = 0;
};

// A place in the search: an object, or a component with its object. With both pointers null it is
// empty, and owner() must not be called.
struct Cursor {
    GameObject* object = nullptr;
    Component* component = nullptr;
    GameObject& owner() const { return component ? component->gameObject() : *object; }
};

Cursor cursorOf(Entity* e) {
    if (auto* c = dynamic_cast<Component*>(e)) return {&c->gameObject(), c};
    if (auto* o = dynamic_cast<GameObject*>(e)) return {o, nullptr};
    return {};
}

std::string describe(const Cursor& c) {
    std::string s = objectPath(c.owner());
    if (c.component)
        if (const TypeInfo* t = Registry::instance().typeOf(*c.component)) s += ":" + t->name;
    return s;
}

// Depth-first search over every way the steps can match; the first success wins, which is the
// first match in hierarchy order.
class Search {
public:
    explicit Search(const Target& target) : target_(target) {}

    // Follows the steps from i on, with cur as the place the earlier ones led to. If Canvas has
    // two children called Menu and only the second has a Play, "Canvas/Menu/Play" fails inside the
    // first, returns false to the loop and goes on with the second.
    bool walk(size_t i, const Cursor& cur) {
        if (i == target_.steps.size()) {
            found_ = cur;
            return true;
        }
        const TargetStep& step = target_.steps[i];
        switch (step.kind) {
            case TargetStep::Kind::Child: {
                // From a component the search goes on with its object, so "Canvas:Image/Play"
                // looks among the children of Canvas.
                GameObject& o = cur.owner();
                for (GameObject* child : o.children())
                    if (child->name() == step.name && !child->removalPending() && walk(i + 1, {child, nullptr}))
                        return true;
                miss(i, objectPath(o) + " has no child \"" + step.name + "\"");
                return false;
            }
            case TargetStep::Kind::Component: {
                const TypeInfo* type = Registry::instance().find(step.name);
                GameObject& o = cur.owner();
                for (Component* c : o.components())
                    if (!c->removalPending() && type->isInstance(*c) && walk(i + 1, {&o, c})) return true;
                miss(i, objectPath(o) + " has no " + step.name);
                return false;
            }
            case TargetStep::Kind::Field:
                return walkField(i, cur);
            case TargetStep::Kind::Index:
                break;  // consumed with its field
        }
        return false;
    }

    // Keeps the reason from the deepest step, and the first one at equal depth. For
    // "Canvas/Menu/Play" with no Play, step 1 reports first, and the later report from step 0 that
    // Canvas has no Menu is dropped.
    void miss(size_t depth, std::string why) {
        if (static_cast<long>(depth) > missDepth_) {
            missDepth_ = static_cast<long>(depth);
            missing_ = std::move(why);
        }
    }

    const Cursor& found() const { return found_; }
    const std::string& missing() const { return missing_; }

private:
    // Follows a reference field to the entity it holds. An error thrown here ends the whole
    // search, even with other candidates left; a miss ends only this branch.
    bool walkField(size_t i, const Cursor& cur) {
        const TargetStep& step = target_.steps[i];
        const bool indexed = i + 1 < target_.steps.size() && target_.steps[i + 1].kind == TargetStep::Kind::Index;
        if (!cur.component)
            throw TargetError("target \"" + target_.text + "\": " + objectPath(*cur.object) +
                              " is an object; name one of its components with :Type before ." + step.name);
        const TypeInfo* type = Registry::instance().typeOf(*cur.component);
        const FieldInfo* field = type ? type->field(step.name) : nullptr;
        if (!field)
            throw TargetError("target \"" + target_.text + "\": " + (type ? type->name : std::string("the component")) +
                              " has no field \"" + step.name + "\"");
        const std::string where = type->name + "." + step.name;
        const FieldKind kind = field->valueKind();
        const bool isList = field->kind == FieldKind::List || field->kind == FieldKind::Bindings;
        if (field->kind != FieldKind::Bindings && kind != FieldKind::ObjectRef && kind != FieldKind::ComponentRef)
            throw TargetError("target \"" + target_.text + "\": " + where + " is " + fieldKindName(field->kind) +
                              ", not a reference");
        if (isList && !indexed)
            throw TargetError("target \"" + target_.text + "\": " + where + " is a list; pick an entry with [N]");
        if (!isList && indexed) throw TargetError("target \"" + target_.text + "\": " + where + " is not a list");

        std::vector<Entity*> held;
        // Empty references are kept as null, so [N] counts each slot the field visits and not just
        // the filled ones.
        if (field->visitRefs) field->visitRefs(*cur.component, [&](WeakBase& w) { held.push_back(w.getEntity()); });
        size_t pick = 0;
        if (indexed) {
            pick = static_cast<size_t>(target_.steps[i + 1].index);
            if (pick >= held.size()) {
                miss(i, describe(cur) + " " + step.name + " has " + std::to_string(held.size()) + " entries");
                return false;
            }
        }
        Cursor next = held.empty() ? Cursor{} : cursorOf(held[pick]);
        if (!next.object) {
            miss(i,
                 describe(cur) + " " + step.name + (indexed ? "[" + std::to_string(pick) + "]" : "") + " holds none");
            return false;
        }
        // Skips the index along with its field: i + 2 for "links[2]", i + 1 for a single
        // reference.
        return walk(i + (indexed ? 2 : 1), next);
    }

    const Target& target_;
    Cursor found_;
    long missDepth_ = -1;
    std::string missing_;
};

// Parents come before their children. An object about to be removed leaves out everything below
// it, while inactive ones stay in.
void collectObjects(GameObject& o, std::vector<GameObject*>& out) {
    if (o.removalPending()) return;
    out.push_back(&o);
    for (GameObject* c : o.children()) collectObjects(*c, out);
}

}  // namespace

Target parseTarget(std::string_view text) {
    return TargetParser(text).parse();
}

// One Search serves all candidates, so the reason kept is the deepest across them. The first
// candidate that matches every step ends the search.
Resolved resolveTarget(const World& world, const Target& target) {
    Search search(target);
    bool ok = false;
    switch (target.base) {
        case Target::Base::Path: {
            for (GameObject* r : world.roots())
                if (r->name() == target.baseName && (ok = search.walk(0, {r, nullptr}))) break;
            // Takes effect only if no reason is recorded yet: with a root Canvas that lacks the
            // wanted child, the message about the child stays.
            if (!ok) search.miss(0, "no object named \"" + target.baseName + "\" at the top of the scene");
            break;
        }
        case Target::Base::Tag: {
            for (GameObject* o : world.findAllWithTag(target.baseName))
                if ((ok = search.walk(0, {o, nullptr}))) break;
            if (!ok) search.miss(0, "no active object tagged \"" + target.baseName + "\"");
            break;
        }
        case Target::Base::Type: {
            const TypeInfo* type = Registry::instance().find(target.baseName);
            if (!type) throw TargetError("unknown component type \"" + target.baseName + "\"");
            std::vector<GameObject*> objects;
            for (GameObject* r : world.roots()) collectObjects(*r, objects);
            // Components of active objects first, as the engine finds by type; then the rest.
            for (int pass = 0; pass < 2 && !ok; ++pass)
                for (GameObject* o : objects) {
                    // Pass 0 takes active objects and pass 1 the others, so a matching active
                    // object low in the hierarchy beats an inactive one above it.
                    if (o->activeInHierarchy() != (pass == 0)) continue;
                    for (Component* c : o->components())
                        if (!c->removalPending() && type->isInstance(*c) && (ok = search.walk(0, {o, c}))) break;
                    if (ok) break;
                }
            if (!ok) search.miss(0, "no " + target.baseName + " in the scene");
            break;
        }
    }
    Resolved r;
    if (ok) {
        r.object = &search.found().owner();
        r.component = search.found().component;
    } else {
        r.missing = search.missing();
    }
    return r;
}

}  // namespace pw::runner
