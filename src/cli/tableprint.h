// Tables on a terminal: columns aligned by the width their texts take.
#pragma once

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace lumetra::cli {

// Columns a UTF-8 text takes on a terminal: East Asian wide characters count twice.
size_t DisplayWidth(const std::string& text);

// Each line's cells padded to the widest cell of their column plus two spaces, trailing spaces cut.
template <size_t N>
void PrintAlignedTable(const std::vector<std::array<std::string, N>>& lines, std::ostream& out) {
    std::array<size_t, N> widths{};
    for (const auto& line : lines) {
        for (size_t c = 0; c < N; ++c) widths[c] = std::max(widths[c], DisplayWidth(line[c]));
    }
    for (const auto& line : lines) {
        std::string text;
        for (size_t c = 0; c < N; ++c) {
            text += line[c];
            if (c + 1 < N) text += std::string(widths[c] - DisplayWidth(line[c]) + 2, ' ');
        }
        while (!text.empty() && text.back() == ' ') text.pop_back();
        out << text << '\n';
    }
}

}  // namespace lumetra::cli
