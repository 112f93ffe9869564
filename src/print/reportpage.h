// The single-trace report page: page 1 with the header, the plot, the A-B and marker results, the
// link summary and the first 9 events; every further page 43 more events.
#pragma once

#include "print/pageitems.h"
#include "print/printrequest.h"
#include "text/language.h"

namespace lumetra {

// Page geometry in millimetres, shared with the sheets.
inline constexpr double kLeftMm = 10;
inline constexpr double kRightMm = 200;
inline constexpr double kWidthMm = kRightMm - kLeftMm;
inline constexpr double kRowMm = 6;
inline constexpr double kFirstPageTopMm = 22;
inline constexpr double kFurtherPageTopMm = 19;
inline constexpr double kTitleTopMm = 8;
inline constexpr double kTitleBottomMm = 18;

// The description of page `page` (1-based) of the request's report: what DrawReportPage paints.
PageDescription LayoutReportPage(const PrintRequest& request, int page, UiLanguage language);

// The page frame and the title line every page kind begins with.
void AddFrame(PageDescription& page);
void AddTitle(PageDescription& page, UiLanguage language);

}  // namespace lumetra
