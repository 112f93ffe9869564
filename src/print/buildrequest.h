// Building print requests: the snapshot of the main window's current trace and the request over
// the job's file list.
#pragma once

#include <string>

#include "analysis/canalyse.h"
#include "model/traceset.h"
#include "print/printjob.h"
#include "print/printrequest.h"
#include "text/language.h"
#include "view/abresult.h"

namespace lumetra {

// Fills a zeroed request from the set's current trace, the markers, the A-B result `ab` of those
// markers and the active marker. A current slot without events is analysed first (the print
// purpose of the analysis driver), which writes its event rows into the set. Returns the message
// to show when the launch/receive insertion failed (in `language`), otherwise an empty text.
std::string BuildSnapshotRequest(TraceSet& set, CAnalyse& analyse, const AbResult& ab, int activeMarker,
                                 UiLanguage language, PrintRequest& request);

// Replaces the job's file list by one entry per loaded slot and sets one trace per page: how the
// print commands print several loaded traces, each read again from its file.
void FillFileListFromSet(const TraceSet& set, PrintJob& job);

// Fills a zeroed request from the job's file list. With one trace per page every file is read to
// learn its page count (an unreadable file has one page).
void BuildFileListRequest(PrintJob& job, PrintRequest& request);

// The request of the print command: a snapshot when one trace is loaded, otherwise the loaded
// files one per page, read with the job's context. printToDevice and reportTime are set for
// printing. Returns the message of BuildSnapshotRequest.
std::string BuildPrintCommandRequest(TraceSet& set, CAnalyse& analyse, const AbResult& ab, int activeMarker,
                                     UiLanguage language, PrintJob& job, PrintRequest& request);

}  // namespace lumetra
