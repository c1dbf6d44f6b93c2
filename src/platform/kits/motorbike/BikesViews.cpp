/*
 * Registers the component's four object references under their own names and adds no behaviour.
 */
#include "platform/kits/motorbike/BikesViews.h"

#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(BikesViews) {
    t.field("View1", &BikesViews::View1)
        .field("View2", &BikesViews::View2)
        .field("View3", &BikesViews::View3)
        .field("Pelvis", &BikesViews::Pelvis);
}

}  // namespace pw
