#include "Script.h"

#include <cmath>

namespace pw::runner {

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
    return "?";
}

std::optional<CompareOp> compareOpFromText(std::string_view text) {
    for (CompareOp op : {CompareOp::Eq, CompareOp::Ne, CompareOp::Lt, CompareOp::Le, CompareOp::Gt, CompareOp::Ge})
        if (text == compareOpText(op)) return op;
    return std::nullopt;
}

bool compareNumbers(double actual, CompareOp op, double expected, double tolerance) {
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
