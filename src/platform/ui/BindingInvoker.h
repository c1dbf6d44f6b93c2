#pragma once
// Runs the bound actions of buttons and sliders: each binding names an operation of a target
// component, called through the type registry, with its int argument when the operation takes one.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reflect/Registry.h"

namespace pw {

class BindingInvoker {
public:
    // What is wrong with a binding whose target is set: an unregistered target type, an
    // unknown operation, a missing or an extra argument. nullopt when it can run.
    static std::optional<std::string> problem(const ButtonBinding& binding);

    // Schedules the bindings to run, in order, in the next frame (a timed call of delay 0 owned
    // by source). The list is copied now; targets are resolved when it runs.
    static void scheduleNextFrame(Component& source, std::string_view listName, std::vector<ButtonBinding> bindings);

    // Runs them now. A binding whose target is gone is skipped; a faulty one logs an error
    // naming the source object, the list and the operation, and the rest still run.
    static void run(const std::vector<ButtonBinding>& bindings, const GameObject& source, std::string_view listName);
};

}  // namespace pw
