// The averaged tables of one or more pairs as result files: JSON (values, none as null) and CSV (the
// table's cells in the language, a wavelength column first). The trace files stay per direction.
#pragma once

#include <span>
#include <string>

#include "bidir/bidirresult.h"
#include "text/language.h"

namespace lumetra {

std::string BidirResultsJson(std::span<const BidirResult> results);
std::string BidirResultsCsv(std::span<const BidirResult> results, UiLanguage language);

}  // namespace lumetra
