// The command dispatch of the main window: enable rule, keys and the commands that live in the
// window itself (Change Curve, the text-file import, About).
#include <QFile>
#include <QKeyEvent>

#include "app/aboutdlg.h"
#include "app/commandbar.h"
#include "app/lumetradlg.h"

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
        Apply(session_.MagnifyHorizontal());
        break;
    case Command::ReduceHorizontal:
        Apply(session_.ReduceHorizontal());
        break;
    case Command::MagnifyVertical:
        Apply(session_.MagnifyVertical());
        break;
    case Command::ReduceVertical:
        Apply(session_.ReduceVertical());
        break;
    case Command::MoveUp:
        Apply(session_.ShiftUp());
        break;
    case Command::MoveDown:
        Apply(session_.ShiftDown());
        break;
    case Command::Init:
        Apply(session_.FullView());
        break;
    case Command::ChangeCurve:
        ChangeCurve();
        break;
    case Command::MoveLeft:
        Apply(session_.MoveMarkerLeft());
        break;
    case Command::MoveRight:
        Apply(session_.MoveMarkerRight());
        break;
    case Command::ChangeAb:
        Apply(session_.ToggleActiveMarker());
        break;
    case Command::Analyse:
        RunAnalysis();
        break;
    case Command::StandardAnalysis:
        ChooseEngine(AnalysisEngine::kStandard);
        break;
    case Command::EnhancedAnalysis:
        ChooseEngine(AnalysisEngine::kEnhanced);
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
    case Command::Bidirectional:
        BidirectionalCommand();
        break;
    case Command::Undo:
        Apply(session_.Undo());
        break;
    case Command::Redo:
        Apply(session_.Redo());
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
