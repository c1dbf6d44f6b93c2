#pragma once
// Reads the scenario commands of the simulated ad networks (AdCommands.h).
#include <vector>

#include "AdCommands.h"
#include "ScriptParser.h"

namespace pw::runner {

// The tokens after "ad", and after "expect ad". Throw ScriptError (line 0) on a bad form.
AdCommand parseAdCommand(const std::vector<Token>& args);
AdCommand parseExpectAd(const std::vector<Token>& args);

}  // namespace pw::runner
