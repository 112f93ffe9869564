// A judgement as JSON: the criteria, the verdict with its reasons, each judged event and section
// with its checks, and the link loss against its budget.
#pragma once

#include <nlohmann/json.hpp>

#include "criteria/judgement.h"
#include "text/language.h"

namespace lumetra {

// "connectorLoss", "spliceLoss", "returnLoss", "attenuation", "linkLoss", "bend".
const char* LimitKindName(LimitKind kind);

nlohmann::ordered_json JudgementToJson(const LinkJudgement& judgement, UiLanguage language);

}  // namespace lumetra
