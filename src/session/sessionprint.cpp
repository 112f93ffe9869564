// The print verbs of the session: the request of the Print and Preview commands and the batch print.
#include <algorithm>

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
    if (criteria_) AnalyseOtherWavelengths();
    const std::string message =
        BuildPrintCommandRequest(*traces_, *analyse_, ab, view_.activeMarker, text_.language, *printJob_, request);
    if (!message.empty()) outcome.messages.push_back(message);
    if (request.fileListMode == 0) {
        request.tableEngine = tableEngine_[traces_->currentSlot];
        if (auto judgement = Judgement())
            request.judgement = std::make_shared<const LinkJudgement>(std::move(*judgement));
    } else if (criteria_) {
        // Each loaded trace's page (the job's files are the loaded slots in order) prints the
        // events the session holds, judged with the bends across the group.
        for (int slot = 0; slot < traces_->traceCount && slot < static_cast<int>(request.pagesPerFile.size()); ++slot) {
            const TraceRecord& record = traces_->slots[slot];
            auto judged = std::make_shared<JudgedTrace>();
            judged->events.assign(record.events.begin(),
                                  record.events.begin() + std::min<int>(record.eventCount, kEventsPerTrace));
            judged->judgement = JudgeSlot(*traces_, slot, *criteria_);
            judged->tableEngine = tableEngine_[slot];
            request.pagesPerFile[slot] = ReportPageCount(static_cast<int>(judged->events.size()));
            request.judgedFiles.push_back(std::move(judged));
        }
    }
    return outcome;
}

}  // namespace lumetra
