#include "app/lumetra.h"

#include <QPalette>
#include <QProxyStyle>
#include <QToolTip>
#include <iostream>

#include "app/commandline.h"
#include "app/dialogopeners.h"
#include "app/fonts.h"
#include "app/lumetradlg.h"
#include "text/language.h"
#include "text/runsettings.h"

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

}  // namespace

CLumetraApp::CLumetraApp(int& argc, char** argv) : application_(argc, argv) {
    // QApplication has taken its own options out of argv by now.
    for (int index = 1; index < argc; ++index) arguments_.emplace_back(argv[index]);
}

int CLumetraApp::Run() {
    const RunSettingsResult settings = ApplyRunSettings(arguments_);
    const DesktopArguments parsed = ParseDesktopArguments(settings.rest);
    if (!settings.ok || !parsed.error.empty()) {
        std::cerr << "lumetra: " << (settings.ok ? parsed.error : settings.error) << "\n\n" << kDesktopUsage;
        return kExitUsage;
    }
    const DesktopOptions& options = parsed.options;
    if (options.help) {
        std::cout << kDesktopUsage;
        return kExitOk;
    }
    const DialogOpener* opener = nullptr;
    if (!options.dialog.empty()) {
        opener = FindDialogOpener(options.dialog);
        if (opener == nullptr) {
            std::cerr << "lumetra: unknown dialog \"" << options.dialog << "\"; known:";
            for (const DialogOpener& known : DialogOpeners()) std::cerr << ' ' << known.name;
            std::cerr << '\n';
            return kExitUsage;
        }
    }

    InstallFontSubstitutions(CurrentLanguage());
    ConfigureToolTips();
    const bool screenshot = !options.screenshot.empty();
    std::unique_ptr<WindowPrompts> prompts;
    if (screenshot) {
        prompts = std::make_unique<ConsolePrompts>();
    } else {
        prompts = std::make_unique<DialogPrompts>();
    }
    CLumetraDlg window(std::move(prompts));
    if (options.size) window.ResizeCentred(*options.size);
    window.show();
    if (!options.files.empty()) {
        window.OpenTraceFile(options.files.front());
        window.AddToFileList(options.files);
    }
    if (options.analyse) window.RunCommand(Command::Analyse);
    if (!screenshot) return QApplication::exec();

    QApplication::processEvents();
    QWidget* pictured = &window;
    std::unique_ptr<QDialog> dialog;
    if (opener != nullptr) {
        dialog = opener->open(window);
        if (dialog == nullptr) return kExitFailure;  // the command refused; its message is on stderr
        dialog->show();
        QApplication::processEvents();
        pictured = dialog.get();
    }
    if (!pictured->grab().save(QString::fromLocal8Bit(options.screenshot.c_str()), "PNG")) {
        std::cerr << "lumetra: cannot write the screenshot " << options.screenshot << '\n';
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace lumetra
