/*
 * Implements the GUI test helpers. A gtest global environment creates one QApplication before any
 * test and destroys it after the last one. ScriptedPrompts answers the window's dialogs from a
 * PromptScript shared with the test and records each message, error and modal title it was shown.
 * The remaining helpers write a text file and save a group of filled traces through the program's
 * own writer.
 */
#include "gui_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPrinter>
#include <cstdio>
#include <fstream>

#include "files/fileflow.h"
#include "paint/fonts.h"
#include "sorfixture.h"

namespace lumetra::test {

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // Static storage, because QApplication keeps referring to argc and argv for as long as it
        // lives.
        static int argc = 1;
        static char name[] = "gui_test";
        static char* argv[] = {name, nullptr};
        application_ = std::make_unique<QApplication>(argc, argv);
        InstallFontSubstitutions(kLanguageEnglish);
    }
    void TearDown() override { application_.reset(); }

private:
    std::unique_ptr<QApplication> application_;
};

// Registered during static initialisation, before main runs. gtest takes ownership of the
// environment.
[[maybe_unused]] ::testing::Environment* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

QString ScriptedPrompts::ChooseOpenFile(QWidget*, const FileFilter&) {
    // When the scripted answers run out the result is an empty path, as from a cancelled dialog.
    if (script_->openFiles.empty()) return {};
    QString path = script_->openFiles.front();
    script_->openFiles.pop_front();
    return path;
}

bool ScriptedPrompts::ChoosePrinter(QWidget*, QPrinter& printer) {
    if (script_->printPdf.empty()) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(script_->printPdf));
    return true;
}

int ScriptedPrompts::RunModal(QDialog& dialog) {
    script_->modalTitles.push_back(dialog.windowTitle());
    // Without a runModal answer the dialog is rejected, but its title is still recorded.
    return script_->runModal ? script_->runModal(dialog) : QDialog::Rejected;
}

bool HasPdfToText() {
    return std::system("command -v pdftotext >/dev/null 2>&1") == 0;
}

std::string WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::vector<std::string> WriteTraceGroup(const std::string& stem, int count) {
    const std::unique_ptr<TraceSet> set = FilledTraceSet(count);
    constexpr int16_t kWavelengthIndices[] = {1, 6, 8};
    // Slot k gets the k-th of the three wavelength indices, in the order the header documents.
    for (int k = 0; k < count; ++k) set->slots[k].wavelengthIndex = kWavelengthIndices[k];
    CSorFileRW image{TextSettings{}};
    const SaveResult result = SaveTraceSet(*set, stem + ".sor", image);
    EXPECT_EQ(result.status, SaveStatus::kOk) << result.detail;
    return result.paths;
}

}  // namespace lumetra::test
