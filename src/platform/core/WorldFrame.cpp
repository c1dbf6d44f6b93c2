// The frame loop, timed calls and routines of World.
#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace pw {
namespace {
// Frame times arrive as floats; sums of them miss exact due times by a few nanoseconds.
constexpr double kTimeEpsilon = 1e-6;
}

void World::step(float dt) {
    // A suspended app runs no frames; time does not pass.
    if (background_) return;
    if (dt < 0) dt = 0;
    ++frame_;

    // Systems are iterated by index: one may be created by a hook inside the loop (the first
    // collider of a freshly built scene makes the physics system).
    // 1. finish scene loads
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->frameStart();
    // 2. input
    input_->latch();
    // 3. game time
    unscaledDeltaTime_ = dt;
    unscaledTime_ += dt;
    deltaTime_ = dt * timeScale_;
    time_ += deltaTime_;
    // 4. Start
    runStarts();
    // 5. fixed steps
    if (timeScale_ > 0) {
        accumulator_ += std::min(deltaTime_, maximumDeltaTime_);
        while (accumulator_ + kTimeEpsilon >= fixedDeltaTime_) {
            accumulator_ -= fixedDeltaTime_;
            fixedTime_ += fixedDeltaTime_;
            inFixedStep_ = true;
            runHook(fixedList_, [](Component& c) { c.FixedUpdate(); });
            for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->fixedStep(fixedDeltaTime_);
            inFixedStep_ = false;
        }
    }
    // 6. Update
    runHook(updateList_, [](Component& c) { c.Update(); });
    // 7. timed calls and routines
    runDueTasks();
    // 8. LateUpdate
    runHook(lateList_, [](Component& c) { c.LateUpdate(); });
    // 9. immediate-mode UI
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->guiPassBegin();
    runHook(guiList_, [this](Component& c) {
        for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->beforeOnGUI();
        c.OnGUI();
    });
    // 10. removals, then the store's commit
    flushRemovals();
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->endOfFrame();
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->endOfFrameCommit();
}

void World::setFixedDeltaTime(float s) {
    fixedDeltaTime_ = std::isnan(s) ? 0.02f : std::clamp(s, kMinFixedDeltaTime, kMaxFixedDeltaTime);
}

void World::setMaximumDeltaTime(float s) {
    // Positive, so the fixed steps always make progress; capped so one frame stays bounded.
    maximumDeltaTime_ = std::isnan(s) ? 1.0f / 3.0f : std::clamp(s, kMinFixedDeltaTime, 10.0f);
}

void World::rebuildHookLists() {
    for (HookList* l : {&fixedList_, &updateList_, &lateList_, &guiList_}) {
        l->components.clear();
        l->slots.clear();
    }
    hookLive_.assign(components_.size(), 0);
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        const auto slot = static_cast<uint32_t>(i);
        c->hookSlot_ = slot;
        hookLive_[i] = c->enabledCalled_;
        auto add = [&](HookList& l, uint8_t bit) {
            if (!(c->hooks_ & bit)) return;
            l.components.push_back(c);
            l.slots.push_back(slot);
        };
        add(fixedList_, kHookFixedUpdate);
        add(updateList_, kHookUpdate);
        add(lateList_, kHookLateUpdate);
        add(guiList_, kHookOnGUI);
    }
    componentsDirty_ = false;
}

void World::markHookLive(Component& c, bool live) {
    if (c.hookSlot_ < hookLive_.size()) hookLive_[c.hookSlot_] = live;
}

template <class Fn>
void World::runHook(HookList& list, Fn&& fn) {
    if (componentsDirty_) rebuildHookLists();
    // Components added during the pass wait for their Start; the list is not rebuilt mid-pass
    // (nothing is freed before the end of the frame, so the pointers stay valid).
    const size_t n = list.components.size();
    for (size_t i = 0; i < n; ++i) {
        if (!hookLive_[list.slots[i]]) continue;
        Component* c = list.components[i];
        if (c->enabledCalled_ && c->started_ && !c->removalPending_) fn(*c);
    }
}

void World::runStarts() {
    // Starts may spawn objects; those start in the same step, before their first Update.
    for (int pass = 0; pass < 16 && !pendingStart_.empty(); ++pass) {
        std::vector<Component*> batch;
        batch.swap(pendingStart_);
        for (Component* c : batch) {
            c->startQueued_ = false;
            if (c->started_ || c->removalPending_) continue;
            if (!c->enabledCalled_) continue;  // queued again when it is enabled
            c->started_ = true;
            c->Start();
        }
    }
}

// ---------------------------------------------------------------- timed calls

void World::push(double due, uint64_t id, TaskKind kind) {
    const Task t{due, frame_, nextSeq_++, id, kind};
    if (due <= time_ + kTimeEpsilon) soon_.push_back(t);
    else tasks_.push(t);
}

uint64_t World::schedule(Component& owner, std::string name, std::function<void()> fn, float delay, float interval,
                         bool repeating) {
    const uint64_t id = nextId_++;
    calls_.emplace(id, TimedCall{Weak<Component>(&owner), std::move(name), std::move(fn), interval, repeating});
    push(time_ + std::max(0.0f, delay), id, TaskKind::Call);
    return id;
}

void World::cancelScheduled(const Component& owner, std::string_view name) {
    std::erase_if(calls_, [&](const auto& kv) {
        return kv.second.owner.get() == &owner && (name.empty() || kv.second.name == name);
    });
}

bool World::isScheduled(const Component& owner, std::string_view name) const {
    for (const auto& [id, call] : calls_)
        if (call.owner.get() == &owner && (name.empty() || call.name == name)) return true;
    return false;
}

void World::runDueTasks() {
    // A task made this frame never runs in it: one due by its making goes to the FIFO and waits
    // there (frameMade), any other is due after the current time.
    while (true) {
        // Oldest first across the heap and the FIFO.
        const bool heapDue = !tasks_.empty() && tasks_.top().due <= time_ + kTimeEpsilon;
        const bool soonDue = !soon_.empty() && soon_.front().frameMade < frame_;
        if (!heapDue && !soonDue) break;
        Task t;
        if (soonDue && (!heapDue || !(soon_.front() > tasks_.top()))) {
            t = soon_.front();
            soon_.pop_front();
        } else {
            t = tasks_.top();
            tasks_.pop();
        }
        switch (t.kind) {
            case TaskKind::Call: {
                auto it = calls_.find(t.id);
                if (it == calls_.end()) break;
                Component* owner = it->second.owner.get();
                if (!owner || owner->removalPending()) {
                    calls_.erase(it);
                    break;
                }
                std::function<void()> fn;
                if (it->second.repeating) {
                    fn = it->second.fn;
                    const double next = it->second.interval > 0 ? t.due + it->second.interval : time_;
                    push(next, t.id, TaskKind::Call);
                } else {
                    fn = std::move(it->second.fn);
                    calls_.erase(it);
                }
                fn();
                break;
            }
            case TaskKind::Routine:
                resumeRoutine(t.id);
                break;
            case TaskKind::Removal: {
                auto it = delayedRemovals_.find(t.id);
                if (it == delayedRemovals_.end()) break;
                if (Entity* e = it->second.get()) markRemoval(*e);
                delayedRemovals_.erase(it);
                break;
            }
        }
    }
    // Routines waiting on a condition check it once a frame, from the frame after the wait.
    std::vector<RoutineId> ready;
    for (auto& [id, r] : routines_)
        if (r.until && r.waitFrame < frame_ && !r.stopRequested) ready.push_back(id);
    for (RoutineId id : ready) {
        auto it = routines_.find(id);
        if (it == routines_.end() || !it->second.until) continue;
        bool holds = it->second.until();
        if (holds) resumeRoutine(id);
    }
}

// ---------------------------------------------------------------- routines

RoutineId World::startRoutine(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return 0;
    if (!owner.object_ || !owner.object_->activeInHierarchy_ || owner.removalPending_) {
        Log::warning("a routine cannot start on an inactive object", owner.object_);
        h.destroy();
        return 0;
    }
    const RoutineId id = nextId_++;
    RoutineSlot slot;
    slot.handle = h;
    slot.owner = &owner;
    routines_.emplace(id, std::move(slot));
    resumeRoutine(id);
    return id;
}

void World::resumeRoutine(RoutineId id) {
    auto it = routines_.find(id);
    if (it == routines_.end()) return;
    Component* owner = it->second.owner.get();
    if (!owner || owner->removalPending_ || !owner->object_->activeInHierarchy_) {
        it->second.handle.destroy();
        routines_.erase(it);
        return;
    }
    Routine::Handle h = it->second.handle;
    it->second.until = nullptr;
    h.promise().wait = {};
    const RoutineId outer = runningRoutine_;
    runningRoutine_ = id;
    h.resume();
    runningRoutine_ = outer;

    it = routines_.find(id);
    if (it == routines_.end()) return;
    RoutineSlot& slot = it->second;
    if (h.done() || slot.stopRequested) {
        if (h.promise().error) {
            try {
                std::rethrow_exception(h.promise().error);
            } catch (const std::exception& e) {
                Log::error(std::string("routine failed: ") + e.what(), owner->object_);
            } catch (...) {
                Log::error("routine failed", owner->object_);
            }
        }
        h.destroy();
        routines_.erase(it);
        return;
    }
    const RoutineWait& wait = h.promise().wait;
    switch (wait.kind) {
        case RoutineWait::Kind::Seconds:
            push(time_ + std::max(0.0f, wait.seconds), id, TaskKind::Routine);
            break;
        case RoutineWait::Kind::Until:
            slot.until = wait.until;
            slot.waitFrame = frame_;
            break;
        case RoutineWait::Kind::NextFrame:
        case RoutineWait::Kind::None:
            push(time_, id, TaskKind::Routine);
            break;
    }
}

void World::stopRoutine(RoutineId id) {
    auto it = routines_.find(id);
    if (it == routines_.end()) return;
    if (id == runningRoutine_) {
        it->second.stopRequested = true;  // destroyed once it yields
        return;
    }
    it->second.handle.destroy();
    routines_.erase(it);
}

void World::stopRoutines(const Component& owner) {
    std::vector<RoutineId> ids;
    for (const auto& [id, r] : routines_)
        if (r.owner.get() == &owner) ids.push_back(id);
    for (RoutineId id : ids) stopRoutine(id);
}

RoutineState World::routineState(RoutineId id) const {
    auto it = routines_.find(id);
    if (it == routines_.end()) return RoutineState::Finished;
    return it->second.stopRequested ? RoutineState::Aborted : RoutineState::Running;
}

}  // namespace pw
