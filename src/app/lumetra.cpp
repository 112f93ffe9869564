#include "app/lumetra.h"

#include <QPalette>
#include <QProxyStyle>
#include <QThread>
#include <QToolTip>
#include <iostream>

#include "app/appidentity.h"
#include "app/commandline.h"
#include "app/dialogregistry.h"
#include "app/lumetradlg.h"
#include "app/manualpage.h"
#include "paint/fonts.h"
#include "paint/pagefiles.h"
#include "text/escape.h"
#include "text/format.h"
#include "text/runsettings.h"
#include "version/version.h"

namespace lumetra {

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// Tooltips appear after 200 ms.
class CToolTipStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ToolTip_WakeUpDelay) return 200;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

void ConfigureToolTips() {
    QApplication::setStyle(new CToolTipStyle);  // the application owns its style
    QPalette palette = QToolTip::palette();
    palette.setColor(QPalette::ToolTipBase, Qt::white);
    palette.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(palette);
}

// Lets the window system lay out and paint a new window (and the file system model list folders).
void SettleWindows() {
    for (int round = 0; round < 10; ++round) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

bool SaveScreenshot(QWidget& widget, const std::string& path) {
    const FileWriteResult written = WriteBytesReplacing(path, PngBytes(widget.grab().toImage()));
    if (!written) std::cerr << "lumetra: " << CannotWriteMessage(path, written) << '\n';
    return static_cast<bool>(written);
}

// --dialog NAME: the dialog on its own, modal, or written to the screenshot file.
int RunDialog(CLumetraDlg& window, const DialogEntry& entry, const DesktopOptions& options) {
    const std::unique_ptr<QDialog> dialog = entry.open(window, {options.files, options.dialogAction});
    if (!dialog) {
        const std::string reason = window.LastRefusalReason();
        std::cerr << "lumetra: the dialog \"" << options.dialog
                  << "\" cannot open: " << (reason.empty() ? "no trace files, or the command refused" : reason) << '\n';
        return kExitFailure;
    }
    if (options.size) {
        dialog->setWindowState(Qt::WindowNoState);
        dialog->resize(*options.size);
    }
    if (options.screenshot.empty()) {
        dialog->exec();
        return kExitOk;
    }
    dialog->show();
    SettleWindows();
    return SaveScreenshot(*dialog, options.screenshot) ? kExitOk : kExitFailure;
}

}  // namespace

std::optional<int> AnswerInformationRequest(int argc, char** argv) {
    const RunSettingsResult settings = ParseRunSettings(std::vector<std::string>(argv + 1, argv + argc));
    const DesktopArguments parsed = ParseDesktopArguments(settings.rest);
    if (!settings.ok || !parsed.error.empty()) return std::nullopt;
    if (parsed.options.help) {
        std::cout << kDesktopUsage;
    } else if (parsed.options.version) {
        std::cout << "lumetra " << LumetraVersion() << '\n';
    } else if (parsed.options.manual) {
        std::cout << DesktopManualPage();
    } else {
        return std::nullopt;
    }
    return kExitOk;
}

CLumetraApp::CLumetraApp(int& argc, char** argv) : application_(argc, argv) {
    KeepCNumberFormatting();
    // QApplication has taken its own options out of argv by now.
    for (int index = 1; index < argc; ++index) arguments_.emplace_back(argv[index]);
}

int CLumetraApp::Run() {
    // The text settings of the run, handed to the window as a value.
    const RunSettingsResult settings = ParseRunSettings(arguments_);
    const DesktopArguments parsed = ParseDesktopArguments(settings.rest);
    if (!settings.ok || !parsed.error.empty()) {
        std::cerr << "lumetra: " << (settings.ok ? parsed.error : settings.error) << "\n\n" << kDesktopUsage;
        return kExitUsage;
    }
    const DesktopOptions& options = parsed.options;
    for (const std::string& file : options.files) {
        if (!options.screenshot.empty() && IsSameFile(options.screenshot, file)) {
            std::cerr << "lumetra: " << EscapeControlBytes(options.screenshot) << " is the input "
                      << EscapeControlBytes(file) << '\n';
            return kExitUsage;
        }
    }
    const DialogEntry* dialog = nullptr;
    if (!options.dialog.empty()) {
        dialog = FindDialog(options.dialog);
        if (dialog == nullptr) {
            std::cerr << "lumetra: unknown dialog \"" << options.dialog << "\"; dialogs:";
            for (const DialogEntry& known : DialogEntries()) std::cerr << ' ' << known.name;
            std::cerr << '\n';
            return kExitUsage;
        }
    }

    SetApplicationIdentity();
    InstallFontSubstitutions(settings.text.language);
    ConfigureToolTips();
    const bool screenshot = !options.screenshot.empty();
    std::unique_ptr<WindowPrompts> prompts;
    if (screenshot) {
        prompts = std::make_unique<ConsolePrompts>();
    } else {
        prompts = std::make_unique<DialogPrompts>();
    }
    CLumetraDlg window(settings.text, std::move(prompts));
    if (dialog != nullptr && !dialog->loadsTraces) return RunDialog(window, *dialog, options);
    if (options.size) window.ResizeCentred(*options.size);
    if (options.engine == AnalysisEngine::kEnhanced) window.RunCommand(Command::EnhancedAnalysis);
    window.show();
    if (!options.files.empty()) {
        window.OpenTraceFile(options.files.front());
        window.AddToFileList(options.files);
    }
    if (options.analyse) window.RunCommand(Command::Analyse);
    if (!options.criteria.empty()) window.ChooseCriteria(options.criteria);
    if (dialog != nullptr) return RunDialog(window, *dialog, options);
    if (!screenshot) return QApplication::exec();

    QApplication::processEvents();
    return SaveScreenshot(window, options.screenshot) ? kExitOk : kExitFailure;
}

}  // namespace lumetra
