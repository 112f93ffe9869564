// The command dispatch of the main window: enable rule, keys and the commands that live in the
// window itself (Change Curve, the text-file import, About).
#include <QFile>
#include <QKeyEvent>

#include "app/aboutdlg.h"
#include "app/commandbar.h"
#include "app/lumetradlg.h"
#include "controls/traceviewwidget.h"

namespace lumetra {

namespace {

const FileFilter kTextFilter{QStringLiteral("TXT File (*.txt *.TXT)"), QStringLiteral("txt")};

}  // namespace

bool CLumetraDlg::IsCommandEnabled(Command command) const {
    return commandBar_->IsEnabled(command);
}

void CLumetraDlg::RunCommand(Command command) {
    if (!IsCommandEnabled(command)) return;
    switch (command) {
    case Command::OpenFile:
        OpenFileCommand();
        break;
    case Command::SaveFile:
        SaveFileCommand();
        break;
    case Command::ImportText:
        ImportTextCommand();
        break;
    case Command::MagnifyHorizontal:
        traceView_->MagnifyHorizontal();
        break;
    case Command::ReduceHorizontal:
        traceView_->ReduceHorizontal();
        break;
    case Command::MagnifyVertical:
        traceView_->MagnifyVertical();
        break;
    case Command::ReduceVertical:
        traceView_->ReduceVertical();
        break;
    case Command::MoveUp:
        traceView_->ShiftUp();
        break;
    case Command::MoveDown:
        traceView_->ShiftDown();
        break;
    case Command::Init:
        traceView_->FullView();
        break;
    case Command::ChangeCurve:
        ChangeCurve();
        break;
    case Command::MoveLeft:
        traceView_->MoveMarkerLeft();
        break;
    case Command::MoveRight:
        traceView_->MoveMarkerRight();
        break;
    case Command::ChangeAb:
        traceView_->ToggleActiveMarker();
        break;
    case Command::Analyse:
        RunAnalysis();
        break;
    case Command::About:
        ShowAbout();
        break;
    case Command::Threshold:
        EditThresholds();
        break;
    case Command::AddEvent:
        AddEvent();
        break;
    case Command::DeleteEvent:
        DeleteEvent();
        break;
    case Command::ChangeEvent:
        ModifyEvent();
        break;
    case Command::FiberInformation:
        EditFiberInformation();
        break;
    case Command::SorFormat:
        SorFormatConversion();
        break;
    case Command::Print:
        PrintCommand();
        break;
    case Command::Preview:
        PreviewCommand();
        break;
    case Command::BatPrint:
        BatPrintCommand();
        break;
        break;
    }
}

bool CLumetraDlg::HandleKey(int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) return true;
    if (!session_.TracesLoaded()) return false;
    const CommandInfo* info = CommandForKey(key);
    if (info == nullptr) return false;
    RunCommand(info->command);
    return true;
}

void CLumetraDlg::ChangeCurve() {
    Apply(session_.NextCurve());
}

void CLumetraDlg::ImportTextCommand() {
    const QString path = prompts_->ChooseOpenFile(this, kTextFilter);
    if (path.isEmpty()) return;
    Apply(session_.ImportTextSamples(QFile::encodeName(path).toStdString()));
}

void CLumetraDlg::ShowAbout() {
    CAboutDlg about(session_.Text().language, this);
    about.exec();
}

}  // namespace lumetra
