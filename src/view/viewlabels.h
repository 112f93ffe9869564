// The texts the trace view writes: the two scale labels and the A-B information bar.
#pragma once

#include <string>

#include "model/traceset.h"
#include "text/textsettings.h"
#include "view/abresult.h"
#include "view/traceview.h"

namespace lumetra {

// Distance per horizontal division (16 divisions over the plot width), e.g. "1.05km/" or "523m/".
std::string HorizontalScaleLabel(double metresPerDivision, LengthUnit unit);
std::string HorizontalScaleLabel(const TraceSet& set, const TraceView& view);
// Decibels per vertical division (10 divisions), e.g. "5.0dB/".
std::string VerticalScaleLabel(int verticalLevel);

// The information bar: three labels (empty with language code 2, where they are not drawn), the
// three values below them, the active marker's position and the current trace's number.
struct AbBarTexts {
    std::string lossLabel;
    std::string modeLabel;
    std::string distanceLabel;
    std::string lossValue;
    std::string modeValue;
    std::string distanceValue;
    std::string markerPosition;
    std::string slotNumber;
};
AbBarTexts AbBarTextsOf(const TraceSet& set, const TraceView& view, const AbResult& result, const TextSettings& text);

}  // namespace lumetra
