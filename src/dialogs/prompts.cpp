/*
 * Qt versions of the window's prompts. DialogPrompts runs each file dialog, message box and print
 * dialog modally and returns the user's answer. The WindowPrompts base builds the save question,
 * runs it through its virtual RunModal and then reads the answer from the button clicked in the
 * box, so a subclass that replaces RunModal changes how the question is run. ConsolePrompts prints
 * messages to standard error instead of showing them.
 */
#include "dialogs/prompts.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QWidget>
#include <cstdio>

namespace lumetra {

// Three spellings of the extension are listed so that each one is matched by the filter; the
// suffix is added to a typed name that has none.
FileFilter SorOpenFilter() {
    return {QStringLiteral("SOR File (*.sor *.SOR *.Sor)"), QStringLiteral("sor")};
}

namespace {

// Runs one modal file dialog and returns the selected paths. A cancelled dialog gives an empty
// list, which the single-file callers turn into an empty string.
QStringList RunFileDialog(QWidget* parent, const FileFilter& filter, QFileDialog::AcceptMode mode,
                          QFileDialog::FileMode fileMode) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(fileMode);
    dialog.setNameFilter(filter.filter);
    dialog.setDefaultSuffix(filter.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles();
}

}  // namespace

QString DialogPrompts::ChooseOpenFile(QWidget* parent, const FileFilter& filter) {
    const QStringList files = RunFileDialog(parent, filter, QFileDialog::AcceptOpen, QFileDialog::ExistingFile);
    return files.isEmpty() ? QString() : files.front();
}

QStringList DialogPrompts::ChooseOpenFiles(QWidget* parent, const FileFilter& filter) {
    return RunFileDialog(parent, filter, QFileDialog::AcceptOpen, QFileDialog::ExistingFiles);
}

QString DialogPrompts::ChooseSaveFile(QWidget* parent, const FileFilter& filter) {
    const QStringList files = RunFileDialog(parent, filter, QFileDialog::AcceptSave, QFileDialog::AnyFile);
    return files.isEmpty() ? QString() : files.front();
}

void DialogPrompts::ShowMessage(QWidget* parent, const QString& text) {
    // The box takes the title of the parent's top-level window; with no parent it has an empty
    // title.
    const QString title = parent != nullptr ? parent->window()->windowTitle() : QString();
    QMessageBox::information(parent, title, text, QMessageBox::Ok);
}

void DialogPrompts::ShowError(QWidget* parent, const QString& caption, const QString& text) {
    QMessageBox::critical(parent, caption, text, QMessageBox::Ok);
}

bool DialogPrompts::ChoosePrinter(QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    // Only the whole document can be printed: the page range, selection and current page options
    // are switched off.
    dialog.setPrintRange(QAbstractPrintDialog::AllPages);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    return dialog.exec() == QDialog::Accepted;
}

int WindowPrompts::RunModal(QDialog& dialog) {
    return dialog.exec();
}

std::unique_ptr<QMessageBox> CreateSaveQuestionBox(QWidget* parent, const SaveQuestion& texts) {
    // NoButton leaves only the three buttons added below.
    auto box = std::make_unique<QMessageBox>(QMessageBox::Question, texts.caption, texts.question,
                                             QMessageBox::NoButton, parent);
    box->setObjectName(QStringLiteral("saveQuestion"));
    // Each button gets an object name because AnswerOf tells the answer by that name, not by its
    // translated text.
    QPushButton* save = box->addButton(texts.save, QMessageBox::AcceptRole);
    save->setObjectName(QStringLiteral("save"));
    box->addButton(texts.discard, QMessageBox::DestructiveRole)->setObjectName(QStringLiteral("discard"));
    QPushButton* cancel = box->addButton(texts.cancel, QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    // Enter answers Save; Esc and the close box answer Cancel.
    box->setDefaultButton(save);
    box->setEscapeButton(cancel);
    return box;
}

SaveChoice AnswerOf(const QMessageBox& box) {
    const QAbstractButton* clicked = box.clickedButton();
    // No clicked button counts as Cancel, as does any button not named save or discard.
    if (clicked == nullptr) return SaveChoice::kCancel;
    if (clicked->objectName() == QStringLiteral("save")) return SaveChoice::kSave;
    if (clicked->objectName() == QStringLiteral("discard")) return SaveChoice::kDiscard;
    return SaveChoice::kCancel;
}

SaveChoice WindowPrompts::AskSaveChanges(QWidget* parent, const SaveQuestion& texts) {
    const auto box = CreateSaveQuestionBox(parent, texts);
    RunModal(*box);
    return AnswerOf(*box);
}

void ConsolePrompts::ShowMessage(QWidget*, const QString& text) {
    // The parent is ignored, and the text is converted to the local 8-bit encoding for the
    // terminal.
    std::fprintf(stderr, "lumetra: %s\n", text.toLocal8Bit().constData());
}

void ConsolePrompts::ShowError(QWidget*, const QString& caption, const QString& text) {
    std::fprintf(stderr, "lumetra: %s: %s\n", caption.toLocal8Bit().constData(), text.toLocal8Bit().constData());
}

}  // namespace lumetra
