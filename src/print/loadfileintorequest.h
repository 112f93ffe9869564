// Reading a trace file straight into a print request, for the sheets of a file-list job: the
// trace set of the main window is not touched.
#pragma once

#include <string>

#include "files/fileflow.h"
#include "print/printjob.h"
#include "print/printrequest.h"

namespace lumetra {

// The files printing reads: names ending in "sor" or "SOR".
bool HasPrintableExtension(const std::string& path);

// Reads the SR-4731 file or legacy container at path (whose folder part is folder) into request:
// its first trace, test settings, fiber texts, events and markers, the A-B results of those
// markers, and the time of reading as the report time. Texts the file does not carry (task,
// user, device) and missing thresholds come from context. False, without a message, when the
// name does not end in "sor" or "SOR" or the file cannot be read; the request may then be partly
// filled.
bool LoadFileIntoRequest(const std::string& path, const std::string& folder, PrintRequest& request,
                         const PrintContext& context, FileWorkspace& work);

// For a request read from a file whose events were replaced afterwards: the markers on the front
// panel and the last event, as a file read with events has them, and the A-B results between them.
void PlaceMarkersOnEvents(PrintRequest& request);

}  // namespace lumetra
