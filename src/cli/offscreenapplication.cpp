/*
 * Builds the Qt application on the offscreen platform for drawing, only when the process has none
 * yet.
 */
#include "cli/offscreenapplication.h"

#include "text/format.h"

namespace lumetra::cli {

std::unique_ptr<QGuiApplication> StartOffscreenApplication() {
    if (QGuiApplication::instance()) return nullptr;
    // Static, because Qt keeps references to argc and argv for the application's whole life.
    static int argc = 1;
    static char name[] = "lumetra-cli";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    auto application = std::make_unique<QGuiApplication>(argc, argv);
    KeepCNumberFormatting();
    return application;
}

}  // namespace lumetra::cli
