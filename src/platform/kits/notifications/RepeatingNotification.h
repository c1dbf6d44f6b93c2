#pragma once
// A local notification that comes first after delaySeconds and then every repeatSeconds.
#include <cstdint>
#include <string>

namespace pw {

struct NotificationColor {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const NotificationColor&) const = default;
};

struct RepeatingNotification {
    int32_t id = 0;
    int32_t delaySeconds = 0;
    int32_t repeatSeconds = 0;
    std::string title;
    std::string message;
    NotificationColor color;
    bool sound = true;
    bool vibrate = false;
    bool lights = true;
    std::string bigIcon;  // resource name of the large icon
    bool operator==(const RepeatingNotification&) const = default;
};

}  // namespace pw
