#pragma once
// The `parkway` command line: `run SCRIPT`, `play`, --help, --version.
#include <filesystem>
#include <ostream>

namespace pw::runner {

// Returns the process exit status. Usage errors give 2, like script errors.
int runCommandLine(int argc, const char* const* argv, const std::filesystem::path& defaultContent, std::ostream& out,
                   std::ostream& err);

}  // namespace pw::runner
