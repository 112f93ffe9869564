#include "gui_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <fstream>

#include "app/fonts.h"

namespace lumetra::test {

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "gui_test";
        static char* argv[] = {name, nullptr};
        application_ = std::make_unique<QApplication>(argc, argv);
        InstallFontSubstitutions();
    }
    void TearDown() override { application_.reset(); }

private:
    std::unique_ptr<QApplication> application_;
};

[[maybe_unused]] ::testing::Environment* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

QString ScriptedPrompts::ChooseOpenFile(QWidget*, const FileFilter&) {
    if (script_->openFiles.empty()) return {};
    QString path = script_->openFiles.front();
    script_->openFiles.pop_front();
    return path;
}

TempDir::TempDir() {
    QTemporaryDir dir(QDir::tempPath() + "/lumetra-test-XXXXXX");
    dir.setAutoRemove(false);
    path_ = dir.path().toStdString();
}

TempDir::~TempDir() {
    QDir(QString::fromStdString(path_)).removeRecursively();
}

std::string TempDir::Write(const std::string& name, const std::string& text) const {
    const std::string path = Path(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

}  // namespace lumetra::test
