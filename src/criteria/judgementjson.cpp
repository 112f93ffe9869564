#include "criteria/judgementjson.h"

#include "criteria/judgementtexts.h"

namespace lumetra {

namespace {

using Json = nlohmann::ordered_json;

Json CheckToJson(const LimitCheck& check) {
    return {{"check", LimitKindName(check.kind)},
            {"measured", check.measured},
            {"limit", check.limit},
            {"pass", check.pass}};
}

Json ItemToJson(const ItemJudgement& item, size_t index) {
    Json checks = Json::array();
    for (const LimitCheck& check : item.checks) checks.push_back(CheckToJson(check));
    return {{"index", index}, {"pass", item.Pass()}, {"bend", item.bend}, {"checks", std::move(checks)}};
}

Json ItemsToJson(const std::vector<ItemJudgement>& items) {
    Json list = Json::array();
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].judged || items[i].bend) list.push_back(ItemToJson(items[i], i));
    }
    return list;
}

}  // namespace

const char* LimitKindName(LimitKind kind) {
    switch (kind) {
    case LimitKind::kConnectorLoss:
        return "connectorLoss";
    case LimitKind::kSpliceLoss:
        return "spliceLoss";
    case LimitKind::kReturnLoss:
        return "returnLoss";
    case LimitKind::kAttenuation:
        return "attenuation";
    case LimitKind::kLinkLoss:
        return "linkLoss";
    case LimitKind::kBend:
        break;
    }
    return "bend";
}

Json JudgementToJson(const LinkJudgement& judgement, UiLanguage language) {
    Json reasons = Json::array();
    for (const LinkFailure& failure : judgement.failures) reasons.push_back(FailureText(failure, language));
    Json link = {{"lengthKm", judgement.linkLengthKm},
                 {"lossDb", judgement.linkLossDb},
                 {"connectors", judgement.connectors},
                 {"splices", judgement.splices}};
    link["budget"] = judgement.linkLoss ? CheckToJson(*judgement.linkLoss) : Json();
    return {{"criteria", judgement.criteriaName},
            {"wavelengthNm", judgement.wavelengthNm},
            {"verdict", judgement.Pass() ? "pass" : "fail"},
            {"reasons", std::move(reasons)},
            {"link", std::move(link)},
            {"events", ItemsToJson(judgement.events)},
            {"sections", ItemsToJson(judgement.sections)}};
}

}  // namespace lumetra
