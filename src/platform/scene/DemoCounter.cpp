/*
 * Adds the same amount to the object's count and to the stored total, then rewrites the label;
 * Increment goes through Add, so both operations keep the two in step.
 */
#include "platform/scene/DemoCounter.h"

#include "platform/core/World.h"
#include "platform/prefs/PrefStore.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(DemoCounter) {
    t.field("count", &DemoCounter::count)
        .field("prefix", &DemoCounter::prefix)
        .field("label", &DemoCounter::label)
        .op("Increment", &DemoCounter::Increment)
        .op("Add", &DemoCounter::Add);
}

void DemoCounter::Awake() {
    show();
}

void DemoCounter::Increment() {
    Add(1);
}

void DemoCounter::Add(int32_t amount) {
    count += amount;
    PrefStore& prefs = world()->prefs();
    prefs.setInt("DemoClicks", prefs.getInt("DemoClicks") + amount);
    show();
}

void DemoCounter::show() {
    // Without a label the count and total still change.
    if (Text* t = label.get()) t->text = prefix + std::to_string(count);
}

}  // namespace pw
