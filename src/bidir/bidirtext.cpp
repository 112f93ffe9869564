#include "bidir/bidirtext.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "bidir/bidirjudgement.h"
#include "bidir/bidirrows.h"
#include "criteria/judgementjson.h"
#include "criteria/judgementtexts.h"
#include "text/criteriatexts.h"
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

std::string BidirResultsJson(std::span<const BidirResult> results, std::span<const LinkJudgement> judgements,
                             UiLanguage language) {
    Json root;
    root["pairs"] = Json::array();
    for (size_t i = 0; i < results.size(); ++i) {
        Json pair = PairJson(results[i]);
        if (i < judgements.size()) pair["judgement"] = JudgementToJson(judgements[i], language);
        root["pairs"].push_back(std::move(pair));
    }
    return root.dump(1, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::string BidirResultsCsv(std::span<const BidirResult> results, std::span<const LinkJudgement> judgements,
                            UiLanguage language) {
    const bool judged = !judgements.empty();
    const auto line = [](const std::string& first, std::span<const std::string> cells) {
        std::string text = CsvField(first);
        for (const std::string& cell : cells) text += "," + CsvField(cell);
        return text + "\n";
    };
    std::vector<std::string> header(kBidirColumns);
    std::ranges::copy(BidirTableHeaders(language), header.begin());
    if (judged) {
        header.emplace_back(TextOrEmpty(texts::kResultColumn, language));
        header.emplace_back(TextOrEmpty(texts::kLimitColumn, language));
    }
    std::string csv = line("nm", header);
    for (size_t i = 0; i < results.size(); ++i) {
        const std::string nm = std::to_string(results[i].wavelengthNm);
        std::vector<BidirTableRow> rows = BidirTableRows(results[i], language);
        if (i < judgements.size()) MarkJudgedBidirRows(rows, judgements[i], language);
        for (const BidirTableRow& row : rows) {
            std::vector<std::string> cells(row.cells.begin(), row.cells.end());
            if (judged) {
                cells.push_back(row.result);
                cells.push_back(row.limits);
            }
            csv += line(nm, cells);
        }
        if (i < judgements.size())
            csv += line(nm, std::vector<std::string>{std::string(TextOrEmpty(texts::kVerdictRow, language)),
                                                     VerdictLine(judgements[i], language)});
    }
    return csv;
}

}  // namespace lumetra
