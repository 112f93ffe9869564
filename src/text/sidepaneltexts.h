// The value texts of the main window's side panel: test condition, fiber information and file.
#pragma once

#include <cstdint>
#include <string>

#include "model/traceset.h"
#include "text/textsettings.h"

namespace lumetra {

struct SidePanelTexts {
    std::string wavelength;
    std::string testMode;
    std::string range;
    std::string averagingTime;
    std::string pulse;
    std::string groupIndex;
    std::string helixFactor;
    std::string lengthUnit;
    std::string resolutionMode;
    std::string cableId;
    std::string fiberId;
    std::string fiberType;
    std::string operatorName;
    std::string fileName;
    std::string fileDate;
    std::string verdict;  // the judgement's verdict line; empty without criteria
    bool verdictPasses = true;
};

// The range as shown for a range index and unit, from the 32-bit table values: "500 m", "1.0 km",
// "1639 ft", "2.485 mi" and so on. An index above 9 shows the nominal range of index 6.
std::string RangeText(uint16_t rangeIndex, LengthUnit unit);

// The fiber type's name (651, 652, 653, 655), empty for any other value.
std::string FiberTypeText(uint16_t fiberType, UiLanguage language);

// Seconds since 1970 in local time as "%4d.%02d.%02d  %02d:%02d:%02d".
std::string FileDateText(int64_t acquiredAt);

// Every value of the side panel for the current slot in the language. A wavelength index above 11
// shows as 6 (1550 nm); the owner of the set replaces such indices when it shows the panel
// (ReplaceUnshownIndices).
SidePanelTexts FormatSidePanel(const TraceSet& set, const TextSettings& text);

}  // namespace lumetra
