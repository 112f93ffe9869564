// Shared pieces of the GUI tests: a QApplication for the whole run (a gtest environment) and
// prompts that answer the main window's dialogs without a modal loop.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/prompts.h"

namespace lumetra::test {

// What the fake prompts answer and what they were shown; the test keeps it, the window owns the
// prompts.
struct PromptScript {
    std::deque<QString> openFiles;  // answers of the single-file open dialogs, in order
    QStringList multipleFiles;      // the answer of the multi-selection dialog
    QString saveFile;               // the answer of the save dialog
    std::vector<std::string> messages;
};

class ScriptedPrompts : public WindowPrompts {
public:
    explicit ScriptedPrompts(std::shared_ptr<PromptScript> script) : script_(std::move(script)) {}
    QString ChooseOpenFile(QWidget*, const FileFilter&) override;
    QStringList ChooseOpenFiles(QWidget*, const FileFilter&) override { return script_->multipleFiles; }
    QString ChooseSaveFile(QWidget*, const FileFilter&) override { return script_->saveFile; }
    void ShowMessage(QWidget*, const QString& text) override { script_->messages.push_back(text.toStdString()); }

private:
    std::shared_ptr<PromptScript> script_;
};

// A fresh directory under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string Path(const std::string& name) const { return path_ + "/" + name; }
    // Writes text to the file and returns its path.
    std::string Write(const std::string& name, const std::string& text) const;

private:
    std::string path_;
};

}  // namespace lumetra::test
