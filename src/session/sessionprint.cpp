// The print verbs of the session: the request of the Print and Preview commands and the batch print.
#include "print/buildrequest.h"
#include "print/printjob.h"
#include "session/session.h"
#include "text/analysistexts.h"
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
    // A trace without events is analysed by the session's engine before it prints.
    if (traces_->traceCount > 0 && traces_->Current().eventCount == 0) {
        const AnalysisOutcome run = RunAnalysisWith(engine_, *traces_, *analyse_, AnalysisPurpose::kPrint);
        if (run.ran) tableEngine_[traces_->currentSlot] = engine_;
        if (run.LaunchReceiveFailed()) outcome.messages.push_back(MessageOf(&texts::kLaunchReceiveFailed));
    }
    const std::string message =
        BuildPrintCommandRequest(*traces_, *analyse_, ab, view_.activeMarker, text_.language, *printJob_, request);
    if (!message.empty()) outcome.messages.push_back(message);
    if (request.fileListMode == 0) {
        request.tableEngine = tableEngine_[traces_->currentSlot];
        if (auto judgement = Judgement())
            request.judgement = std::make_shared<const LinkJudgement>(std::move(*judgement));
    }
    return outcome;
}

}  // namespace lumetra
