#include "ScriptParser.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>

#include "AdCommandParser.h"

namespace pw::runner {
namespace {

// Only space and tab separate words. Line ends are gone by the time a line is tokenized.
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Accepts a token only if all of it is the number. "12x" stops early and is refused, a value too
// large for Int sets ec, and from_chars takes neither leading blanks nor a plus sign. For an
// unsigned Int it refuses a minus sign as well.
template <class Int>
std::optional<Int> toInt(std::string_view s) {
    Int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// from_chars also reads "inf" and "nan", so the isfinite test is what keeps them out of scripts.
// It ignores the locale: the decimal mark is a point on any machine.
std::optional<double> toNumber(std::string_view s) {
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Script numbers become floats in the game: anything beyond float range would arrive as an
// infinity (and a position or an angle of it as NaN).
std::optional<double> toFloatNumber(std::string_view s) {
    // 1e39 is a fine double but lies above the largest float, about 3.4e38, and yields nullopt.
    auto v = toNumber(s);
    if (v && std::fabs(*v) > double(std::numeric_limits<float>::max())) return std::nullopt;
    return v;
}

// Arguments of one command, with the checks every command needs.
class Args {
public:
    // The usage text is kept as a bare pointer, so it must outlive the Args; callers pass string
    // literals.
    Args(std::vector<Token> tokens, const char* usage) : tokens_(std::move(tokens)), usage_(usage) {}

    size_t size() const { return tokens_.size(); }
    // Call this before reading arguments: text() and everything built on it index the tokens
    // without a range check.
    void count(size_t min, size_t max) const {
        if (tokens_.size() < min || tokens_.size() > max)
            throw ScriptError(
                0, std::string(tokens_.size() < min ? "too few" : "too many") + " arguments; usage: " + usage_);
    }
    const std::string& text(size_t i) const { return tokens_[i].text; }
    // The minimum is tested after the parse so that each mistake gets its own message: "abc" is
    // not an integer, while -1 for a minimum of 0 is one that is too small.
    int32_t int32(size_t i, const char* what, int32_t min = INT32_MIN) const {
        auto v = toInt<int32_t>(text(i));
        if (!v) throw ScriptError(0, std::string(what) + " \"" + text(i) + "\" is not a 32-bit integer");
        if (*v < min) throw ScriptError(0, std::string(what) + " must be at least " + std::to_string(min));
        return *v;
    }
    // Returns a double already known to fit a float, so callers can test their limits at full
    // precision and then cast.
    double number(size_t i, const char* what) const {
        auto v = toNumber(text(i));
        if (!v) throw ScriptError(0, std::string(what) + " \"" + text(i) + "\" is not a number");
        // Parsed a second time just to tell "not a number" from "too large for a float" in the
        // message.
        if (!toFloatNumber(text(i)))
            throw ScriptError(0, std::string(what) + " \"" + text(i) + "\" is beyond the range of a float");
        return *v;
    }
    // Three numbers from i on: a position.
    Vec3 vec3(size_t i) const {
        // Reads i to i + 2, so the caller's count() must have guaranteed all three.
        return Vec3(static_cast<float>(number(i, "x")), static_cast<float>(number(i + 1, "y")),
                    static_cast<float>(number(i + 2, "z")));
    }
    // Matches the exact lower-case words; "True" or "1" is an error.
    bool flag(size_t i) const {
        if (text(i) == "true") return true;
        if (text(i) == "false") return false;
        throw ScriptError(0, "expected true or false, got \"" + text(i) + "\"");
    }
    Target target(size_t i) const {
        try {
            return parseTarget(text(i));
        } catch (const TargetError& e) {
            // Converted because ScriptError is what parseScript catches to add the line number.
            throw ScriptError(0, e.what());
        }
    }
    CompareOp op(size_t i) const {
        if (auto op = compareOpFromText(text(i))) return *op;
        throw ScriptError(0, "\"" + text(i) + "\" is not a comparison (== != < <= > >=)");
    }
    std::string key(size_t i) const {
        // An empty key can get this far, since the tokenizer keeps "" as a token with no text.
        if (text(i).empty()) throw ScriptError(0, "a preference key cannot be empty");
        return text(i);
    }

private:
    std::vector<Token> tokens_;
    const char* usage_;
};

// Kept by hand and printed in two error messages. A new branch in parseExpect should add its word
// here.
constexpr const char* kExpectations =
    "pref, active, exists, text, field, position, scene, timescale, volume, log, nolog, clickable, axis, ad, gui, rules";

// Takes the words after `expect`: the first selects the kind and the rest are its arguments. The
// braced initialisers evaluate left to right, so with several bad arguments the leftmost is the
// one reported.
CommandBody parseExpect(const std::vector<Token>& tokens) {
    if (tokens.empty()) throw ScriptError(0, std::string("expect what? (") + kExpectations + ")");
    const std::string what = tokens[0].text;
    std::vector<Token> rest(tokens.begin() + 1, tokens.end());
    if (what == "pref") {
        Args a(rest, "expect pref KEY OP VALUE | expect pref KEY absent|present");
        a.count(2, 3);
        cmd::ExpectPref e;
        e.key = a.key(0);
        // The number of words selects the form. `expect pref coins 5` has two, so 5 is read as
        // absent|present and refused, instead of being taken as a comparison with the operator
        // left out.
        if (a.size() == 2) {
            if (a.text(1) == "absent")
                e.mode = cmd::ExpectPref::Mode::Absent;
            else if (a.text(1) == "present")
                e.mode = cmd::ExpectPref::Mode::Present;
            else
                throw ScriptError(0, "expected absent or present, got \"" + a.text(1) + "\"");
        } else {
            e.op = a.op(1);
            e.value = a.int32(2, "value");
        }
        return e;
    }
    if (what == "active" || what == "exists") {
        Args a(rest, what == "active" ? "expect active TARGET true|false" : "expect exists TARGET true|false");
        a.count(2, 2);
        if (what == "active") return cmd::ExpectActive{a.target(0), a.flag(1)};
        return cmd::ExpectExists{a.target(0), a.flag(1)};
    }
    if (what == "text") {
        Args a(rest, "expect text TARGET \"TEXT\"");
        a.count(2, 2);
        return cmd::ExpectText{a.target(0), a.text(1)};
    }
    if (what == "field") {
        Args a(rest, "expect field TARGET FIELD OP VALUE");
        a.count(4, 4);
        // The value stays text because its meaning depends on the field's kind, which is known
        // only once the target is resolved in the running world.
        return cmd::ExpectField{a.target(0), a.text(1), a.op(2), a.text(3)};
    }
    if (what == "position") {
        Args a(rest, "expect position TARGET X Y Z [TOLERANCE]");
        a.count(4, 5);
        // The tolerance is left at the struct's default of 0.01 unless a fifth word replaces it.
        cmd::ExpectPosition e{a.target(0), a.vec3(1)};
        if (a.size() == 5) e.tolerance = static_cast<float>(a.number(4, "tolerance"));
        // Zero is allowed and demands an exact position. A negative tolerance could not be met by
        // any distance.
        if (!(e.tolerance >= 0)) throw ScriptError(0, "tolerance must be 0 or more");
        return e;
    }
    if (what == "scene") {
        Args a(rest, "expect scene INDEX");
        a.count(1, 1);
        // The minimum is -1, not 0, so that a script can expect no active scene.
        return cmd::ExpectScene{a.int32(0, "build index", -1)};
    }
    if (what == "rules") {
        Args a(rest, "expect rules held");
        a.count(1, 1);
        if (a.text(0) != "held") throw ScriptError(0, "expected held, got \"" + a.text(0) + "\"; usage: expect rules held");
        return cmd::ExpectRules{};
    }
    if (what == "timescale" || what == "volume") {
        Args a(rest, what == "timescale" ? "expect timescale V" : "expect volume V");
        a.count(1, 1);
        // The keyword doubles as the argument's name in error messages.
        const auto v = static_cast<float>(a.number(0, what.c_str()));
        if (what == "timescale") return cmd::ExpectTimeScale{v};
        return cmd::ExpectVolume{v};
    }
    if (what == "log" || what == "nolog") {
        Args a(rest, what == "log" ? "expect log \"LINE\"" : "expect nolog \"LINE\"");
        a.count(1, 1);
        // Both words build the same command; the flag tells whether the line must be there or must
        // not.
        return cmd::ExpectLog{a.text(0), what == "log"};
    }
    if (what == "axis") {
        Args a(rest, "expect axis NAME OP VALUE");
        a.count(3, 3);
        return cmd::ExpectAxis{a.text(0), a.op(1), static_cast<float>(a.number(2, "axis value"))};
    }
    if (what == "clickable") {
        Args a(rest, "expect clickable TARGET true|false");
        a.count(2, 2);
        return cmd::ExpectClickable{a.target(0), a.flag(1)};
    }
    // These two have parsers of their own and get the words after the keyword, without an Args
    // around them here.
    if (what == "ad") return parseExpectAd(rest);
    if (what == "gui") return parseExpectGui(rest);
    throw ScriptError(0, "unknown expectation \"" + what + "\"; the expectations are " + kExpectations);
}

// The name is matched exactly, case included, and is no longer part of tokens. Each branch checks
// its count first, then converts.
CommandBody parseCommand(const std::string& name, const std::vector<Token>& tokens) {
    if (name == "expect") return parseExpect(tokens);
    if (name == "ad") return parseAdCommand(tokens);
    if (name == "prefs") {
        Args a(tokens, "prefs KEY VALUE");
        a.count(2, 2);
        return cmd::PrefsSet{a.key(0), a.int32(1, "value")};
    }
    if (name == "prefs-delete") {
        Args a(tokens, "prefs-delete KEY");
        a.count(1, 1);
        return cmd::PrefsDelete{a.key(0)};
    }
    if (name == "start") {
        Args a(tokens, "start [INDEX]");
        a.count(0, 1);
        // A bare `start` means build index 0.
        return cmd::Start{a.size() ? a.int32(0, "build index", 0) : 0};
    }
    if (name == "frames") {
        Args a(tokens, "frames N");
        a.count(1, 1);
        // Read as 64 bits, so a count may exceed the 32-bit range; "2.5" is refused because the
        // whole token must be an integer.
        auto n = toInt<int64_t>(a.text(0));
        if (!n || *n < 0) throw ScriptError(0, "frame count \"" + a.text(0) + "\" is not a whole number >= 0");
        return cmd::Frames{*n};
    }
    if (name == "seconds") {
        Args a(tokens, "seconds S");
        a.count(1, 1);
        const double s = a.number(0, "seconds");
        // Both ends are allowed. `seconds 0` parses, but runsFrames does not count it.
        if (s < 0 || s > 1e7) throw ScriptError(0, "seconds must lie between 0 and 10000000");
        return cmd::Seconds{s};
    }
    if (name == "key") {
        Args a(tokens, "key NAME down|up|tap");
        a.count(2, 2);
        auto key = keyFromName(a.text(0));
        if (!key) throw ScriptError(0, "unknown key \"" + a.text(0) + "\"");
        using Action = cmd::KeyPress::Action;
        Action action;
        if (a.text(1) == "down")
            action = Action::Down;
        else if (a.text(1) == "up")
            action = Action::Up;
        else if (a.text(1) == "tap")
            action = Action::Tap;
        else
            throw ScriptError(0, "expected down, up or tap, got \"" + a.text(1) + "\"");
        return cmd::KeyPress{*key, action};
    }
    if (name == "axis") {
        Args a(tokens, "axis NAME VALUE");
        a.count(2, 2);
        return cmd::Axis{a.text(0), static_cast<float>(a.number(1, "axis value"))};
    }
    if (name == "click") {
        Args a(tokens, "click TARGET");
        a.count(1, 1);
        return cmd::Click{a.target(0)};
    }
    if (name == "hold") {
        Args a(tokens, "hold TARGET [DX DY]");
        a.count(1, 3);
        // count(1, 3) lets two words through, though a lone DX has no meaning, so that case is
        // refused here.
        if (a.size() == 2) throw ScriptError(0, "hold takes both DX and DY, or neither");
        cmd::Hold h{a.target(0), {0, 0}};
        if (a.size() == 3) h.offset = Vec2(static_cast<float>(a.number(1, "dx")), static_cast<float>(a.number(2, "dy")));
        return h;
    }
    if (name == "release") {
        Args a(tokens, "release TARGET");
        a.count(1, 1);
        return cmd::Release{a.target(0)};
    }
    if (name == "tilt") {
        Args a(tokens, "tilt X");
        a.count(1, 1);
        const double x = a.number(0, "tilt");
        // Tested on the double, before the cast can round a value just outside the range onto the
        // limit.
        if (x < -1 || x > 1) throw ScriptError(0, "tilt must lie between -1 and 1");
        return cmd::Tilt{static_cast<float>(x)};
    }
    if (name == "tap") {
        Args a(tokens, "tap X Y");
        a.count(2, 2);
        // The far edges are excluded, matching onScreen in the runner: x may be 1279.5 but not
        // 1280, which is already one past the last pixel.
        const double x = a.number(0, "x"), y = a.number(1, "y");
        // A finger presses on the screen: the 1280 x 720 reference screen of the layout.
        if (x < 0 || x >= 1280 || y < 0 || y >= 720)
            throw ScriptError(0, "tap " + a.text(0) + " " + a.text(1) +
                                     " lies off the screen (x from 0 to 1280, y from 0 to 720)");
        return cmd::Tap{Vec2(static_cast<float>(x), static_cast<float>(y))};
    }
    if (name == "pointer") {
        // What a window recording writes: a press and, frames later, its lift.
        Args a(tokens, "pointer down|up X Y");
        a.count(3, 3);
        if (a.text(0) != "down" && a.text(0) != "up")
            throw ScriptError(0, "expected down or up, got \"" + a.text(0) + "\"");
        const double x = a.number(1, "x"), y = a.number(2, "y");
        // Here the far edges are included, unlike for `tap`, so a press or lift recorded at
        // exactly 1280 or 720 can be played back.
        if (x < 0 || x > 1280 || y < 0 || y > 720)
            throw ScriptError(0, "pointer " + a.text(1) + " " + a.text(2) +
                                     " lies off the screen (x from 0 to 1280, y from 0 to 720)");
        return cmd::Pointer{a.text(0) == "down", Vec2(static_cast<float>(x), static_cast<float>(y))};
    }
    if (name == "call") {
        Args a(tokens, "call TARGET OPERATION [INT]");
        a.count(2, 3);
        // Optional, so that an operation called without an argument stays distinct from one called
        // with 0.
        std::optional<int32_t> arg;
        if (a.size() == 3) arg = a.int32(2, "argument");
        return cmd::Call{a.target(0), a.text(1), arg};
    }
    if (name == "set") {
        Args a(tokens, "set TARGET FIELD VALUE");
        a.count(3, 3);
        return cmd::Set{a.target(0), a.text(1), a.text(2)};
    }
    if (name == "move") {
        Args a(tokens, "move TARGET X Y Z [YAW]");
        a.count(4, 5);
        // No yaw is not the same as yaw 0, so the field stays empty unless a fifth word is given.
        cmd::Move m{a.target(0), a.vec3(1), std::nullopt};
        if (a.size() == 5) m.yaw = static_cast<float>(a.number(4, "yaw"));
        return m;
    }
    if (name == "drive") {
        Args a(tokens, "drive TARGET [SPEED] | drive route [SPEED] | drive chaos SEED | drive off");
        a.count(1, 2);
        // chaos, off and route are taken as keywords before a target is tried, and quoting them
        // makes no difference because Args looks at the text alone.
        if (a.text(0) == "chaos") {
            // The general count allows one or two words; chaos needs its seed and off takes
            // nothing more, so each narrows the count again.
            a.count(2, 2);
            const auto seed = toInt<uint32_t>(a.text(1));
            if (!seed) throw ScriptError(0, "seed \"" + a.text(1) + "\" is not a whole number from 0 to 4294967295");
            return cmd::DriveChaos{*seed};
        }
        // `drive off` is a Drive returned with its defaults, so a change to those defaults changes
        // what off means.
        cmd::Drive d;
        if (a.text(0) == "off") {
            a.count(1, 1);
            return d;
        }
        d.mode = a.text(0) == "route" ? cmd::Drive::Mode::Route : cmd::Drive::Mode::Target;
        if (d.mode == cmd::Drive::Mode::Target) d.target = a.target(0);
        // Without a speed the default in cmd::Drive stays in place.
        if (a.size() == 2) {
            const double speed = a.number(1, "speed");
            if (!(speed > 0 && speed <= 100)) throw ScriptError(0, "speed must lie above 0 and at most 100");
            d.speed = static_cast<float>(speed);
        }
        return d;
    }
    if (name == "watch") {
        Args a(tokens, "watch rules [skip RULE]... [allow \"WARNING\"]...");
        a.count(1, 1000);
        if (a.text(0) != "rules") throw ScriptError(0, "watch what? (rules)");
        // `rules` plus pairs makes an odd number of words. `watch rules skip` has two and is
        // refused, so the loop below finds a partner for each keyword.
        if (a.size() % 2 == 0) throw ScriptError(0, "skip and allow each take one word; usage: watch rules [skip RULE]... [allow \"WARNING\"]...");
        cmd::WatchRules w;
        for (size_t i = 1; i + 1 < a.size(); i += 2) {
            if (a.text(i) == "skip") {
                // An unknown rule name is an error so that a misspelt skip does not pass silently
                // while the rule stays on. Allowed warnings are free text and are not checked.
                if (!ChaosRules::known(a.text(i + 1))) {
                    std::string list;
                    for (const std::string& r : ChaosRules::names()) list += (list.empty() ? "" : ", ") + r;
                    throw ScriptError(0, "no rule \"" + a.text(i + 1) + "\"; the rules are " + list);
                }
                w.options.skip.insert(a.text(i + 1));
            } else if (a.text(i) == "allow") {
                w.options.allowedWarnings.push_back(a.text(i + 1));
            } else {
                throw ScriptError(0, "expected skip or allow, got \"" + a.text(i) + "\"");
            }
        }
        return w;
    }
    if (name == "background" || name == "foreground") {
        Args a(tokens, name == "background" ? "background" : "foreground");
        a.count(0, 0);
        // One command type covers both words; the flag holds the direction.
        return cmd::Background{name == "background"};
    }
    std::string known;
    // The message is built from scriptCommandNames, not from the branches above, so a command
    // missing from that list still parses but is not offered here.
    for (std::string_view c : scriptCommandNames()) known += (known.empty() ? "" : ", ") + std::string(c);
    throw ScriptError(0, "unknown command \"" + name + "\"; the commands are " + known);
}

}  // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<std::string_view>& scriptCommandNames() {
    // In the order docs/scenario-format.md tells them; a new command joins this list.
    static const std::vector<std::string_view> names{
        "start", "frames",  "seconds",      "key",        "axis",       "tilt", "click",
        "tap",   "pointer", "hold",         "release",    "drive",      "call", "set",
        "move",  "prefs",   "prefs-delete", "background", "foreground", "ad",   "watch", "expect"};
    return names;
}

// Returns no tokens for a blank line or a pure comment. `click #Play # go` gives "click" and
// "#Play": the first # is followed by a letter and is not the first word, the second stands alone
// and ends the line.
std::vector<Token> tokenizeLine(std::string_view line) {
    std::vector<Token> out;
    size_t i = 0;
    while (true) {
        while (i < line.size() && isBlank(line[i])) ++i;
        if (i >= line.size()) break;
        // '#' opens a comment at the start of a line or as a word of its own; "#Tag" is a target.
        if (line[i] == '#' && (out.empty() || i + 1 == line.size() || isBlank(line[i + 1]))) break;
        Token t;
        if (line[i] == '"') {
            // Recorded because the text alone no longer shows that the token stood in quotes.
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\') {
                    // Any other escape is refused rather than kept as written, so "\n" in a script
                    // is an error, as is a backslash at the very end of the line.
                    if (i >= line.size() || (line[i] != '"' && line[i] != '\\'))
                        throw ScriptError(0, "only \\\" and \\\\ may follow a backslash in quotes");
                    t.text += line[i++];
                } else {
                    t.text += c;
                }
            }
            if (!closed) throw ScriptError(0, "a quoted token is not closed");
            // Without this, "a"b would silently become two tokens.
            if (i < line.size() && !isBlank(line[i]))
                throw ScriptError(0, "a closing quote must be followed by a space or the end of the line");
        } else {
            // In a bare word a backslash and a # are ordinary characters; a quote is the one
            // character refused.
            while (i < line.size() && !isBlank(line[i])) {
                if (line[i] == '"') throw ScriptError(0, "a quote inside a word; quote the whole token");
                t.text += line[i++];
            }
        }
        // Quoted tokens are kept even when empty, so `expect text TARGET ""` has its two
        // arguments.
        out.push_back(std::move(t));
    }
    return out;
}

Script parseScript(std::string_view text, std::string file) {
    Script script;
    script.file = std::move(file);
    // Editors on some desktops save a byte-order mark; it is not part of the first command.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int lineNo = 0;
    size_t pos = 0;
    bool recording = false, recordingEnded = false;
    // With <= the text after the last line break is still visited, even when empty. For "a\n", pos
    // becomes 2, equal to the size, one empty line is read, and pos 3 ends the loop. An empty file
    // gives one empty line.
    while (pos <= text.size()) {
        // Lines end in LF, CR LF or a lone CR (old Mac editors).
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // CR LF counts as one break; taken as two, it would double the line numbers in messages.
        // At the end of the text substr yields an empty view, and the 1 added carries pos past the
        // size.
        pos = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
        ++lineNo;
        // The first line decides whether this is a recording. It is compared whole, after any
        // byte-order mark is gone, so an extra blank makes it an ordinary script.
        if (lineNo == 1) recording = line == kRecordingFirstLine;
        if (recording && line == kRecordingLastLine) recordingEnded = true;
        try {
            std::vector<Token> tokens = tokenizeLine(line);
            // Blank and comment lines add no command but have been counted already, so numbers
            // match what an editor shows.
            if (tokens.empty()) continue;
            // Copied, not referenced, because the next line erases the token it comes from.
            const std::string name = tokens.front().text;
            tokens.erase(tokens.begin());
            script.commands.push_back({lineNo, parseCommand(name, tokens), std::string(line)});
        } catch (const ScriptError& e) {
            throw ScriptError(lineNo, e.what());
        }
    }
    // Checked after all lines are parsed, so a recording cut off in the middle of a command may
    // report that broken line first. The end line counts wherever it was seen.
    if (recording && !recordingEnded)
        throw ScriptError(0, "the recording is cut off (its last line, \"" + std::string(kRecordingLastLine) +
                                 "\", is missing): it was not written to the end");
    return script;
}

// Run by loadScript, not by parseScript, so text parsed directly skips this test. A script of
// `prefs` and `click` alone is refused, and so is one whose only other command is `frames 0`.
void checkScriptDoesSomething(const Script& script) {
    if (script.commands.empty()) throw ScriptError(0, "the script is empty: no command to run");
    for (const Command& c : script.commands)
        if (runsFrames(c.body) || isExpectation(c.body)) return;
    // Such a script would pass without having tried anything.
    throw ScriptError(0, "the script runs no frame and checks nothing (add start, frames or an expect)");
}

Script loadScript(const std::filesystem::path& path, std::string file) {
    std::error_code ec;
    // The overload with an error code does not throw. If the status cannot be read, the result
    // does not count as existing and the message below is "no such script file". Symbolic links
    // are followed, so a link to a regular file is accepted.
    const auto status = std::filesystem::status(path, ec);
    if (std::filesystem::is_directory(status)) throw ScriptError(0, "is a directory, not a script file");
    if (!std::filesystem::exists(status)) throw ScriptError(0, "no such script file");
    // Pipes and devices stop here: they have no meaningful size to test, and reading one could
    // block.
    if (!std::filesystem::is_regular_file(status)) throw ScriptError(0, "not a regular file, not a script file");
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) throw ScriptError(0, "cannot read: " + ec.message());
    // Tested before the file is opened, so an oversized one is not read into memory.
    if (size > kMaxScriptBytes) throw ScriptError(0, "too large for a script (" + std::to_string(size) + " bytes)");
    // Binary mode hands line ends over untouched on every platform; parseScript splits them
    // itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ScriptError(0, "cannot open for reading");
    std::ostringstream text;
    text << in.rdbuf();
    // Looks at the input stream alone. Inserting an empty buffer sets the fail bit on text, not on
    // in, so an empty file passes this point and gets the clearer "script is empty" message below.
    if (in.bad()) throw ScriptError(0, "read error");
    Script script = parseScript(text.str(), std::move(file));
    checkScriptDoesSomething(script);
    return script;
}

}  // namespace pw::runner
