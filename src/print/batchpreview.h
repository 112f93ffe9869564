// The batch print dialog's file side: the SR-4731 files of a folder with their measurement dates,
// and the small preview of one listed file (its curves and acquisition values), read on its own
// without the main window's trace set.
#pragma once

#include <string>
#include <string_view>

#include "files/fileflow.h"
#include "model/fileinformation.h"
#include "model/traceset.h"

namespace lumetra {

// "*.sor" in any letter case.
bool HasSorExtension(std::string_view name);

// The SR-4731 files of folder: name, folder, creation time and the FxdParams date/time stamp in
// local time ("%4d.%02d.%02d  %02d:%02d:%02d"; empty for a file that cannot be read).
CFileInformationArray ListSorFiles(const std::string& folder, CSorFileRW& image);

// Reads the file at path alone (no wavelength group) into preview: an SR-4731 file fills trace 0
// and the test condition, a legacy container every trace it holds. The name must end in "sor" or
// "SOR". False when the file cannot be used; preview is then unspecified and must not be shown.
bool LoadBatchPreview(const std::string& path, TraceSet& preview, FileWorkspace& work);

// The values beside the preview curves.
struct BatchPreviewValues {
    std::string wavelength;  // "1550 nm"; several traces "13/15/16 nm"
    std::string range;       // in the file's length unit
    std::string pulse;       // "%d ns"
    std::string averaging;   // averaging-test time, or automatic-test time in test mode 0
    std::string groupIndex;  // "%.5f"
};
BatchPreviewValues PreviewValuesOf(const TraceSet& preview);

// The range text of the preview: km index 0 "%d m", 1..3 "%.1f km", 4..9 "%.0f km"; mi index 3
// "%.3f mi", 0..2, 4, 5 "%.2f mi", 6..8 "%.1f mi", 9 "%.0f mi"; kft 0..2 "%.2f kft", 3..9 "%.0f kft".
std::string PreviewRangeText(int rangeIndex, LengthUnit unit);

}  // namespace lumetra
