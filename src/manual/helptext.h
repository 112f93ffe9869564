// Plain-text help: wrapping a sentence for the terminal and reading the option list of a help text,
// so that --help and the manual pages are written from the same texts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumetra::manual {

// A term and what it means: an option, a command, an exit code or an environment variable.
struct HelpItem {
    std::string term;
    std::string text;
};

// text broken at spaces into lines of at most width columns (a longer word stands alone), each
// line starting with indent spaces and ending with '\n'.
std::string WrapText(std::string_view text, int width, int indent);

// The items of an option list in a help text: lines "  TERM  TEXT" (two spaces, the term, at least
// two spaces, its text); a following line indented deeper continues the text. Other lines are
// passed over.
std::vector<HelpItem> HelpListItems(std::string_view helpText);

}  // namespace lumetra::manual
