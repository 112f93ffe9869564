// The averaged tables of one or more pairs as result files: JSON (values, none as null) and CSV (the
// table's cells in the language, a wavelength column first). The trace files stay per direction.
// judgements, when not empty, hold one judgement per pair in the same order: the JSON gives each
// pair its "judgement" object, the CSV adds the result and limit columns and a verdict row per pair.
#pragma once

#include <span>
#include <string>

#include "bidir/bidirresult.h"
#include "criteria/judgement.h"
#include "text/language.h"

namespace lumetra {

std::string BidirResultsJson(std::span<const BidirResult> results, std::span<const LinkJudgement> judgements,
                             UiLanguage language);
std::string BidirResultsCsv(std::span<const BidirResult> results, std::span<const LinkJudgement> judgements,
                            UiLanguage language);

}  // namespace lumetra
