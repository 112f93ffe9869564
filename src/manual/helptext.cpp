#include "manual/helptext.h"

#include <sstream>

namespace lumetra::manual {

std::string WrapText(std::string_view text, int width, int indent) {
    std::string out;
    std::string line;
    std::istringstream words{std::string(text)};
    std::string word;
    const std::string margin(static_cast<size_t>(indent), ' ');
    while (words >> word) {
        if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width - indent) {
            out += margin + line + '\n';
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) out += margin + line + '\n';
    return out;
}

std::vector<HelpItem> HelpListItems(std::string_view helpText) {
    std::vector<HelpItem> items;
    bool continues = false;  // the previous line was an item, so a deeper line continues it
    std::istringstream lines{std::string(helpText)};
    for (std::string line; std::getline(lines, line);) {
        const size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos) {
            continues = false;
        } else if (first == 2) {
            const size_t gap = line.find("  ", first);
            const size_t text = gap == std::string::npos ? gap : line.find_first_not_of(' ', gap);
            continues = text != std::string::npos;
            if (continues) items.push_back({line.substr(first, gap - first), line.substr(text)});
        } else if (first > 2 && continues) {
            items.back().text += ' ' + line.substr(first);
        } else {
            continues = false;
        }
    }
    return items;
}

}  // namespace lumetra::manual
