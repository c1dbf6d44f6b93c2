#pragma once
// Unlock marker of level 3: releases vehicle 1.
#include "menu/UnlockMarker.h"

namespace pw {

class forlevel3script : public UnlockMarker {
public:
    forlevel3script();
};

}  // namespace pw
