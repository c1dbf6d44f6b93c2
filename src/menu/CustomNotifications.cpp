/*
 * Describes the notification's fields to the registry and, on Start, packs them into one repeating
 * notification for the world's notification service.
 */
#include "menu/CustomNotifications.h"

#include "platform/core/World.h"
#include "platform/kits/notifications/LocalNotifications.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(CustomNotifications) {
    t.field("delay", &CustomNotifications::delay)
        .field("timeOut", &CustomNotifications::timeOut)
        .field("title", &CustomNotifications::title)
        .field("longMessage", &CustomNotifications::longMessage);
}

void CustomNotifications::Start() {
    RepeatingNotification n;
    n.id = kNotificationId;
    // With delay 60 and timeOut 3600 the first notification is due after a minute and the next
    // ones hourly.
    n.delaySeconds = delay;
    n.repeatSeconds = timeOut;
    n.title = title;
    n.message = longMessage;
    n.color = {255, 68, 68, 255};
    n.sound = true;
    n.vibrate = false;
    n.lights = true;
    n.bigIcon = kBigIcon;
    LocalNotifications::instance(*world()).sendRepeatingNotification(n);
}

}  // namespace pw
