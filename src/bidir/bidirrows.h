// The averaged table as texts, for the window, the report and lumetra-cli: event rows interleaved
// with section rows (their attenuation in dB/km in the loss columns), distances in km.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "bidir/bidirresult.h"
#include "text/language.h"

namespace lumetra {

inline constexpr int kBidirColumns = 10;
using BidirCells = std::array<std::string, kBidirColumns>;

struct BidirTableRow {
    bool section = false;  // the fiber between events `event` and `event` + 1
    int event = 0;
    BidirCells cells;
    // Filled when the table is judged against criteria (MarkJudgedBidirRows): the cells whose
    // values failed their limit, the row's result and the limits it was held against.
    std::array<bool, kBidirColumns> failing{};
    std::string result;
    std::string limits;
};

// The columns of the means: the mean loss (the mean attenuation on a section row) and the mean
// reflectance.
inline constexpr int kBidirMeanLossColumn = 6;
inline constexpr int kBidirMeanReflectanceColumn = 9;

BidirCells BidirTableHeaders(UiLanguage language);
// 2n - 1 rows for n events.
std::vector<BidirTableRow> BidirTableRows(const BidirResult& result, UiLanguage language);
// The mean link loss line under the table.
std::string BidirLinkLossLine(const BidirResult& result, UiLanguage language);

}  // namespace lumetra
