#pragma once
// Writes planned values into a component's fields through the registry.
#include <functional>

#include "platform/scene/ScenePlan.h"

namespace pw {

class Entity;

class FieldWriter {
public:
    // Resolves a planned reference to the built object or component (null for none).
    using Resolve = std::function<Entity*(const PlannedRef&)>;

    static void write(Component& c, const PlannedField& value, const Resolve& resolve);
};

}  // namespace pw
