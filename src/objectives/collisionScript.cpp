/*
 * Writes the other object's name to the log when a collision begins, skips a collision that has no
 * object, and changes nothing else.
 */
#include "objectives/collisionScript.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collision.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(collisionScript) {}

void collisionScript::OnCollisionEnter(const Collision& c) {
    if (GameObject* other = c.gameObject()) Log::info(other->name(), &gameObject());
}

}  // namespace pw
