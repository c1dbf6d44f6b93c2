/*
 * Checks button bindings against the type registry and calls the operations they name.
 * scheduleNextFrame hands the list to the world, which calls run later; run puts each binding with
 * a live target through problem before the call, so a fault found there is logged instead of
 * stopping the list.
 */
#include "platform/ui/BindingInvoker.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace pw {

std::optional<std::string> BindingInvoker::problem(const ButtonBinding& b) {
    Component* target = b.target.get();
    // A missing target is no fault here, so nullopt alone does not mean there is something to
    // call; run tests the target itself first.
    if (!target) return std::nullopt;
    const TypeInfo* type = Registry::instance().typeOf(*target);
    if (!type) return "the target component's type is not registered (operation \"" + b.operation + "\")";
    const OperationInfo* op = type->operation(b.operation);
    if (!op) return type->name + " has no operation \"" + b.operation + "\"";
    if (op->takesInt && !b.argument)
        return "operation \"" + b.operation + "\" of " + type->name + " needs an int argument";
    if (!op->takesInt && b.argument) return "operation \"" + b.operation + "\" of " + type->name + " takes no argument";
    return std::nullopt;
}

void BindingInvoker::scheduleNextFrame(Component& source, std::string_view listName,
                                       std::vector<ButtonBinding> bindings) {
    if (bindings.empty() || !source.world()) return;
    // The world drops the call if the source is removed before it runs.
    source.world()->schedule(
        source, std::string(listName),
        [list = std::move(bindings), owner = Weak<Component>(&source), what = std::string(listName)] {
            if (Component* s = owner.get()) run(list, s->gameObject(), what);
        },
        0.0f, 0.0f, false);
}

void BindingInvoker::run(const std::vector<ButtonBinding>& bindings, const GameObject& source,
                         std::string_view listName) {
    for (const ButtonBinding& b : bindings) {
        // An earlier binding may have removed this one's target.
        Component* target = b.target.get();
        if (!target || target->removalPending()) continue;
        if (auto why = problem(b)) {
            Log::error("\"" + source.name() + "\" " + std::string(listName) + ": " + *why, &source);
            continue;
        }
        // problem found nothing and the target is set, so neither typeOf nor operation gives null
        // here.
        const OperationInfo* op = Registry::instance().typeOf(*target)->operation(b.operation);
        // The 0 reaches only operations that take no int, as a missing argument was refused above.
        op->call(*target, b.argument.value_or(0));
    }
}

}  // namespace pw
