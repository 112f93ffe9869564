// The values of the thresholds dialog: the texts its three fields show and the check of the typed
// texts, which gives the thresholds back or the message to show.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "model/traceset.h"

namespace lumetra {

struct TriText;

// Loss, return loss and end threshold, as shown ("%.2f") or typed.
using ThresholdFields = std::array<std::string, 3>;

ThresholdFields ThresholdFieldsOf(const AnalysisThresholds& thresholds);

struct ThresholdCheck {
    bool accepted = false;
    AnalysisThresholds values;         // all three, when accepted
    const TriText* refusal = nullptr;  // the message when refused
};

// An empty field is refused first; then each field is read by its leading number (trailing text
// ignored, 0 without a number) and checked in order: loss 0.01..30, return loss 10..60, end
// 1..30 dB, bounds included. Nothing is given back unless all three are valid.
ThresholdCheck CheckThresholds(const ThresholdFields& typed);

// "LOSS,RETURN,END" split into the three fields; empty when the text does not hold three.
std::optional<ThresholdFields> SplitThresholdList(const std::string& text);

}  // namespace lumetra
