// Help texts and manual pages: wrapping, reading an option list, and roff that any text can go into.
#include <gtest/gtest.h>

#include "manual/manpage.h"

namespace lumetra::manual {
namespace {

// Width 12 counts the two-space indent, so "  one two" plus " three" would run to 15 and the line
// breaks there. A word longer than the width stays whole on its own line. Empty input gives an
// empty string, not a lone newline.
TEST(HelpText, WrapsAtSpacesWithinTheWidth) {
    EXPECT_EQ(WrapText("one two three four", 12, 2), "  one two\n  three four\n");
    EXPECT_EQ(WrapText("averyveryverylongword x", 10, 0), "averyveryverylongword\nx\n");
    EXPECT_EQ(WrapText("", 10, 4), "");
}

// The expected items show four rules: the indented usage continuation is not an item, and "and
// more" joins the text before it with one space. A bare term with no text (--c) gives no item. The
// exit-code row under an unindented heading still counts.
TEST(HelpText, ReadsTheItemsOfAnOptionList) {
    const std::vector<HelpItem> items = HelpListItems(
        "Usage: prog [--a]\n"
        "               [--b FILE]\n"
        "\n"
        "  --a          does a\n"
        "  --b FILE     reads FILE\n"
        "               and more\n"
        "  --c\n"
        "Exit codes: 0\n"
        "  0  success\n");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].term, "--a");
    EXPECT_EQ(items[0].text, "does a");
    EXPECT_EQ(items[1].term, "--b FILE");
    EXPECT_EQ(items[1].text, "reads FILE and more");
    EXPECT_EQ(items[2].term, "0");
}

TEST(ManPage, EscapesWhatRoffWouldReadAsRequestsOrEscapes) {
    ManPage page;
    page.name = "prog";
    page.summary = "a test";
    page.source = "Prog 1.0";
    page.synopsis = {"prog --flag FILE"};
    page.sections = {{"NOTES", {".starts with a dot", "back\\slash, 'quote, \u00e9 and \u6587"}, {{"--flag", "x"}}}};
    const std::string roff = RenderManPage(page);
    // Checking rfind at position 0 tests for a prefix: the name is upper-cased and the date field
    // is left empty.
    EXPECT_EQ(roff.rfind(".TH PROG 1 \"\" \"Prog 1.0\" \"User Commands\"\n", 0), 0u) << roff;
    EXPECT_NE(roff.find(".SH NAME\nprog \\- a test\n"), std::string::npos);
    EXPECT_NE(roff.find("\\fBprog\\fR \\-\\-flag FILE\n"), std::string::npos);
    // A line starting with a dot is prefixed with \& so roff does not read it as a request.
    EXPECT_NE(roff.find("\n\\&.starts with a dot\n"), std::string::npos);
    // A backslash becomes \e and non-ASCII characters become \[uXXXX] in upper-case hex; a quote
    // inside a line is left as it is.
    EXPECT_NE(roff.find("\nback\\eslash, 'quote, \\[u00E9] and \\[u6587]\n"), std::string::npos);
    EXPECT_NE(roff.find(".TP\n\\fB\\-\\-flag\\fR\nx\n"), std::string::npos);
}

}  // namespace
}  // namespace lumetra::manual
