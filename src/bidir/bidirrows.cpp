#include "bidir/bidirrows.h"

#include "text/bidirtexts.h"
#include "text/eventtabletexts.h"
#include "text/format.h"

namespace lumetra {

namespace {

std::string Text(const TriText& text, UiLanguage language) {
    return std::string(SelectText(text, language).value_or(""));
}

std::string Value(const std::optional<double>& value) {
    return value ? FormatText("%.3f", *value) : "------";
}

void PutTwoWay(const TwoWayValue& value, BidirCells& cells, int first) {
    cells[first] = Value(value.aToB);
    cells[first + 1] = Value(value.bToA);
    cells[first + 2] = Value(value.Mean());
}

const TriText& SeenText(BidirSeen seen) {
    switch (seen) {
    case BidirSeen::kAOnly:
        return texts::kBidirSeenAOnly;
    case BidirSeen::kBOnly:
        return texts::kBidirSeenBOnly;
    default:
        return texts::kBidirSeenBoth;
    }
}

}  // namespace

BidirCells BidirTableHeaders(UiLanguage language) {
    return {Text(texts::kColumnNumber, language),      Text(texts::kColumnType, language),
            Text(texts::kBidirSeen, language),         Text(texts::kColumnDistance[0], language),
            Text(texts::kBidirLossAB, language),       Text(texts::kBidirLossBA, language),
            Text(texts::kBidirLossMean, language),     Text(texts::kBidirReflectanceA, language),
            Text(texts::kBidirReflectanceB, language), Text(texts::kBidirReflectanceMean, language)};
}

std::vector<BidirTableRow> BidirTableRows(const BidirResult& result, UiLanguage language) {
    std::vector<BidirTableRow> rows;
    for (size_t k = 0; k < result.events.size(); ++k) {
        const BidirEvent& event = result.events[k];
        BidirTableRow row;
        row.event = static_cast<int>(k);
        row.cells[0] = " " + std::to_string(k) + " ";
        row.cells[1] = event.typeText ? Text(*event.typeText, language) : "";
        row.cells[2] = Text(SeenText(event.seen), language);
        row.cells[3] = FormatText("%.4f", event.positionKm);
        PutTwoWay(event.lossDb, row.cells, 4);
        PutTwoWay(event.reflectanceDb, row.cells, 7);
        rows.push_back(std::move(row));
        if (k >= result.sections.size()) continue;

        const BidirSection& section = result.sections[k];
        BidirTableRow sectionRow;
        sectionRow.section = true;
        sectionRow.event = static_cast<int>(k);
        sectionRow.cells[1] = Text(texts::kSection, language);
        sectionRow.cells[2] = "dB/km";
        sectionRow.cells[3] = FormatText("%.4f", section.lengthKm);
        PutTwoWay(section.attenuationDbPerKm, sectionRow.cells, 4);
        rows.push_back(std::move(sectionRow));
    }
    return rows;
}

std::string BidirLinkLossLine(const BidirResult& result, UiLanguage language) {
    const TwoWayValue& link = result.linkLossDb;
    return FormatText(std::string(TextOrBuiltIn(texts::kBidirMeanLinkLoss, language)).c_str(), link.Mean().value_or(0),
                      link.aToB.value_or(0), link.bToA.value_or(0));
}

}  // namespace lumetra
