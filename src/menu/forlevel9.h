#pragma once
// Unlock marker of level 9: releases vehicle 4.
#include "menu/UnlockMarker.h"

namespace pw {

class forlevel9 : public UnlockMarker {
public:
    forlevel9();
};

}  // namespace pw
