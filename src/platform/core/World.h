#pragma once
// The world: every object, the frame loop, game time and the services components reach.
// Frame order and the rules it keeps are in docs/engine.md.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <queue>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/core/Weak.h"
#include "platform/core/WorldSystem.h"

namespace pw {

class Input;
class AppServices;
class GuiPass;
class PrefStore;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- frame loop and time
    void step(float dt);  // one frame of dt unscaled seconds
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    // Inside FixedUpdate and physics callbacks this is the fixed step, as games expect.
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    // The fixed step lies in [kMinFixedDeltaTime, kMaxFixedDeltaTime]; a tinier one would make
    // each frame run millions of fixed steps. Out-of-range values are clamped, NaN reads 0.02.
    static constexpr float kMinFixedDeltaTime = 0.001f, kMaxFixedDeltaTime = 1.0f;
    void setFixedDeltaTime(float s);
    // The most game time one frame feeds the fixed steps (default 1/3 s): after a slow frame the
    // physics falls behind game time instead of running ever more steps per frame.
    float maximumDeltaTime() const { return maximumDeltaTime_; }
    void setMaximumDeltaTime(float s);
    double fixedTime() const { return fixedTime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    uint64_t frameCount() const { return frame_; }
    // Changes whenever a component that hears collision messages joins or leaves the world.
    uint64_t collisionListenerVersion() const { return collisionListeners_; }
    bool inFixedStep() const { return inFixedStep_; }

    // ---- objects
    // A new live object (a root when parent is null).
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // Loaders build a tree unbuilt, set its fields, then bring it to life with activateTree.
    GameObject& createUnbuilt(std::string name, GameObject* parent = nullptr);
    void activateTree(GameObject& root);
    // Several trees at once (a scene's roots): all findable before the first Awake.
    void activateTrees(const std::vector<GameObject*>& roots);
    // Marks an unbuilt tree as a template: kept for copying, never live, never found.
    void makeTemplate(GameObject& root);
    // Copies a template (or any object) at a pose; the copy is live at once.
    GameObject& instantiate(const GameObject& source, const Vec3& position, const Quat& rotation,
                            GameObject* parent = nullptr);
    GameObject& instantiate(const GameObject& source, GameObject* parent = nullptr);
    // Removal happens at the end of the frame, or after a delay of game time.
    void destroy(GameObject& object, float delay = 0.0f);
    void destroy(Component& component, float delay = 0.0f);
    void dontDestroyOnLoad(GameObject& object);
    bool survivesLoads(const GameObject& object) const;

    // ---- finding (first active match in hierarchy order)
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // Path "a/b/c" from a root; inactive objects only when asked.
    GameObject* find(std::string_view path, bool includeInactive = false) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (GameObject* r : roots_)
            if (!r->template_)
                if (T* t = r->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (GameObject* r : roots_)
            if (!r->template_)
                for (T* t : r->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
        return out;
    }
    // Roots in hierarchy order: live roots of every scene and survivors, templates excluded.
    std::vector<GameObject*> roots() const;
    // Hierarchy order: true when a comes before b.
    bool hierarchyBefore(const GameObject& a, const GameObject& b) const;

    // ---- scenes (the loader drives these)
    int activeScene() const { return activeScene_; }
    void setActiveScene(int buildIndex) { activeScene_ = buildIndex; }
    // Removes, at once, every live object that does not survive loads.
    void unloadSceneObjects();

    // ---- timed calls and routines (Component wraps these)
    uint64_t schedule(Component& owner, std::string name, std::function<void()> fn, float delay,
                      float interval, bool repeating);
    void cancelScheduled(const Component& owner, std::string_view name);  // empty name: all
    bool isScheduled(const Component& owner, std::string_view name) const;
    RoutineId startRoutine(Component& owner, Routine routine);
    void stopRoutine(RoutineId id);
    void stopRoutines(const Component& owner);
    RoutineState routineState(RoutineId id) const;

    // ---- app lifecycle: the app goes to the background and comes back
    void setBackground(bool background);
    bool inBackground() const { return background_; }

    // ---- services
    Input& input() { return *input_; }
    // The app services, the GUI pass and the preference store are world systems the host
    // installs; a world whose host installed none makes a default one on first use (a
    // temporary store). Templates, so that the core needs only their names.
    template <class T = AppServices>
    T& app() { return system<T>(); }
    template <class T = GuiPass>
    T& gui() { return system<T>(); }
    template <class T = PrefStore>
    T& prefs() { return system<T>(); }
    template <class T = PrefStore>
    void setPrefs(std::unique_ptr<T> store) { install(std::move(store)); }
    Random& random() { return random_; }
    float listenerVolume() const { return listenerVolume_; }
    void setListenerVolume(float v) { listenerVolume_ = v; }

    // Layer names from the project (index = layer number).
    void setLayerNames(std::vector<std::string> names) { layerNames_ = std::move(names); }
    const std::vector<std::string>& layerNames() const { return layerNames_; }
    int layerFromName(std::string_view name) const;  // -1 when unknown
    std::string layerName(int layer) const;

    // The system of type T, made on first use: by T::makeDefault(world) when T has one, else
    // T(world), else T().
    template <class T>
    T& system() {
        if (T* s = findSystem<T>()) return *s;
        if constexpr (requires(World& w) { T::makeDefault(w); })
            return install(T::makeDefault(*this));
        else if constexpr (std::is_constructible_v<T, World&>)
            return install(std::make_unique<T>(*this));
        else
            return install(std::make_unique<T>());
    }
    // Installs a system; one of the same type is replaced and its place in the order kept.
    template <class T>
    T& install(std::unique_ptr<T> owned) {
        T& ref = *owned;
        installSystem(typeid(T), std::move(owned));
        return ref;
    }
    template <class T>
    T* findSystem() const {
        auto it = systems_.find(typeid(T));
        return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // ---- entity table (Weak<T> resolves through it)
    Entity* resolve(Handle h) const {
        if (h.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[h.index];
        return s.generation == h.generation ? s.entity.get() : nullptr;
    }
    size_t liveEntityCount() const { return slots_.size() - freeSlots_.size(); }
    const std::vector<EntitySlot>& slotTable() const { return slots_; }

private:
    friend class GameObject;
    friend class Component;

    using Slot = EntitySlot;
    enum class TaskKind : uint8_t { Call, Routine, Removal };
    struct Task {
        double due;
        uint64_t frameMade;
        uint64_t seq;
        uint64_t id;
        TaskKind kind;
        bool operator>(const Task& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };
    struct TimedCall {
        Weak<Component> owner;
        std::string name;
        std::function<void()> fn;
        float interval = 0;
        bool repeating = false;
    };
    struct RoutineSlot {
        Routine::Handle handle;
        Weak<Component> owner;
        RoutineState state = RoutineState::Running;
        std::function<bool()> until;  // set while waiting on a condition
        uint64_t waitFrame = 0;
        bool stopRequested = false;
    };

    // A hook's components in creation order, each with its slot in hookLive_: a pass reads a byte
    // for each and visits only the ones that may run, not thousands of switched-off cars.
    struct HookList {
        std::vector<Component*> components;
        std::vector<uint32_t> slots;
    };

    Handle adopt(std::unique_ptr<Entity> e);
    void free(Handle h);
    void registerComponent(Component& c);
    void setActive(GameObject& o, bool active);
    void refreshActive(GameObject& o);
    void setComponentEnabled(Component& c, bool on);
    void setParent(GameObject& child, GameObject* parent, bool worldPositionStays);
    void indexTag(GameObject& o, const std::string& oldTag);
    GameObject& cloneTree(const GameObject& src, GameObject* parent,
                          std::unordered_map<const Entity*, Entity*>& map);
    void remapReferences(Component& c, const std::unordered_map<const Entity*, Entity*>& map);
    void push(double due, uint64_t id, TaskKind kind);
    void runDueTasks();
    void resumeRoutine(uint64_t id);
    void scheduleRoutineWait(uint64_t id);
    void removeNow(const std::vector<Entity*>& entities);
    void markRemoval(Entity& e);
    void rebuildHookLists();
    void awakenAndEnable(Component& c);
    void flushRemovals();
    void runStarts();
    void installSystem(std::type_index type, std::unique_ptr<WorldSystem> system);
    template <class Fn>
    void runHook(HookList& list, Fn&& fn);
    void markHookLive(Component& c, bool live);

    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<GameObject*> roots_;  // every root in hierarchy order, templates included
    std::vector<Component*> components_;  // creation order
    std::vector<Component*> pendingStart_;
    std::vector<Handle> pendingRemoval_;
    std::unordered_map<std::string, std::vector<GameObject*>> tags_;
    bool componentsDirty_ = false;
    uint64_t collisionListeners_ = 0;
    HookList fixedList_, updateList_, lateList_, guiList_;
    std::vector<uint8_t> hookLive_;  // by slot: set whenever the component's OnEnable has run
    RoutineId runningRoutine_ = 0;

    std::priority_queue<Task, std::vector<Task>, std::greater<>> tasks_;
    // Tasks due by the time they were made (next-frame steps, zero delays): a FIFO, already in
    // (due, seq) order, so the common case skips the heap.
    std::deque<Task> soon_;
    std::unordered_map<uint64_t, TimedCall> calls_;
    std::map<uint64_t, RoutineSlot> routines_;  // ordered: routines resume in start order
    std::unordered_map<uint64_t, Weak<Entity>> delayedRemovals_;
    uint64_t nextId_ = 1;
    uint64_t nextSeq_ = 1;

    double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0, accumulator_ = 0;
    float deltaTime_ = 0, unscaledDeltaTime_ = 0, fixedDeltaTime_ = 0.02f, timeScale_ = 1;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    uint64_t frame_ = 0;
    bool inFixedStep_ = false;
    bool background_ = false;
    int activeScene_ = -1;
    float listenerVolume_ = 1.0f;
    std::vector<std::string> layerNames_;

    std::unique_ptr<Input> input_;
    Random random_;
    std::unordered_map<std::type_index, std::unique_ptr<WorldSystem>> systems_;
    std::vector<WorldSystem*> systemOrder_;
};

}  // namespace pw
