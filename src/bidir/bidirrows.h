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
};

BidirCells BidirTableHeaders(UiLanguage language);
// 2n - 1 rows for n events.
std::vector<BidirTableRow> BidirTableRows(const BidirResult& result, UiLanguage language);
// The mean link loss line under the table.
std::string BidirLinkLossLine(const BidirResult& result, UiLanguage language);

}  // namespace lumetra
