#pragma once
// Unlock marker of level 10: releases vehicles 5 and 6.
#include "menu/UnlockMarker.h"

namespace pw {

class forlevel10 : public UnlockMarker {
public:
    forlevel10();
};

}  // namespace pw
