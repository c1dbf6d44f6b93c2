#pragma once
// Unlock marker of level 11: releases vehicle 7.
#include "menu/UnlockMarker.h"

namespace pw {

class forlevel11 : public UnlockMarker {
public:
    forlevel11();
};

}  // namespace pw
