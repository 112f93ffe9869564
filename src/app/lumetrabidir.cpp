// The bidirectional side of the main window: the "Bidirectional…" command, its window and the
// saving of the averaged tables.
#include <QFile>

#include "app/lumetradlg.h"
#include "dialogs/bidirectional.h"

namespace lumetra {

namespace {

const FileFilter kResultFilter{QStringLiteral("Result (*.json *.csv)"), QStringLiteral("json")};

}  // namespace

void CLumetraDlg::BidirectionalCommand() {
    const QString path = prompts_->ChooseOpenFile(this, SorOpenFilter());
    if (path.isEmpty()) return;
    if (const auto dialog = CreateBidirectionalDialog(QFile::encodeName(path).toStdString()))
        prompts_->RunModal(*dialog);
}

std::unique_ptr<CBidirectionalDlg> CLumetraDlg::CreateBidirectionalDialog(const std::string& pathB) {
    Apply(session_.AnalyseBidirectional(pathB));
    const BidirResult* result = session_.Bidirectional();
    if (!result) return nullptr;
    const std::optional<LinkJudgement> judgement = session_.BidirectionalJudgement();
    return std::make_unique<CBidirectionalDlg>(
        *result, judgement ? &*judgement : nullptr, session_.Text().language, session_.ReversedTraceShown(),
        [this](bool shown) { Apply(session_.ShowReversedTrace(shown)); }, [this] { SaveBidirectionalCommand(); }, this);
}

void CLumetraDlg::SaveBidirectionalCommand() {
    const QString path = prompts_->ChooseSaveFile(this, kResultFilter);
    if (path.isEmpty()) return;
    Apply(session_.SaveBidirectional(QFile::encodeName(path).toStdString()));
}

}  // namespace lumetra
