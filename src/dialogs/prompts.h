// The file dialogs and message boxes of the main window, behind one interface so that a run
// without a screen (screenshots, tests) can answer them without a modal loop.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QDialog;
class QMessageBox;
class QPrinter;
class QWidget;

namespace lumetra {

struct FileFilter {
    QString filter;         // name filter of the dialog, e.g. "SOR File (*.sor)"
    QString defaultSuffix;  // appended to a typed name without one
};

// The filter of the dialogs that open one trace file.
FileFilter SorOpenFilter();
// The answer to the question before edited traces are closed or replaced.
enum class SaveChoice { kSave, kDiscard, kCancel };

// The texts of that question in the window's language.
struct SaveQuestion {
    QString caption;
    QString question;
    QString save;
    QString discard;
    QString cancel;
};

// The question as a message box with Save, Discard and Cancel buttons (Cancel also answers Esc and
// the close box), not yet run.
std::unique_ptr<QMessageBox> CreateSaveQuestionBox(QWidget* parent, const SaveQuestion& texts);
// The answer of a box made by CreateSaveQuestionBox after it ran.
SaveChoice AnswerOf(const QMessageBox& box);

class WindowPrompts {
public:
    virtual ~WindowPrompts() = default;
    // The chosen path, or an empty string when the user cancels.
    virtual QString ChooseOpenFile(QWidget* parent, const FileFilter& filter) = 0;
    virtual QStringList ChooseOpenFiles(QWidget* parent, const FileFilter& filter) = 0;
    virtual QString ChooseSaveFile(QWidget* parent, const FileFilter& filter) = 0;
    // A message box with an OK button.
    virtual void ShowMessage(QWidget* parent, const QString& text) = 0;
    // An error box with the caption, the error icon and an OK button.
    virtual void ShowError(QWidget* parent, const QString& caption, const QString& text) = 0;
    // The system print dialog on printer (all pages; no page range or selection): true when the
    // user chose to print. Runs without a user cancel it.
    virtual bool ChoosePrinter(QWidget*, QPrinter&) { return false; }
    // Runs a modal window (preview, batch print) to its end; its result code.
    virtual int RunModal(QDialog& dialog);
    // Asks whether to save edited traces: the question box, run by RunModal.
    virtual SaveChoice AskSaveChanges(QWidget* parent, const SaveQuestion& texts);
};

// The platform's file dialogs and message boxes.
class DialogPrompts : public WindowPrompts {
public:
    QString ChooseOpenFile(QWidget* parent, const FileFilter& filter) override;
    QStringList ChooseOpenFiles(QWidget* parent, const FileFilter& filter) override;
    QString ChooseSaveFile(QWidget* parent, const FileFilter& filter) override;
    void ShowMessage(QWidget* parent, const QString& text) override;
    void ShowError(QWidget* parent, const QString& caption, const QString& text) override;
    bool ChoosePrinter(QWidget* parent, QPrinter& printer) override;
};

// For runs without a user: every dialog is cancelled and messages go to standard error.
class ConsolePrompts : public WindowPrompts {
public:
    QString ChooseOpenFile(QWidget*, const FileFilter&) override { return {}; }
    QStringList ChooseOpenFiles(QWidget*, const FileFilter&) override { return {}; }
    QString ChooseSaveFile(QWidget*, const FileFilter&) override { return {}; }
    SaveChoice AskSaveChanges(QWidget*, const SaveQuestion&) override { return SaveChoice::kCancel; }
    void ShowMessage(QWidget* parent, const QString& text) override;
    void ShowError(QWidget* parent, const QString& caption, const QString& text) override;
};

}  // namespace lumetra
