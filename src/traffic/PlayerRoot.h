#pragma once
// The player's top object, as traffic looks at him: found by tag once and kept while he stays
// active and tagged (a lookup by tag for every car in every frame costs more than the rest).
#include "platform/core/Weak.h"

namespace pw {

class GameObject;
class World;

GameObject* playerRoot(World& world, Weak<GameObject>& kept);

}  // namespace pw
