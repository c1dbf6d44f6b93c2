/*
 * Registers the record's four fields by name; the values are used by whoever releases the cars.
 */
#include "traffic/TrafficPaths.h"

#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(TrafficPaths) {
    using C = TrafficPaths;
    t.field("TrafficPath", &C::TrafficPath)
        .field("TrafficCars", &C::TrafficCars)
        .field("PathStartPos", &C::PathStartPos)
        .field("Delay", &C::Delay);
}

}  // namespace pw
