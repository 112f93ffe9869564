// The multi-trace page of a file-list job: with one trace per page the report page of one file,
// otherwise a sheet of 2, 4, 6 or 8 files read from disk into blocks of the A4 page.
#pragma once

#include "print/pageitems.h"
#include "print/printjob.h"
#include "print/printrequest.h"
#include "text/language.h"

namespace lumetra {

// The description of page `page` of the sheet whose first file is firstFile (1-based; 0 or below
// takes the request's fileIndex): what DrawMultiTracePage paints. Reads the sheet's files with
// the job's reader; the request supplies printToDevice, fileCount, fileIndex and pagesPerFile.
PageDescription LayoutMultiTracePage(PrintJob& job, const PrintRequest& request, int firstFile, int page,
                                     UiLanguage language);

}  // namespace lumetra
