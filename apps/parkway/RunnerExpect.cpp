// The expectations of Runner: each one either holds or ends the run with status 1.
#include <cmath>
#include <sstream>

#include "Runner.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefStore.h"
#include "platform/reflect/FieldText.h"
#include "platform/reflect/Registry.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"

namespace pw::runner {
namespace {

const char* boolText(bool b) {
    return b ? "true" : "false";
}

// Trimming stops at the decimal point, because the fixed six-decimal text has one, so whole
// numbers keep their own zeros: 100 goes "100.000000", "100.", "100", and 0.5 ends as "0.5".
std::string formatNumber(float v) {
    std::string s = std::to_string(v);
    // std::to_string gives six decimals; drop the zeros the script did not write.
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

void Runner::expectPref(const cmd::ExpectPref& c) {
    PrefStore& prefs = world_->prefs();
    const bool present = prefs.hasKey(c.key);
    // The value as messages show it, computed before the mode is known because two of the three
    // modes print it.
    const std::string actual = present ? std::to_string(prefs.getInt(c.key)) : std::string("absent");
    using Mode = cmd::ExpectPref::Mode;
    switch (c.mode) {
        case Mode::Absent:
            if (present) fail(kExpectationFailed, "expected pref " + c.key + " absent, got " + actual);
            return;
        case Mode::Present:
            if (!present) fail(kExpectationFailed, "expected pref " + c.key + " present, got absent");
            return;
        // Both sides are 32-bit integers, which a double holds exactly, so a tolerance of 0 makes
        // this an exact comparison.
        case Mode::Compare:
            // An absent key reads 0, as the game sees it.
            if (!compareNumbers(prefs.getInt(c.key), c.op, c.value, 0))
                fail(kExpectationFailed, "expected pref " + c.key + " " + compareOpText(c.op) + " " +
                                             std::to_string(c.value) + ", got " +
                                             (present ? actual : std::string("absent (reads 0)")));
            return;
    }
}

void Runner::expectActive(const cmd::ExpectActive& c) {
    Resolved r = resolveTarget(*world_, c.target);
    const std::string want = std::string("expected ") + c.target.text + " active " + boolText(c.active);
    // A missing object fails the expectation even when the script wanted active false. fail() does
    // not return, which is what makes the use of r.object below valid.
    if (!r) fail(kExpectationFailed, want + ", got no such object: " + r.missing);
    if (r.object->activeSelf() != c.active)
        fail(kExpectationFailed, want + ", got " + boolText(r.object->activeSelf()));
}

void Runner::expectPosition(const cmd::ExpectPosition& c) {
    Resolved r = resolveTarget(*world_, c.target);
    auto text = [](const Vec3& v) {
        std::ostringstream s;
        s << v.x << "," << v.y << "," << v.z;
        return s.str();
    };
    // The tolerance bounds the straight-line distance, not each axis. With 0.01, an object off by
    // 0.008 in both x and z is about 0.0113 away and fails.
    const std::string want = "expected " + c.target.text + " at " + text(c.position) + " within " +
                             std::to_string(c.tolerance);
    if (!r) fail(kExpectationFailed, want + ", got no such object: " + r.missing);
    const Vec3 at = r.object->transform().position();
    // Written so that a NaN position (a body blown apart) fails instead of comparing false.
    if (!(glm::length(at - c.position) <= c.tolerance)) fail(kExpectationFailed, want + ", got " + text(at));
}

void Runner::expectExists(const cmd::ExpectExists& c) {
    Resolved r = resolveTarget(*world_, c.target);
    // Here a target that does not resolve is an answer rather than an error: it fails `true` and
    // satisfies `false`.
    if (c.exists && !r) fail(kExpectationFailed, "expected " + c.target.text + " to exist, got none: " + r.missing);
    if (!c.exists && r) {
        // Names the thing that was found, with ":Type" added when the target resolved to a
        // component whose type is registered.
        std::string what = objectPath(*r.object);
        if (r.component)
            if (const TypeInfo* t = Registry::instance().typeOf(*r.component)) what += ":" + t->name;
        fail(kExpectationFailed, "expected " + c.target.text + " not to exist, got " + what);
    }
}

void Runner::expectText(const cmd::ExpectText& c) {
    Resolved r = resolveTarget(*world_, c.target);
    const std::string want = "expected text " + quoteText(c.text) + " on " + c.target.text;
    // Must come before the search below, which dereferences r.object.
    if (!r) fail(kExpectationFailed, want + ", got no such object: " + r.missing);
    // A button's label is usually a Text on a child object.
    Text* text = dynamic_cast<Text*>(r.component);
    // The first Text found decides: the named component, then the object itself, then its
    // children. A second Text further down is not looked at, even if it holds the expected string.
    if (!text) text = r.object->getComponent<Text>();
    if (!text) text = r.object->getComponentInChildren<Text>(true);
    if (!text) fail(kExpectationFailed, want + ", got no Text on " + objectPath(*r.object) + " or below it");
    if (text->text != c.text) fail(kExpectationFailed, want + ", got " + quoteText(text->text));
}

void Runner::expectField(const cmd::ExpectField& c) {
    FieldAt at = fieldFor(c.target, c.field, true);
    const std::optional<FieldValue> actual = readField(*at.field, *at.component);
    // A field that cannot be read or a value that does not parse says nothing about the game, so
    // both end the run as a script error (2) instead of a failed expectation (1).
    if (!actual) fail(kScriptError, at.label + " is " + fieldKindName(at.field->kind) + ", which cannot be compared");
    // The script's value is still text at this point and is parsed by the field's own kind;
    // lookups() resolves values that name objects or components.
    FieldParse expected = parseFieldValue(*at.field, c.value, lookups());
    if (!expected.value) fail(kScriptError, at.label + ": " + expected.error);

    bool holds = false;
    if (c.op == CompareOp::Eq || c.op == CompareOp::Ne) {
        // One test serves both operators. For != with equal values this is true == false, so it
        // does not hold; with different values it is false == false, so it does.
        holds = fieldValuesEqual(*actual, *expected.value) == (c.op == CompareOp::Eq);
    } else {
        // Ordering needs a number on both sides. Kinds without one are limited to == and !=, and
        // asking for < on them is a script error.
        auto a = fieldNumber(*actual);
        auto b = fieldNumber(*expected.value);
        if (!a || !b)
            fail(kScriptError, at.label + " is " + fieldKindName(at.field->kind) + "; compare it with == or !=");
        // Float fields get some slack, other kinds compare exactly. With slack, a value within the
        // tolerance of the bound fails < and passes <=.
        const double tolerance = at.field->kind == FieldKind::Float ? kFieldTolerance : 0.0;
        holds = compareNumbers(*a, c.op, *b, tolerance);
    }
    if (!holds)
        fail(kExpectationFailed, "expected " + c.target.text + " " + c.field + " " + compareOpText(c.op) + " " +
                                     formatFieldValue(*at.field, *expected.value) + ", got " +
                                     formatFieldValue(*at.field, *actual));
}

void Runner::expectScene(const cmd::ExpectScene& c) {
    // A negative index is reported as "none", so `expect scene -1` can state that no scene is
    // active.
    const int actual = scenes_->activeBuildIndex();
    if (actual != c.index)
        fail(kExpectationFailed, "expected scene " + std::to_string(c.index) + ", got " +
                                     (actual < 0 ? std::string("none") : std::to_string(actual)));
}

void Runner::expectNear(const char* what, float actual, float expected) {
    // Negated for the same reason as in expectPosition: a NaN difference makes <= false and so
    // counts as a failure.
    if (!(std::fabs(actual - expected) <= kFieldTolerance))
        fail(kExpectationFailed,
             std::string("expected ") + what + " " + formatNumber(expected) + ", got " + formatNumber(actual));
}

void Runner::expectLog(const cmd::ExpectLog& c) {
    const std::vector<LogLine>& lines = capture_->lines();
    bool found = false;
    // The search starts at the mark, so a line already consumed by an earlier `expect log` cannot
    // satisfy a later one.
    for (size_t i = logMark_; i < lines.size() && !found; ++i) found = lines[i].text == c.line;
    const std::string since =
        logMarkLine_ ? " since line " + std::to_string(logMarkLine_) : std::string(" since the start");
    if (c.present) {
        if (!found) {
            std::string got;
            // Shows at most five of the lines since the mark. With 12 captured lines and the mark
            // at 4, eight are new, indexes 7 to 11 are quoted, and the message says "8 lines, the
            // last ...". The unsigned subtraction relies on the mark not exceeding the line count.
            const size_t shown = std::min<size_t>(lines.size() - logMark_, 5);
            for (size_t i = lines.size() - shown; i < lines.size(); ++i)
                got += (got.empty() ? "" : ", ") + quoteText(lines[i].text);
            if (got.empty())
                got = "no lines";
            else if (lines.size() - logMark_ > shown)
                got = std::to_string(lines.size() - logMark_) + " lines, the last " + got;
            fail(kExpectationFailed, "expected log " + quoteText(c.line) + since + ", got " + got);
        }
        // The mark jumps past everything captured so far, not just past the match. If A and B are
        // both logged before `expect log "A"`, a following `expect log "B"` needs a new B. `expect
        // nolog` leaves the mark where it is.
        logMark_ = lines.size();
        logMarkLine_ = line_;
    } else if (found) {
        fail(kExpectationFailed, "expected no log " + quoteText(c.line) + since + ", got it");
    }
}

}  // namespace pw::runner
