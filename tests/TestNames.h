#pragma once
// Readable names for parameterised tests, made from how the parameter prints (its PrintTo):
// "pitch 0.5, time scale 1" becomes "pitch_0p5_time_scale_1". Pass PrintedName{} as the last
// argument of INSTANTIATE_TEST_SUITE_P. The names stay the same from run to run, unlike the
// byte dumps gtest prints for a struct it cannot print.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace pw::test {

// Letters and digits stay; '.' reads "p", a '-' before a digit "minus"; anything else separates
// words.
inline std::string testName(std::string_view text) {
    std::string out;
    bool gap = false;
    auto put = [&](std::string_view s) {
        if (gap && !out.empty()) out += '_';
        gap = false;
        out += s;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool digitNext = i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]));
        if (std::isalnum(static_cast<unsigned char>(c)))
            put(std::string_view(&text[i], 1));
        else if (c == '.')
            out += 'p';
        else if (c == '-' && digitNext)
            put("minus");
        else
            gap = true;
    }
    return out.empty() ? std::string("case") : out;
}

struct PrintedName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const {
        return testName(::testing::PrintToString(info.param));
    }
};

}  // namespace pw::test
