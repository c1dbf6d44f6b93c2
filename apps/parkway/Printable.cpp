/*
 * Rewrites text byte by byte: those below 0x20 and 0x7f become \x and two hex digits (a newline
 * gives \x0a), while UTF-8 bytes from 0x80 up pass unchanged.
 */
#include "Printable.h"

namespace pw::runner {

std::string printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7f) {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace pw::runner
