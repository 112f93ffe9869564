// Shared pieces of the GUI tests: a QApplication for the whole run (a gtest environment) and
// prompts that answer the main window's dialogs without a modal loop.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/prompts.h"
#include "pdftext.h"

namespace lumetra::test {

// What the fake prompts answer and what they were shown; the test keeps it, the window owns the
// prompts.
struct PromptScript {
    std::deque<QString> openFiles;  // answers of the single-file open dialogs, in order
    QStringList multipleFiles;      // the answer of the multi-selection dialog
    QString saveFile;               // the answer of the save dialog
    std::vector<std::string> messages;
    std::vector<std::pair<std::string, std::string>> errors;  // error boxes: caption, text
    std::string printPdf;                                     // the print dialog prints to this PDF; empty cancels
    std::function<int(QDialog&)> runModal;                    // answers a modal window; none rejects it unseen
    std::vector<QString> modalTitles;                         // the modal windows opened, by title
};

class ScriptedPrompts : public WindowPrompts {
public:
    explicit ScriptedPrompts(std::shared_ptr<PromptScript> script) : script_(std::move(script)) {}
    QString ChooseOpenFile(QWidget*, const FileFilter&) override;
    QStringList ChooseOpenFiles(QWidget*, const FileFilter&) override { return script_->multipleFiles; }
    QString ChooseSaveFile(QWidget*, const FileFilter&) override { return script_->saveFile; }
    void ShowMessage(QWidget*, const QString& text) override { script_->messages.push_back(text.toStdString()); }
    void ShowError(QWidget*, const QString& caption, const QString& text) override {
        script_->errors.emplace_back(caption.toStdString(), text.toStdString());
    }
    bool ChoosePrinter(QWidget*, QPrinter& printer) override;
    int RunModal(QDialog& dialog) override;

private:
    std::shared_ptr<PromptScript> script_;
};

bool HasPdfToText();

// Writes text to a file and returns its path.
std::string WriteText(const std::string& path, const std::string& text);

// Writes a group of count traces (1310, 1550, 1625 nm, in this order) with events, saved by the
// program's own writer as stem-<nm>.sor (stem.sor for one trace); returns the paths.
std::vector<std::string> WriteTraceGroup(const std::string& stem, int count);

}  // namespace lumetra::test
