// Tables on a terminal: columns aligned by the width their texts take.
#pragma once

#include <algorithm>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace lumetra::cli {

// Columns a UTF-8 text takes on a terminal: East Asian wide characters count twice.
size_t DisplayWidth(const std::string& text);

// Each line's cells padded to the widest cell of their column plus two spaces, trailing spaces cut.
// A line is any sequence of strings (a fixed array or a vector); lines may differ in length.
template <typename Line>
void PrintAlignedTable(const std::vector<Line>& lines, std::ostream& out) {
    std::vector<size_t> widths;
    for (const Line& line : lines) {
        widths.resize(std::max(widths.size(), std::size(line)), 0);
        for (size_t c = 0; c < std::size(line); ++c) widths[c] = std::max(widths[c], DisplayWidth(line[c]));
    }
    for (const Line& line : lines) {
        std::string text;
        for (size_t c = 0; c < std::size(line); ++c) {
            text += line[c];
            if (c + 1 < std::size(line)) text += std::string(widths[c] - DisplayWidth(line[c]) + 2, ' ');
        }
        while (!text.empty() && text.back() == ' ') text.pop_back();
        out << text << '\n';
    }
}

}  // namespace lumetra::cli
