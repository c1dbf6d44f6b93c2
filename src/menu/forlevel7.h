#pragma once
// Unlock marker of level 7: releases vehicle 3.
#include "menu/UnlockMarker.h"

namespace pw {

class forlevel7 : public UnlockMarker {
public:
    forlevel7();
};

}  // namespace pw
