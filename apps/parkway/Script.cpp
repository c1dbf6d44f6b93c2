/*
 * Answers questions about parsed commands and does the number comparisons that expectations share.
 * The two predicates let the loader refuse a script that would pass without trying anything. The
 * operator functions serve both ends of a run: the parser turns script text into a CompareOp, and
 * the expectations compare with it and print it back in their messages. Nothing here keeps state.
 */
#include "Script.h"

#include <cmath>

namespace pw::runner {

bool runsFrames(const CommandBody& body) {
    if (std::holds_alternative<cmd::Start>(body)) return true;
    // `frames 0` and `seconds 0` are valid commands but advance nothing, so they do not count.
    if (auto* f = std::get_if<cmd::Frames>(&body)) return f->count > 0;
    if (auto* s = std::get_if<cmd::Seconds>(&body)) return s->seconds > 0;
    return false;
}

bool isExpectation(const CommandBody& body) {
    // Ad commands are a variant inside the variant, so the outer alternative alone does not tell
    // an action from a check.
    if (auto* ad = std::get_if<AdCommand>(&body))
        return std::holds_alternative<cmd::ExpectAdShown>(*ad) || std::holds_alternative<cmd::ExpectAdLoaded>(*ad);
    return std::holds_alternative<cmd::ExpectPref>(body) || std::holds_alternative<cmd::ExpectActive>(body) ||
           std::holds_alternative<cmd::ExpectExists>(body) || std::holds_alternative<cmd::ExpectText>(body) ||
           std::holds_alternative<cmd::ExpectField>(body) || std::holds_alternative<cmd::ExpectScene>(body) ||
           std::holds_alternative<cmd::ExpectPosition>(body) || std::holds_alternative<cmd::ExpectTimeScale>(body) ||
           std::holds_alternative<cmd::ExpectVolume>(body) || std::holds_alternative<cmd::ExpectLog>(body) ||
           std::holds_alternative<cmd::ExpectClickable>(body) || std::holds_alternative<cmd::ExpectRules>(body);
}

const char* compareOpText(CompareOp op) {
    switch (op) {
        case CompareOp::Eq:
            return "==";
        case CompareOp::Ne:
            return "!=";
        case CompareOp::Lt:
            return "<";
        case CompareOp::Le:
            return "<=";
        case CompareOp::Gt:
            return ">";
        case CompareOp::Ge:
            return ">=";
    }
    // Reached only by a value outside the enum.
    return "?";
}

std::optional<CompareOp> compareOpFromText(std::string_view text) {
    // Matches against compareOpText, so the spelling accepted and the spelling printed cannot
    // drift apart. A new operator has to join this list to be parsed.
    for (CompareOp op : {CompareOp::Eq, CompareOp::Ne, CompareOp::Lt, CompareOp::Le, CompareOp::Gt, CompareOp::Ge})
        if (text == compareOpText(op)) return op;
    return std::nullopt;
}

bool compareNumbers(double actual, CompareOp op, double expected, double tolerance) {
    // A NaN is a fault in the game, never a value an expectation should be content with.
    if (std::isnan(actual) || std::isnan(expected)) return false;
    // The bound is inclusive. For actual 5.0005, expected 5 and tolerance 0.001 the two are equal:
    // ==, <= and >= hold, while !=, < and > do not.
    const bool equal = std::fabs(actual - expected) <= tolerance;
    switch (op) {
        case CompareOp::Eq:
            return equal;
        case CompareOp::Ne:
            return !equal;
        case CompareOp::Lt:
            return !equal && actual < expected;
        case CompareOp::Le:
            return equal || actual < expected;
        case CompareOp::Gt:
            return !equal && actual > expected;
        case CompareOp::Ge:
            return equal || actual > expected;
    }
    return false;
}

}  // namespace pw::runner
