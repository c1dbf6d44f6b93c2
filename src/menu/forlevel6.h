#pragma once
// Unlock marker of level 6: releases vehicle 2.
#include "menu/UnlockMarker.h"

namespace pw {

class forlevel6 : public UnlockMarker {
public:
    forlevel6();
};

}  // namespace pw
