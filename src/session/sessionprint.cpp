// The print verbs of the session: the request of the Print and Preview commands and the batch print.
#include "print/buildrequest.h"
#include "print/printjob.h"
#include "session/session.h"
#include "view/abresult.h"

namespace lumetra {

void Session::TakePrintContext() {
    printJob_->context = PrintContextOf(*traces_);
}

SessionOutcome Session::StartBatchPrint() {
    TakePrintContext();
    return {};
}

SessionOutcome Session::BuildPrintRequest(PrintRequest& request) {
    TakePrintContext();
    // The A-B result of the markers as they stand; the view keeps the active marker.
    AbResult ab;
    MeasureAB(*traces_, ab);
    SessionOutcome outcome;
    const std::string message =
        BuildPrintCommandRequest(*traces_, *analyse_, ab, view_.activeMarker, text_.language, *printJob_, request);
    if (!message.empty()) outcome.messages.push_back(message);
    if (request.fileListMode == 0) {
        if (auto judgement = Judgement())
            request.judgement = std::make_shared<const LinkJudgement>(std::move(*judgement));
    }
    return outcome;
}

}  // namespace lumetra
