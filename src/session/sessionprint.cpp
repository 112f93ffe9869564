// The print request of the session's Print and Preview commands.
#include "print/buildrequest.h"
#include "print/printjob.h"
#include "session/session.h"
#include "view/abresult.h"

namespace lumetra {

std::string Session::BuildPrintRequest(PrintJob& job, PrintRequest& request) {
    job.context = PrintContextOf(*traces_);
    // The A-B result of the markers as they stand; the view keeps the active marker.
    AbResult ab;
    MeasureAB(*traces_, ab);
    return BuildPrintCommandRequest(*traces_, *analyse_, ab, view_.activeMarker, text_.language, job, request);
}

}  // namespace lumetra
