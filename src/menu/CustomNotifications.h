#pragma once
// Sends the repeating "come back" notification each time it starts, always with id 1, so a
// new start replaces the schedule instead of adding one.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"

namespace pw {

class CustomNotifications : public Component {
public:
    int32_t delay = 0;    // seconds until the first notification
    int32_t timeOut = 0;  // seconds between repetitions
    std::string title;
    std::string longMessage;

    static constexpr int32_t kNotificationId = 1;
    static constexpr const char* kBigIcon = "notify_icon_big";

    void Start() override;
};

}  // namespace pw
