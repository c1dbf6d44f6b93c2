#pragma once
// Engine sample: counts button presses, shows the count in a Text and keeps a running total
// in the preference store ("DemoClicks"). The sample scenes use it to show bindings.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Weak.h"
#include "platform/ui/Text.h"

namespace pw {

class DemoCounter : public Component {
public:
    int32_t count = 0;
    std::string prefix = "Clicks: ";
    Weak<Text> label;

    void Awake() override;

    void Increment();
    void Add(int32_t amount);

private:
    void show();
};

}  // namespace pw
