#pragma once
// Text from scripts and content files goes into messages; a NUL or a control byte there would
// cut or garble a terminal line, so messages show such bytes escaped ("\x00", "\x1b").
#include <string>
#include <string_view>

namespace pw::runner {

std::string printable(std::string_view text);

}  // namespace pw::runner
