// Printing a request on the printer the user chooses in the system print dialog: the main
// window's Print command, the preview's print button and the batch print dialog.
#pragma once

#include "paint/runprintjob.h"
#include "print/printrequest.h"

class QWidget;

namespace lumetra {

class WindowPrompts;

// Shows the print dialog (all pages; no page range or selection) for an A4 portrait printer whose
// page starts at the paper's corner, then prints every page of request with renderer. A failure
// of the job is shown as a message. False when the dialog was cancelled.
bool PrintOnChosenPrinter(QWidget* parent, WindowPrompts& prompts, const PageRenderer& renderer,
                          const PrintRequest& request);

}  // namespace lumetra
