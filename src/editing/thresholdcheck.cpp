/*
 * Turns the thresholds dialog's values into texts and back. ThresholdFieldsOf shows each threshold
 * with two decimals, CheckThresholds reads three texts against kRanges, whose order matches the
 * fields, and SplitThresholdList breaks a comma list into those same three texts.
 */
#include "editing/thresholdcheck.h"

#include "text/numbertext.h"
#include "text/thresholdtexts.h"

namespace lumetra {

namespace {

struct ThresholdRange {
    double lowest;
    double highest;
    const TriText* refusal;
};

// Indexed like ThresholdFields: loss, return loss, end.
constexpr std::array<ThresholdRange, 3> kRanges{{
    {0.01, 30.0, &texts::kLossThresholdRange},
    {10.0, 60.0, &texts::kReturnLossThresholdRange},
    {1.0, 30.0, &texts::kEndThresholdRange},
}};

}  // namespace

ThresholdFields ThresholdFieldsOf(const AnalysisThresholds& thresholds) {
    return {FixedText(thresholds.lossDb, 2), FixedText(thresholds.returnLossDb, 2), FixedText(thresholds.endLossDb, 2)};
}

ThresholdCheck CheckThresholds(const ThresholdFields& typed) {
    ThresholdCheck check;
    for (const std::string& text : typed) {
        if (text.empty()) {
            check.refusal = &texts::kThresholdEmpty;
            return check;
        }
    }
    std::array<float, 3> values{};
    for (size_t k = 0; k < kRanges.size(); ++k) {
        const double value = LeadingNumber(typed[k]);
        // The negated test also refuses a NaN; the first field out of range gives its own message.
        if (!(value >= kRanges[k].lowest && value <= kRanges[k].highest)) {
            check.refusal = kRanges[k].refusal;
            return check;
        }
        // Kept as float only after its range check; values reach the result only when all three
        // pass.
        values[k] = static_cast<float>(value);
    }
    check.accepted = true;
    check.values = {values[0], values[1], values[2]};
    return check;
}

std::optional<ThresholdFields> SplitThresholdList(const std::string& text) {
    ThresholdFields fields;
    size_t begin = 0;
    for (size_t k = 0; k < fields.size(); ++k) {
        const size_t comma = text.find(',', begin);
        const bool last = k + 1 == fields.size();
        // The first two fields must end at a comma and the last must have none: "1,2" and
        // "1,2,3,4" both give nothing, while ",," gives three empty fields.
        if (last != (comma == std::string::npos)) return std::nullopt;
        fields[k] = text.substr(begin, last ? std::string::npos : comma - begin);
        // After the last field comma is npos, so begin wraps to 0, but the loop ends before
        // reading it.
        begin = comma + 1;
    }
    return fields;
}

}  // namespace lumetra
