/*
 * Registers the text element's fields for reflection; it has no behaviour of its own.
 */
#include "platform/ui/Text.h"

#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(Text) {
    t.field("text", &Text::text).field("color", &Text::color).field("fontSize", &Text::fontSize)
        .field("raycastTarget", &Text::raycastTarget);
}

}  // namespace pw
