// The file dialogs and message boxes of the main window, behind one interface so that a run
// without a screen (screenshots, tests) can answer them without a modal loop.
#pragma once

#include <QString>
#include <QStringList>

class QDialog;
class QPrinter;
class QWidget;

namespace lumetra {

struct FileFilter {
    QString filter;         // name filter of the dialog, e.g. "SOR File (*.sor)"
    QString defaultSuffix;  // appended to a typed name without one
};

// The filter of the dialogs that open one trace file.
FileFilter SorOpenFilter();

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
    void ShowMessage(QWidget* parent, const QString& text) override;
    void ShowError(QWidget* parent, const QString& caption, const QString& text) override;
};

}  // namespace lumetra
