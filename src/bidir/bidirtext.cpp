#include "bidir/bidirtext.h"

#include <nlohmann/json.hpp>

#include "bidir/bidirrows.h"
#include "text/format.h"

namespace lumetra {

namespace {

using Json = nlohmann::ordered_json;

Json ValueOrNull(const std::optional<double>& value) {
    return value ? Json(*value) : Json(nullptr);
}

void PutTwoWay(Json& item, const std::string& name, const std::string& unit, const TwoWayValue& value) {
    item[name + "AtoB" + unit] = ValueOrNull(value.aToB);
    item[name + "BtoA" + unit] = ValueOrNull(value.bToA);
    item[name + "Mean" + unit] = ValueOrNull(value.Mean());
}

const char* SeenName(BidirSeen seen) {
    switch (seen) {
    case BidirSeen::kAOnly:
        return "A";
    case BidirSeen::kBOnly:
        return "B";
    default:
        return "both";
    }
}

Json PairJson(const BidirResult& result) {
    Json pair;
    pair["wavelengthNm"] = result.wavelengthNm;
    pair["fileA"] = result.nameA;
    pair["fileB"] = result.nameB;
    pair["lengthAKm"] = result.lengthAKm;
    pair["lengthBKm"] = result.lengthBKm;
    pair["matchToleranceKm"] = result.toleranceKm;
    Json events = Json::array();
    for (size_t k = 0; k < result.events.size(); ++k) {
        const BidirEvent& event = result.events[k];
        Json item;
        item["number"] = k;
        item["type"] = event.typeText ? std::string(event.typeText->en) : "";
        item["seen"] = SeenName(event.seen);
        item["positionKm"] = event.positionKm;
        PutTwoWay(item, "loss", "Db", event.lossDb);
        PutTwoWay(item, "reflectance", "Db", event.reflectanceDb);
        events.push_back(item);
    }
    pair["events"] = events;
    Json sections = Json::array();
    for (const BidirSection& section : result.sections) {
        Json item;
        item["lengthKm"] = section.lengthKm;
        PutTwoWay(item, "attenuation", "DbPerKm", section.attenuationDbPerKm);
        sections.push_back(item);
    }
    pair["sections"] = sections;
    Json link;
    PutTwoWay(link, "linkLoss", "Db", result.linkLossDb);
    pair["link"] = link;
    return pair;
}

}  // namespace

std::string BidirResultsJson(std::span<const BidirResult> results) {
    Json root;
    root["pairs"] = Json::array();
    for (const BidirResult& result : results) root["pairs"].push_back(PairJson(result));
    return root.dump(1, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::string BidirResultsCsv(std::span<const BidirResult> results, UiLanguage language) {
    const auto line = [](const std::string& first, const BidirCells& cells) {
        std::string text = CsvField(first);
        for (const std::string& cell : cells) text += "," + CsvField(cell);
        return text + "\n";
    };
    std::string csv = line("nm", BidirTableHeaders(language));
    for (const BidirResult& result : results) {
        for (const BidirTableRow& row : BidirTableRows(result, language))
            csv += line(std::to_string(result.wavelengthNm), row.cells);
    }
    return csv;
}

}  // namespace lumetra
