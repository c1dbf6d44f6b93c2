/*
 * Turns the tokens of an ad command into one AdCommand value, or throws ScriptError with a message
 * fit for the script's writer. The first token picks the form; the remaining tokens are counted
 * before any is indexed, and then converted by the small helpers. Nothing is run here and no state
 * is kept between calls.
 */
#include "AdCommandParser.h"

#include <charconv>
#include <string>

namespace pw::runner {
namespace {

constexpr const char* kFormats =
    "admob.banner, admob.interstitial, admob.rewarded, video.default or video.rewardedVideo";

// Callers index args straight after this returns, so n must cover every index they use.
void count(const std::vector<Token>& args, size_t n, const char* usage) {
    if (args.size() != n)
        throw ScriptError(0, std::string(args.size() < n ? "too few" : "too many") + " arguments; usage: " + usage);
}

AdFormat format(const Token& t) {
    if (auto f = adFormatFromName(t.text)) return *f;
    throw ScriptError(0, "\"" + t.text + "\" is not an ad kind (" + kFormats + ")");
}

bool flag(const Token& t) {
    if (t.text == "true") return true;
    if (t.text == "false") return false;
    throw ScriptError(0, "expected true or false, got \"" + t.text + "\"");
}

}  // namespace

AdCommand parseAdCommand(const std::vector<Token>& args) {
    const char* usage = "ad ready NETWORK.FORMAT true|false | ad finish completed|skipped|failed";
    if (args.empty()) throw ScriptError(0, std::string("ad what? usage: ") + usage);
    // Forming begin() + 1 relies on the empty case having thrown above. A lone "ready" leaves rest
    // empty, which count reports as too few.
    const std::vector<Token> rest(args.begin() + 1, args.end());
    if (args[0].text == "ready") {
        count(rest, 2, "ad ready NETWORK.FORMAT true|false");
        // Braced initializers are evaluated left to right, so a bad format is reported before a
        // bad flag.
        return cmd::AdReady{format(rest[0]), flag(rest[1])};
    }
    if (args[0].text == "finish") {
        count(rest, 1, "ad finish completed|skipped|failed");
        if (auto o = adOutcomeFromName(rest[0].text)) return cmd::AdFinish{*o};
        throw ScriptError(0, "expected completed, skipped or failed, got \"" + rest[0].text + "\"");
    }
    throw ScriptError(0, "unknown ad command \"" + args[0].text + "\"; usage: " + usage);
}

AdCommand parseExpectAd(const std::vector<Token>& args) {
    const char* usage = "expect ad shown NETWORK.FORMAT N | expect ad loaded NETWORK.FORMAT true|false";
    if (args.empty()) throw ScriptError(0, std::string("expect ad what? usage: ") + usage);
    const std::vector<Token> rest(args.begin() + 1, args.end());
    if (args[0].text == "shown") {
        count(rest, 2, "expect ad shown NETWORK.FORMAT N");
        int32_t n = 0;
        const std::string& s = rest[1].text;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        // The whole token must be consumed: "3x" parses 3 but stops at the x, "-1" parses and
        // fails the sign test, and a number too big for int32_t sets ec.
        if (s.empty() || ec != std::errc() || end != s.data() + s.size() || n < 0)
            throw ScriptError(0, "count \"" + s + "\" is not a whole number of 0 or more");
        return cmd::ExpectAdShown{format(rest[0]), n};
    }
    if (args[0].text == "loaded") {
        count(rest, 2, "expect ad loaded NETWORK.FORMAT true|false");
        return cmd::ExpectAdLoaded{format(rest[0]), flag(rest[1])};
    }
    throw ScriptError(0, "unknown expectation \"expect ad " + args[0].text + "\"; usage: " + usage);
}

}  // namespace pw::runner
