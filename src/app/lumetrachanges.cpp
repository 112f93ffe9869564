// Unsaved changes in the main window: the caption's mark, the undo and redo commands' state and
// the question before edited traces are closed or replaced.
#include <QCloseEvent>

#include "app/commandbar.h"
#include "app/lumetradlg.h"
#include "text/historytexts.h"

namespace lumetra {

void CLumetraDlg::ShowChangeState() {
    const bool unsaved = session_.HasUnsavedChanges();
    setWindowTitle(unsaved ? QStringLiteral("*") + caption_ : caption_);
    commandBar_->SetEnabled({session_.TracesLoaded(), session_.CanUndo(), session_.CanRedo()});
}

SaveQuestion CLumetraDlg::SaveQuestionTexts() const {
    const auto text = [this](const TriText& tri) {
        return QString::fromUtf8(TextOrBuiltIn(tri, session_.Text().language));
    };
    return {text(texts::kSaveChangesCaption), text(texts::kSaveChangesQuestion), text(texts::kSaveButton),
            text(texts::kDiscardButton), text(texts::kCancelButton)};
}

bool CLumetraDlg::ConfirmReplacingChanges() {
    // Before the first load there is nothing a save could write (a text import alone).
    if (!session_.HasUnsavedChanges() || !session_.TracesLoaded()) return true;
    switch (prompts_->AskSaveChanges(this, SaveQuestionTexts())) {
    case SaveChoice::kSave:
        return SaveFileCommand();
    case SaveChoice::kDiscard:
        return true;
    case SaveChoice::kCancel:
        break;
    }
    return false;
}

void CLumetraDlg::closeEvent(QCloseEvent* event) {
    if (ConfirmReplacingChanges())
        event->accept();
    else
        event->ignore();
}

}  // namespace lumetra
