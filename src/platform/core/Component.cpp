/*
 * Carries out a component's own requests by passing them to its GameObject or to the world, which
 * holds the timed calls and routines. An operation name is resolved to a registered operation when
 * the call is requested, not when it comes due. Timed calls and routines use the world without a
 * null test, so the component must be attached first; setEnabled and isActiveAndEnabled also work
 * before that.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/reflect/Registry.h"

namespace pw {

Transform& Component::transform() const { return object_->transform(); }
const std::string& Component::name() const { return object_->name(); }
const std::string& Component::tag() const { return object_->tag(); }

void Component::setEnabled(bool on) {
    if (world()) world()->setComponentEnabled(*this, on);
    else enabled_ = on;
}

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

const TypeInfo* Component::typeInfo() const { return Registry::instance().typeOf(*this); }

namespace {
// A timed call names one of the component's own registered operations without argument.
const OperationInfo* findOperation(const Component& c, std::string_view operation) {
    const TypeInfo* t = c.typeInfo();
    const OperationInfo* op = t ? t->operation(operation) : nullptr;
    // An unknown name is logged and gives null, so the callers schedule nothing and carry on.
    if (!op)
        Log::error("Invoke: " + (t ? t->name : std::string("unregistered component")) + " has no operation " +
                       std::string(operation),
                   &c.gameObject());
    return op;
}
}  // namespace

void Component::Invoke(std::string_view operation, float delay) {
    const OperationInfo* op = findOperation(*this, operation);
    if (!op) return;
    // The name goes along with the lambda so that CancelInvoke and IsInvoking can find the call
    // later. The lambda holds a bare this, so it may run only while the component lives.
    world()->schedule(*this, std::string(operation), [this, op] { op->call(*this, 0); }, delay, 0, false);
}

void Component::InvokeRepeating(std::string_view operation, float delay, float interval) {
    const OperationInfo* op = findOperation(*this, operation);
    if (!op) return;
    world()->schedule(*this, std::string(operation), [this, op] { op->call(*this, 0); }, delay, interval, true);
}

void Component::CancelInvoke(std::string_view operation) {
    // The overload without arguments passes an empty name to mean every call, so an empty name
    // given here is stopped before it could cancel them all.
    if (!operation.empty()) world()->cancelScheduled(*this, operation);
}
void Component::CancelInvoke() { world()->cancelScheduled(*this, {}); }
bool Component::IsInvoking(std::string_view operation) const {
    return !operation.empty() && world()->isScheduled(*this, operation);
}
bool Component::IsInvoking() const { return world()->isScheduled(*this, {}); }

RoutineId Component::StartCoroutine(Routine routine) { return world()->startRoutine(*this, std::move(routine)); }
void Component::StopCoroutine(RoutineId id) { world()->stopRoutine(id); }
void Component::StopAllCoroutines() { world()->stopRoutines(*this); }

}  // namespace pw
