/*
 * Checks the script language without a runner or a world: first how a line splits into tokens,
 * then how tokens become typed commands, and last how numbers are compared. Valid scripts are
 * checked by opening the variant body of each command, faulty ones by the line and the text
 * carried in the ScriptError. Command targets may name component types, and an unknown one is
 * refused during parsing, so the parser depends on the type registry too.
 */
#include <gtest/gtest.h>

#include "parkway/ScriptParser.h"

namespace pw::runner {
namespace {

// Keeps only the text of each token, so the table can compare plain strings; the `quoted` flag is
// lost here and checked separately.
std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> out;
    for (const Token& t : tokenizeLine(line)) out.push_back(t.text);
    return out;
}

using Words = std::vector<std::string>;

// A `#` opens a comment at the start of a line, or later when it stands alone before a blank or
// the end. `#Player` after other words is a tag, and `foo#bar` stays one word. Inside quotes `#`
// is plain text, and an empty pair of quotes still yields a token.
TEST(ScriptTokens, SplitsAtBlanksWithQuotesCommentsAndTagTargets) {
    struct Case {
        const char* line;
        Words tokens;
    };
    const Case cases[] = {
        {"frames 10", {"frames", "10"}},
        {"  frames\t 10  ", {"frames", "10"}},
        {"", {}},
        {"# a comment", {}},
        {"#Player at the start of a line is a comment too", {}},
        {"frames 10 # wait for the fade", {"frames", "10"}},
        {"frames 10 #", {"frames", "10"}},
        {"expect active #Player true", {"expect", "active", "#Player", "true"}},
        {"expect log foo#bar", {"expect", "log", "foo#bar"}},
        {R"(expect text "Main Menu/Title" "Let's go # now")", {"expect", "text", "Main Menu/Title", "Let's go # now"}},
        {R"(expect log "say \"hi\" \\ bye")", {"expect", "log", R"(say "hi" \ bye)"}},
        {R"(expect text Title "")", {"expect", "text", "Title", ""}},
        {R"(set a\b x y)", {"set", R"(a\b)", "x", "y"}},  // backslashes outside quotes are plain
    };
    for (const Case& c : cases) EXPECT_EQ(words(c.line), c.tokens) << c.line;

    // The flag keeps a quoted word distinct from the same word typed bare, which the text alone
    // cannot show.
    auto tokens = tokenizeLine(R"(expect log "x" y)");
    EXPECT_TRUE(tokens[2].quoted);
    EXPECT_FALSE(tokens[3].quoted);
}

// The strings are raw, so the parser sees the backslashes themselves. Refused are a quote left
// open, the unknown escape `\n`, text touching a quote on either side, and a backslash as the last
// character of an open quote.
TEST(ScriptTokens, RefusesBrokenQuotes) {
    for (const char* line : {R"(expect log "open)", R"(expect log "bad \n escape")", R"(expect log "a"b)",
                             R"(expect log a"b")", R"(expect log "trailing \)"}) {
        EXPECT_THROW(tokenizeLine(line), ScriptError) << line;
    }
}

TEST(ScriptParse, CommandsBecomeTypedStepsWithTheirLines) {
    const Script s = parseScript(
        "\xEF\xBB\xBF# boot\n"
        "prefs Cash 500\r\n"
        "start\n"
        "\n"
        "key W tap\n"
        "seconds 1.5\n"
        "call @DemoCounter Add 3\n"
        "move #Player 1 2 -3.5 90\n"
        "expect pref Cash >= -1\n"
        "expect pref Cash absent\n"
        "expect field Canvas/Play:Button interactable == true\n"
        "expect nolog \"gone\"\n",
        "boot.scn");
    EXPECT_EQ(s.file, "boot.scn");
    // Stops the test on a wrong count, because the checks below index up to element 9.
    ASSERT_EQ(s.commands.size(), 10u);
    std::vector<int> lines;
    for (const Command& c : s.commands) lines.push_back(c.line);
    EXPECT_EQ(lines, (std::vector<int>{2, 3, 5, 6, 7, 8, 9, 10, 11, 12}));

    EXPECT_EQ(std::get<cmd::PrefsSet>(s.commands[0].body).value, 500);
    // `start` was written without a number, so 0 is the default index.
    EXPECT_EQ(std::get<cmd::Start>(s.commands[1].body).index, 0);
    EXPECT_EQ(std::get<cmd::KeyPress>(s.commands[2].body).key, Key::W);
    EXPECT_EQ(std::get<cmd::Seconds>(s.commands[3].body).seconds, 1.5);
    const auto& call = std::get<cmd::Call>(s.commands[4].body);
    EXPECT_EQ(call.target.base, Target::Base::Type);
    EXPECT_EQ(call.argument, 3);
    const auto& move = std::get<cmd::Move>(s.commands[5].body);
    EXPECT_EQ(move.position, Vec3(1, 2, -3.5f));
    EXPECT_EQ(move.yaw, 90.0f);
    const auto& pref = std::get<cmd::ExpectPref>(s.commands[6].body);
    EXPECT_EQ(pref.op, CompareOp::Ge);
    EXPECT_EQ(pref.value, -1);
    EXPECT_EQ(std::get<cmd::ExpectPref>(s.commands[7].body).mode, cmd::ExpectPref::Mode::Absent);
    EXPECT_EQ(std::get<cmd::ExpectField>(s.commands[8].body).field, "interactable");
    EXPECT_FALSE(std::get<cmd::ExpectLog>(s.commands[9].body).present);
}

TEST(ScriptParse, AFaultNamesItsLineAndWhatIsWrong) {
    struct Case {
        const char* script;
        int line;
        const char* message;  // part of it
    };
    const Case cases[] = {
        {"frames 1\njump 3\n", 2, "unknown command \"jump\""},
        {"frames\n", 1, "usage: frames N"},
        {"frames 1 2\n", 1, "too many arguments"},
        {"frames -1\n", 1, "frame count"},
        {"frames 1.5\n", 1, "frame count"},
        {"seconds -2\n", 1, "seconds must lie"},
        {"seconds soon\n", 1, "not a number"},
        {"prefs Cash lots\n", 1, "not a 32-bit integer"},
        {"prefs Cash 2147483648\n", 1, "not a 32-bit integer"},
        {"prefs \"\" 1\n", 1, "cannot be empty"},
        {"start -1\n", 1, "at least 0"},
        {"key Jump tap\n", 1, "unknown key \"Jump\""},
        {"key W hold\n", 1, "down, up or tap"},
        {"axis Vertical\n", 1, "usage: axis NAME VALUE"},
        {"\n\nclick @NoSuchType\n", 3, "unknown component type \"NoSuchType\""},
        {"click a//b\n", 1, "bad target"},
        {"expect active #Player yes\n", 1, "true or false"},
        {"expect pref Cash => 1\n", 1, "not a comparison"},
        {"expect pref Cash gone\n", 1, "absent or present"},
        {"expect field @Button interactable ~ true\n", 1, "not a comparison"},
        {"expect colour red\n", 1, "unknown expectation \"colour\"; the expectations are pref, active, "},
        {"expect\n", 1, "expect what?"},
        {"background now\n", 1, "too many arguments"},
        {"frames 1\nexpect log \"open\n", 2, "not closed"},
        {"move #Player 1 2\n", 1, "usage: move TARGET X Y Z [YAW]"},
        {"call #Player Reset x\n", 1, "argument \"x\" is not a 32-bit integer"},
    };
    for (const Case& c : cases) {
        try {
            parseScript(c.script, "bad.scn");
            // Reached only when the parser accepts a bad script; it records the failure and lets
            // the remaining cases run.
            ADD_FAILURE() << "accepted: " << c.script;
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.line(), c.line) << c.script;
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.script << " -> " << e.what();
        }
    }
}

// An unknown command lists the known ones; each listed name is one the parser takes (its
// fault, with no arguments, is about the arguments, not the name).
TEST(ScriptParse, AnUnknownCommandListsEveryCommand) {
    try {
        parseScript("jump 3\n", "bad.scn");
        ADD_FAILURE() << "accepted jump";
    } catch (const ScriptError& e) {
        std::string known;
        // Builds the expected list from the same names the parser offers, so a new command needs
        // no change here.
        for (std::string_view c : scriptCommandNames()) known += (known.empty() ? "" : ", ") + std::string(c);
        EXPECT_EQ(std::string(e.what()), "unknown command \"jump\"; the commands are " + known);
    }
    // A name that parses without arguments throws nothing and also passes; only the "unknown
    // command" message counts as a failure.
    for (std::string_view name : scriptCommandNames()) {
        try {
            parseScript(std::string(name) + "\n", "t.scn");
        } catch (const ScriptError& e) {
            EXPECT_EQ(std::string(e.what()).find("unknown command"), std::string::npos) << name << ": " << e.what();
        }
    }
}

// Values closer than the tolerance count as equal for each operator. 1.00005 and 1.0001 differ by
// 0.00005, less than 0.0001, so "less than" is false although the first is smaller. With tolerance
// 0 the ordinary comparison remains.
TEST(ScriptParse, ComparisonsTreatNearlyEqualAsEqual) {
    EXPECT_TRUE(compareNumbers(1.00005, CompareOp::Eq, 1, 1e-4));
    EXPECT_FALSE(compareNumbers(1.00005, CompareOp::Lt, 1.0001, 1e-4));
    EXPECT_TRUE(compareNumbers(1.00005, CompareOp::Le, 1, 1e-4));
    EXPECT_FALSE(compareNumbers(1.00005, CompareOp::Gt, 1, 1e-4));
    EXPECT_TRUE(compareNumbers(3, CompareOp::Gt, 2, 0));
    EXPECT_TRUE(compareNumbers(2, CompareOp::Ge, 2, 0));
    EXPECT_TRUE(compareNumbers(2, CompareOp::Ne, 3, 0));
    EXPECT_FALSE(compareNumbers(2, CompareOp::Lt, 2, 0));
}

}  // namespace
}  // namespace pw::runner
