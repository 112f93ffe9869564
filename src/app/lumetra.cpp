#include "app/lumetra.h"

#include <QPalette>
#include <QProxyStyle>
#include <QToolTip>
#include <iostream>

#include "app/commandline.h"
#include "app/fonts.h"
#include "app/lumetradlg.h"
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
    // The text settings of the run, handed to the window as a value.
    const RunSettingsResult settings = ParseRunSettings(arguments_);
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
    if (options.size) window.ResizeCentred(*options.size);
    window.show();
    if (!options.files.empty()) {
        window.OpenTraceFile(options.files.front());
        window.AddToFileList(options.files);
    }
    if (options.analyse) window.RunCommand(Command::Analyse);
    if (!screenshot) return QApplication::exec();

    QApplication::processEvents();
    if (!window.grab().save(QString::fromLocal8Bit(options.screenshot.c_str()), "PNG")) {
        std::cerr << "lumetra: cannot write the screenshot " << options.screenshot << '\n';
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace lumetra
