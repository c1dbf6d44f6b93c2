/*
 * Owns the entities of a running scene and drives their life cycle: creation, cloning, activation,
 * reparenting, lookup and removal. Entities sit in generation-counted slots, while the hierarchy,
 * tag and component lists hold plain pointers into them, so removeNow() must clear those lists
 * before it frees a slot. Objects are built without hooks first and then made live, and activation
 * changes pass through refreshActive() and awakenAndEnable(), which call Awake, OnEnable and
 * OnDisable. destroy() merely marks or schedules; flushRemovals() later does the work. Hooks may
 * call back into the world at nearly every step, hence the copied lists and repeated checks.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <set>
#include <unordered_set>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/reflect/Registry.h"

namespace pw {
namespace {

// The object and everything below it, in hierarchy order (parents first).
std::vector<GameObject*> subtree(GameObject& root) {
    // Children are pushed in reverse so the first one is popped first. For a root with children A
    // and B, and C below A, the result is root, A, C, B. Callers rely on a parent coming before
    // its children.
    std::vector<GameObject*> out;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        out.push_back(o);
        const auto& children = o->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
    return out;
}

}  // namespace

World::World()
    : input_(std::make_unique<Input>()) {
    // Unnamed layers, such as 3, keep an empty string, which layerFromName() skips.
    layerNames_.assign(32, std::string());
    layerNames_[0] = "Default";
    layerNames_[1] = "TransparentFX";
    layerNames_[2] = "Ignore Raycast";
    layerNames_[4] = "Water";
    layerNames_[5] = "UI";
}

World::~World() {
    // Quitting: every live object is removed with its hooks, while the systems still exist.
    std::vector<Entity*> all;
    // The roots are enough, templates included: removeNow() collects everything below them.
    for (GameObject* r : roots_) all.push_back(r);
    removeNow(all);
    // Routines that removeNow() did not end, such as one marked as running, still own a coroutine
    // frame. Clearing the map would not destroy it, so it is done by hand.
    for (auto& [id, r] : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    calls_.clear();
    slots_.clear();
    // Newest first: a system may lean on one made before it.
    for (auto it = systemOrder_.rbegin(); it != systemOrder_.rend(); ++it)
        for (auto s = systems_.begin(); s != systems_.end(); ++s)
            if (s->second.get() == *it) {
                // Destroys the system. The iterator is invalid afterwards, so the inner search has
                // to stop here.
                systems_.erase(s);
                break;
            }
    systemOrder_.clear();
    systems_.clear();
}

// ---------------------------------------------------------------- entity table

Handle World::adopt(std::unique_ptr<Entity> e) {
    // Takes the most recently freed slot, or grows the table. Raising the generation makes handles
    // to the previous occupant stop matching; on overflow it goes from 4294967295 to 1, so 0 is
    // not handed out.
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    if (++s.generation == 0) s.generation = 1;
    e->world_ = this;
    e->handle_ = {index, s.generation};
    s.entity = std::move(e);
    return {index, s.generation};
}

void World::free(Handle h) {
    // The generation stays as it is: until adopt() refills the slot, old handles still match but
    // find no entity. The index is offered for reuse after the entity's destructor has run.
    Slot& s = slots_[h.index];
    s.entity.reset();
    freeSlots_.push_back(h.index);
}

// ---------------------------------------------------------------- objects

GameObject& World::createObject(std::string name, GameObject* parent) {
    GameObject& o = createUnbuilt(std::move(name), parent);
    // An object made below a template or a tree that is not live yet stays dormant as well,
    // because refreshActive() requires live_.
    o.live_ = !parent || parent->live_;
    refreshActive(o);
    return o;
}

// Links a new object into the hierarchy and the tag index but leaves it not live, so that
// cloneTree() can fill it before hooks run. With a parent, the scene and the template flag come
// from there.
GameObject& World::createUnbuilt(std::string name, GameObject* parent) {
    auto owned = std::make_unique<GameObject>();
    GameObject& o = *owned;
    adopt(std::move(owned));
    o.name_ = std::move(name);
    o.scene_ = activeScene_;
    if (parent) {
        o.parent_ = parent;
        o.scene_ = parent->scene_;
        o.template_ = parent->template_;
        parent->children_.push_back(&o);
    } else {
        roots_.push_back(&o);
    }
    tags_[o.tag_].push_back(&o);
    return o;
}

void World::activateTree(GameObject& root) { activateTrees({&root}); }

void World::activateTrees(const std::vector<GameObject*>& roots) {
    // Every object of the trees is live and findable before the first Awake runs, so an
    // Awake can find objects further down the scene; then the hooks run in hierarchy order.
    std::vector<GameObject*> order;
    for (GameObject* root : roots)
        for (GameObject* o : subtree(*root))
            if (!o->template_ && !o->live_) order.push_back(o);
    for (GameObject* o : order) {
        // Parents come first in order, so the parent's activeInHierarchy_ is already settled when
        // a child reads it.
        o->live_ = true;
        o->activeInHierarchy_ = o->activeSelf_ && (!o->parent_ || o->parent_->activeInHierarchy_);
    }
    for (GameObject* o : order) {
        // A copy, because hooks may add components and so reallocate the object's list.
        // registerComponent() wakes those itself while the object is active.
        const std::vector<Component*> comps = o->components_;
        for (Component* c : comps) {
            // An earlier hook may have switched the object off; the remaining components then wait
            // for the next activation.
            if (!o->activeInHierarchy_) break;
            if (!c->removalPending_) awakenAndEnable(*c);
        }
    }
}

// Both flags are set on the whole tree before refreshActive() runs, so it finds the root inactive
// and takes everything below along, with OnDisable where OnEnable had run. Afterwards
// activateTrees() skips these objects and destroy() refuses them.
void World::makeTemplate(GameObject& root) {
    for (GameObject* o : subtree(root)) {
        o->template_ = true;
        o->live_ = false;
    }
    root.survivesLoads_ = true;
    refreshActive(root);
}

GameObject& World::cloneTree(const GameObject& src, GameObject* parent,
                             std::unordered_map<const Entity*, Entity*>& map) {
    // Copies one object, then its children, without making them live; instantiate() does that once
    // references and pose are set. Each source object and component is entered in map with its
    // copy, which remapReferences() needs. Anything already marked for removal is left out.
    GameObject& copy = createUnbuilt(src.name_, parent);
    // createUnbuilt() inherits the flag from the parent, but a copy is meant to live even when its
    // source is a template.
    copy.template_ = false;
    copy.setTag(src.tag_);
    copy.layer_ = src.layer_;
    copy.activeSelf_ = src.activeSelf_;
    copy.transform_.localPosition_ = src.transform_.localPosition_;
    copy.transform_.localRotation_ = src.transform_.localRotation_;
    copy.transform_.localScale_ = src.transform_.localScale_;
    // The pose fields were written directly, past the setters, so a world pose computed in the
    // meantime has to be dropped here.
    copy.transform_.invalidateWorld();
    map[&src] = &copy;
    for (Component* c : src.components_) {
        if (c->removalPending()) continue;
        const TypeInfo* t = Registry::instance().typeOf(*c);
        // One component that cannot be cloned is logged and skipped; the rest of the tree is still
        // copied.
        if (!t || !t->clone) {
            Log::error("instantiate: a component of " + src.name_ + " has no registered type and was not copied", &src);
            continue;
        }
        Component& added = copy.attach(t->clone(*c));
        map[c] = &added;
    }
    for (GameObject* child : src.children_)
        if (!child->removalPending()) cloneTree(*child, &copy, map);
    return copy;
}

// Redirects references that point inside the cloned tree to the matching copies. A reference from
// the source to its own child ends up at the copy's child, while one to an object outside the tree
// is not in map and keeps its target.
void World::remapReferences(Component& c, const std::unordered_map<const Entity*, Entity*>& map) {
    const TypeInfo* t = Registry::instance().typeOf(c);
    if (!t) return;
    auto remap = [&](WeakBase& w) {
        if (Entity* target = w.getEntity()) {
            auto it = map.find(target);
            if (it != map.end()) w.resetEntity(it->second);
        }
    };
    for (const FieldInfo& f : t->fields)
        if (f.visitRefs) f.visitRefs(c, remap);
}

GameObject& World::instantiate(const GameObject& source, GameObject* parent) {
    // The copy takes the source's world position and rotation even under a new parent, but its
    // scale is copied as a local one: a root of scale 1 cloned under a parent of scale 2 appears
    // at scale 2.
    return instantiate(source, source.transform().position(), source.transform().rotation(), parent);
}

GameObject& World::instantiate(const GameObject& source, const Vec3& position, const Quat& rotation,
                               GameObject* parent) {
    std::unordered_map<const Entity*, Entity*> map;
    GameObject& copy = cloneTree(source, parent, map);
    copy.scene_ = parent ? parent->scene_ : activeScene_;
    // Runs once the whole tree is copied, since a component may refer to an object that comes
    // later in it.
    for (auto& [from, to] : map)
        if (auto* c = dynamic_cast<Component*>(to)) remapReferences(*c, map);
    // The pose is set before activation so that Awake and OnEnable already see the object in
    // place.
    copy.transform_.setPosition(position);
    copy.transform_.setRotation(rotation);
    activateTree(copy);
    return copy;
}

void World::markRemoval(Entity& e) {
    // The flag keeps an entity from being queued twice. Until the flush it still exists, but the
    // finders pass over it.
    if (e.removalPending_) return;
    e.removalPending_ = true;
    pendingRemoval_.push_back(e.handle_);
}

void World::destroy(GameObject& object, float delay) {
    if (object.template_) {
        Log::error("destroy: " + object.name_ + " is a template and stays loaded", &object);
        return;
    }
    // A delayed removal holds a weak reference, so an entity that goes away earlier simply reads
    // as none. With time_ at 12 and a delay of 1.5 the task is due at 13.5; a delay of zero or
    // less marks the object at once.
    if (delay > 0) {
        const uint64_t id = nextId_++;
        delayedRemovals_.emplace(id, Weak<Entity>(&object));
        push(time_ + delay, id, TaskKind::Removal);
    } else {
        markRemoval(object);
    }
}

void World::destroy(Component& component, float delay) {
    if (delay > 0) {
        const uint64_t id = nextId_++;
        delayedRemovals_.emplace(id, Weak<Entity>(&component));
        push(time_ + delay, id, TaskKind::Removal);
    } else {
        markRemoval(component);
    }
}

void World::dontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->parent_) root = root->parent_;
    // The flag goes on the root because unloadSceneObjects() looks at roots alone: keeping one
    // child keeps its whole tree.
    root->survivesLoads_ = true;
}

bool World::survivesLoads(const GameObject& object) const {
    const GameObject* root = &object;
    while (root->parent_) root = root->parent_;
    return root->survivesLoads_;
}

void World::unloadSceneObjects() {
    // Collected first, because removeNow() shrinks roots_ while it works. It also runs at once
    // instead of waiting for flushRemovals().
    std::vector<Entity*> doomed;
    for (GameObject* r : roots_)
        if (!r->survivesLoads_ && !r->template_) doomed.push_back(r);
    removeNow(doomed);
}

void World::flushRemovals() {
    // Hooks run by a removal may ask for more; those go in the same flush.
    while (!pendingRemoval_.empty()) {
        std::vector<Handle> batch;
        batch.swap(pendingRemoval_);
        std::vector<Entity*> entities;
        // A handle whose entity was already removed, for example together with its parent,
        // resolves to null and is dropped.
        for (Handle h : batch)
            if (Entity* e = resolve(h)) entities.push_back(e);
        removeNow(entities);
    }
}

void World::removeNow(const std::vector<Entity*>& entities) {
    // Works in a fixed order: sort out what dies, run OnDisable and OnDestroy, gather again, end
    // routines and calls, unlink from every list, and free last. Hooks and list clean-up still
    // read the dying entities, so freeing any earlier would leave them with dangling pointers.
    std::vector<GameObject*> tops;  // removed objects whose parent stays
    std::vector<Component*> loose;  // removed components whose object stays
    std::unordered_set<const GameObject*> objects;
    // With a car and its wheel both given, the order does not matter. Car first puts the wheel
    // into objects, so it is not added; wheel first makes both tops, and the parent walk below
    // then drops the wheel.
    for (Entity* e : entities)
        if (auto* o = dynamic_cast<GameObject*>(e); o && !objects.count(o)) {
            tops.push_back(o);
            for (GameObject* x : subtree(*o)) {
                objects.insert(x);
                x->removalPending_ = true;
            }
        }
    // A top inside another top's subtree is not a top.
    std::erase_if(tops, [&](GameObject* o) {
        for (GameObject* p = o->parent_; p; p = p->parent_)
            if (objects.count(p)) return true;
        return false;
    });
    // A component whose object is dying too is collected through that object, so listing it here
    // would handle it twice.
    for (Entity* e : entities)
        if (auto* c = dynamic_cast<Component*>(e); c && !objects.count(c->object_)) loose.push_back(c);

    // OnDisable first, then OnDestroy, as an object that goes inactive and then away.
    for (GameObject* o : tops) {
        // With live_ off, a hook that calls setActive(true) cannot bring the object back, as
        // refreshActive() demands live_.
        for (GameObject* x : subtree(*o)) x->live_ = false;
        refreshActive(*o);
    }
    for (Component* c : loose) {
        c->removalPending_ = true;
        if (c->enabledCalled_) {
            // Cleared before the hook, so that a call back into the world from OnDisable does not
            // run it a second time.
            c->enabledCalled_ = false;
            markHookLive(*c, false);
            c->OnDisable();
        }
    }
    std::vector<Component*> dying = loose;
    for (GameObject* o : tops)
        for (GameObject* x : subtree(*o))
            for (Component* c : x->components_) dying.push_back(c);
    for (Component* c : dying) {
        // Raised here as well as in registerComponent(): it counts listeners coming and going, not
        // how many there are.
        if (c->hearsCollisions()) ++collisionListeners_;
        c->removalPending_ = true;
        // A component whose object was never active has had no Awake and gets no OnDestroy either.
        if (c->awakened_) c->OnDestroy();
    }
    // Hooks may have added components to dying objects; gather the final lists.
    dying = loose;
    // Components added during OnDestroy sit on objects that are inactive by now, so they were not
    // awakened and need no hook of their own, just freeing.
    std::vector<GameObject*> dyingObjects;
    for (GameObject* o : tops)
        for (GameObject* x : subtree(*o)) {
            dyingObjects.push_back(x);
            for (Component* c : x->components_) dying.push_back(c);
        }
    if (dying.empty() && dyingObjects.empty()) return;
    std::unordered_set<const Component*> dyingSet(dying.begin(), dying.end());

    for (auto it = routines_.begin(); it != routines_.end();) {
        // The weak owner still resolves because the slots are freed at the very end; after that, a
        // dying owner could no longer be told from a missing one.
        Component* owner = it->second.owner.get();
        if (owner && dyingSet.count(owner)) {
            // A coroutine must not be destroyed while it is executing, so the running one is
            // merely asked to stop and keeps its entry.
            if (it->first == runningRoutine_) {
                it->second.stopRequested = true;
                ++it;
            } else {
                it->second.handle.destroy();
                it = routines_.erase(it);
            }
        } else {
            ++it;
        }
    }
    // Pending calls go when their owner is dying now or was already gone.
    std::erase_if(calls_, [&](const auto& kv) {
        Component* owner = kv.second.owner.get();
        return !owner || dyingSet.count(owner);
    });

    for (Component* c : loose) std::erase(c->object_->components_, c);
    // One pass over each list that loses members: erasing object by object was quadratic in a
    // scene's size (thousands of roots, nearly all "Untagged").
    std::unordered_set<const GameObject*> gone(dyingObjects.begin(), dyingObjects.end());
    auto isGone = [&](GameObject* o) { return gone.count(o) > 0; };
    std::unordered_set<GameObject*> parents;
    bool rootsLose = false;
    // Just the tops need unlinking from a parent or from roots_; objects further down leave
    // together with their own parents.
    for (GameObject* o : tops) {
        if (o->parent_) parents.insert(o->parent_);
        else rootsLose = true;
    }
    for (GameObject* p : parents) std::erase_if(p->children_, isGone);
    if (rootsLose) std::erase_if(roots_, isGone);
    // The views point into the dying objects' tag_ strings, which last until the frees below. The
    // set makes each tag's list be scanned once.
    std::set<std::string_view> tags;
    for (GameObject* o : dyingObjects) tags.insert(o->tag_);
    for (std::string_view tag : tags) {
        auto it = tags_.find(std::string(tag));
        if (it != tags_.end()) std::erase_if(it->second, isGone);
    }
    std::erase_if(components_, [&](Component* c) { return dyingSet.count(c) > 0; });
    std::erase_if(pendingStart_, [&](Component* c) { return dyingSet.count(c) > 0; });
    componentsDirty_ = true;

    // Components go before objects, so a component's destructor runs while its object still
    // exists.
    for (Component* c : dying) free(c->handle_);
    for (GameObject* o : dyingObjects) free(o->handle_);
}

// ---------------------------------------------------------------- activation

void World::registerComponent(Component& c) {
    // On an active object this runs Awake and OnEnable before it returns; otherwise the component
    // waits until its object is activated.
    if (const TypeInfo* t = Registry::instance().typeOf(c)) c.hooks_ = t->hooks;
    if (c.hearsCollisions()) ++collisionListeners_;
    c.hookSlot_ = ~uint32_t{0};  // in no list until they are rebuilt
    components_.push_back(&c);
    componentsDirty_ = true;
    if (c.object_->activeInHierarchy_) awakenAndEnable(c);
}

void World::awakenAndEnable(Component& c) {
    GameObject& o = *c.object_;
    if (!c.awakened_) {
        // Set before the call so that a re-entrant activation does not run Awake twice. Awake does
        // not depend on enabled_: a disabled component on an active object gets it too.
        c.awakened_ = true;
        c.Awake();
    }
    // Awake may have switched the object off or destroyed the component, in which case OnEnable
    // must not follow.
    if (!o.activeInHierarchy_ || c.removalPending_) return;
    if (c.enabled_ && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        markHookLive(c, true);
        c.OnEnable();
    }
    // enabled_ is read again because OnEnable may have cleared it. The two start flags keep a
    // component that is switched off and on from being queued for a second start.
    if (c.enabled_ && !c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        pendingStart_.push_back(&c);
    }
}

void World::setActive(GameObject& o, bool active) {
    if (o.activeSelf_ == active) return;
    // Under an inactive parent this just records the wish: refreshActive() finds no change, and
    // the flag takes effect when the parent comes on.
    o.activeSelf_ = active;
    refreshActive(o);
}

void World::refreshActive(GameObject& o) {
    // Brings activeInHierarchy_ in line with the flags it derives from and runs hooks if it
    // changed. Going active wakes the object's own components before its children; an unchanged
    // result ends the walk, so calling it again is harmless.
    const bool should = o.live_ && !o.template_ && o.activeSelf_ && (!o.parent_ || o.parent_->activeInHierarchy_);
    if (should == o.activeInHierarchy_) return;
    o.activeInHierarchy_ = should;
    if (should) {
        // Hooks may add components or flip the object again: work on a copy and re-check.
        const std::vector<Component*> comps = o.components_;
        for (Component* c : comps) {
            if (!o.activeInHierarchy_) break;
            if (!c->removalPending_) awakenAndEnable(*c);
        }
        const std::vector<GameObject*> children = o.children_;
        // Each child reads this object's current state, so if a hook has switched it off meanwhile
        // the children stay inactive.
        for (GameObject* child : children) refreshActive(*child);
        return;
    }
    // Going inactive takes everything below along: every flag first, so an OnDisable anywhere
    // in the tree already sees the tree inactive; then the hooks, parents first.
    std::vector<GameObject*> gone{&o};
    for (GameObject* x : subtree(o))
        if (x != &o && x->activeInHierarchy_) {
            x->activeInHierarchy_ = false;
            gone.push_back(x);
        }
    for (GameObject* x : gone) {
        const std::vector<Component*> comps = x->components_;
        for (Component* c : comps) {
            if (x->activeInHierarchy_) break;  // a hook switched it back on
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                markHookLive(*c, false);
                c->OnDisable();
            }
            // Routines end when their object goes inactive, even those of disabled components;
            // setComponentEnabled() makes no such call.
            stopRoutines(*c);
        }
    }
}

void World::setComponentEnabled(Component& c, bool on) {
    if (c.enabled_ == on) return;
    c.enabled_ = on;
    // On an inactive object the flag alone changes, and awakenAndEnable() honours it at the next
    // activation.
    if (!c.object_ || !c.object_->activeInHierarchy_ || c.removalPending_) return;
    if (on) {
        awakenAndEnable(c);
    } else if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        markHookLive(c, false);
        c.OnDisable();
    }
}

void World::setParent(GameObject& child, GameObject* parent, bool worldPositionStays) {
    if (parent == child.parent_) return;
    // A parent from the child's own subtree would close a loop and make walks up the parents
    // endless, so the request is logged and nothing changes.
    if (parent && (parent == &child || parent->isDescendantOf(child))) {
        Log::error("setParent: " + parent->name_ + " is below " + child.name_, &child);
        return;
    }
    // The world pose has to be read before relinking, while the old parents still define it.
    const Vec3 p = child.transform_.position();
    const Quat r = child.transform_.rotation();
    const Vec3 s = child.transform_.lossyScale();
    if (child.parent_) std::erase(child.parent_->children_, &child);
    else std::erase(roots_, &child);
    child.parent_ = parent;
    if (parent) parent->children_.push_back(&child);
    else roots_.push_back(&child);
    child.transform_.invalidateWorld();  // the parents it is seen through changed
    if (worldPositionStays) {
        child.transform_.setPosition(p);
        child.transform_.setRotation(r);
        // Divides the old world scale by the new parent's, axis by axis: 4 under a parent of 2
        // becomes a local 2. A parent axis of zero keeps the old value, as nothing could restore
        // it.
        const Vec3 ps = parent ? parent->transform_.lossyScale() : Vec3(1);
        auto div = [](float a, float b) { return b == 0.0f ? a : a / b; };
        child.transform_.setLocalScale({div(s.x, ps.x), div(s.y, ps.y), div(s.z, ps.z)});
    }
    // The new parent may be inactive where the old one was active, or the reverse.
    refreshActive(child);
}

void World::indexTag(GameObject& o, const std::string& oldTag) {
    // tag_ must already hold the new tag when this is called. Objects are appended, so a tag's
    // list is not in hierarchy order and the finders have to compare positions.
    auto it = tags_.find(oldTag);
    if (it != tags_.end()) std::erase(it->second, &o);
    tags_[o.tag_].push_back(&o);
}

// ---------------------------------------------------------------- finding

bool World::hierarchyBefore(const GameObject& a, const GameObject& b) const {
    auto pathOf = [this](const GameObject& o) {
        // The path holds sibling indices from the root down, compared element by element. The
        // first root is {0}, its second child {0, 1} and the second root {1}, which sort in that
        // order: a parent comes before its children, and they before the next root.
        std::vector<size_t> path;
        const GameObject* x = &o;
        while (x->parent_) {
            const auto& sib = x->parent_->children_;
            path.push_back(static_cast<size_t>(std::find(sib.begin(), sib.end(), x) - sib.begin()));
            x = x->parent_;
        }
        path.push_back(static_cast<size_t>(std::find(roots_.begin(), roots_.end(), x) - roots_.begin()));
        std::reverse(path.begin(), path.end());
        return path;
    };
    return pathOf(a) < pathOf(b);
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    auto it = tags_.find(std::string(tag));
    if (it == tags_.end()) return out;
    for (GameObject* o : it->second)
        if (o->activeInHierarchy_ && !o->removalPending_) out.push_back(o);
    std::sort(out.begin(), out.end(), [this](GameObject* a, GameObject* b) { return hierarchyBefore(*a, *b); });
    return out;
}

GameObject* World::findWithTag(std::string_view tag) const {
    auto it = tags_.find(std::string(tag));
    if (it == tags_.end()) return nullptr;
    // Gives the object findAllWithTag() would list first, but in one pass without sorting.
    GameObject* best = nullptr;
    for (GameObject* o : it->second)
        if (o->activeInHierarchy_ && !o->removalPending_ && (!best || hierarchyBefore(*o, *best))) best = o;
    return best;
}

std::vector<GameObject*> World::roots() const {
    std::vector<GameObject*> out;
    // Inactive roots are included; templates, trees not yet live and objects marked for removal
    // are not.
    for (GameObject* r : roots_)
        if (!r->template_ && r->live_ && !r->removalPending_) out.push_back(r);
    return out;
}

GameObject* World::find(std::string_view path, bool includeInactive) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // "/UI/Panel" splits into first "UI" and rest "Panel". Without a slash, rest is empty and the
    // root itself is the match. Several roots may share a name, so a miss below one of them moves
    // on to the next.
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (GameObject* r : roots()) {
        if (r->name_ != first) continue;
        GameObject* o = rest.empty() ? r : r->findChild(rest);
        if (o && (includeInactive || o->activeInHierarchy_)) return o;
    }
    return nullptr;
}

int World::layerFromName(std::string_view name) const {
    for (size_t i = 0; i < layerNames_.size(); ++i)
        if (!layerNames_[i].empty() && layerNames_[i] == name) return static_cast<int>(i);
    return -1;
}

std::string World::layerName(int layer) const {
    // An index outside the table gives an empty string, the same as an unnamed layer.
    return layer >= 0 && static_cast<size_t>(layer) < layerNames_.size() ? layerNames_[layer] : std::string();
}

// ---------------------------------------------------------------- services

void World::installSystem(std::type_index type, std::unique_ptr<WorldSystem> system) {
    auto it = systems_.find(type);
    if (it == systems_.end()) {
        systemOrder_.push_back(system.get());
        systems_.emplace(type, std::move(system));
        return;
    }
    // A replacement takes over the old system's place in the order, which teardown and commits
    // follow. This must precede the move below, which destroys the old system and leaves system
    // empty.
    std::replace(systemOrder_.begin(), systemOrder_.end(), it->second.get(), system.get());
    it->second = std::move(system);
}

void World::setBackground(bool background) {
    if (background == background_) return;
    background_ = background;
    // Copied because a pause handler may add components. Those without a current OnEnable, or
    // marked for removal, are not told.
    const std::vector<Component*> comps = components_;
    for (Component* c : comps)
        if (c->enabledCalled_ && !c->removalPending_) c->OnApplicationPause(background);
    // What was written in the pause handlers must reach the disk before the app is suspended.
    if (background)
        for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->endOfFrameCommit();
}

}  // namespace pw
