/*
 * Builds the lumetra(1) manual page as text. Name, summary, version source, synopsis and sections
 * are filled into a ManPage, which RenderManPage then formats. The options section is taken from
 * the desktop usage list and the environment from the shared run-setting entries. The description,
 * keys and exit statuses are written here as fixed text.
 */
#include "app/manualpage.h"

#include "app/commandline.h"
#include "manual/manpage.h"
#include "version/version.h"

namespace lumetra {

std::string DesktopManualPage() {
    manual::ManPage page;
    page.name = "lumetra";
    page.summary = "view, analyse and save OTDR traces (SR-4731 .sor files)";
    // The source line is the program name followed by the version string of this build.
    page.source = std::string("Lumetra ") + LumetraVersion();
    // One synopsis line for each way of running: the window, the screenshot, and the information
    // options.
    page.synopsis = {"lumetra [--language L] [--codepage C] [--analyse] [--engine standard|enhanced] [FILE.sor...]",
                     "lumetra [--analyse] --screenshot OUT.png [--size WxH] [FILE.sor...]",
                     "lumetra --help | --version | --man"};
    manual::ManSection description{"DESCRIPTION", {}, {}};
    description.paragraphs = {
        "Lumetra shows OTDR traces: the SR-4731 issue 2 files (\".sor\") that field instruments store, and the "
        "older container under the same extension. Up to four traces of one fiber, one per wavelength, share one "
        "plot with zoom and two markers A and B; the A-B distance, loss, average loss, event loss and return loss "
        "are shown above it. An automatic event analysis finds and measures connectors, splices, bends and the "
        "fiber end and lists them in the event table; the traces can be saved back as SR-4731 files.",
        "The first FILE is opened with its wavelength group (the files named alike that differ only in the "
        "wavelength, such as demo-1310.sor and demo-1550.sor) and every FILE goes into the file list, where a "
        "click opens it. Files passed by a file manager are handled the same way. Files can also be dropped on the "
        "window.",
        "Every text exists in English, Simplified Chinese and Traditional Chinese; the language is fixed for a run."};
    // Each pair is a key and what it does; the KEYS section says these apply once a trace group is
    // loaded.
    const std::vector<manual::HelpItem> keys = {
        {"D / A", "horizontal magnification / reduction, centred on the active marker"},
        {"W / S", "vertical magnification / reduction"},
        {"Up / Down", "curve up / down by 1 dB"},
        {"I", "the whole trace"},
        {"Left / Right", "active marker one pixel left / right"},
        {"P", "switch the active marker (A / B)"},
        {"C", "next trace of the group"},
        {"K", "event analysis of the current trace"},
    };
    const std::vector<manual::HelpItem> exitCodes = {
        {"0", "the window was closed, or the screenshot was written"},
        {"1", "the screenshot could not be written"},
        {"2", "a usage error: unknown option, missing or malformed value"},
    };
    // The shared run-setting variables come first, then the display platform entry is appended.
    std::vector<manual::HelpItem> environment = manual::RunSettingsEnvironment();
    environment.push_back({"QT_QPA_PLATFORM", "offscreen runs the window without a display, e.g. with --screenshot."});
    // Sections appear in this order. Each one is a title, its introductory paragraphs and its
    // items.
    page.sections = {
        description,
        {"OPTIONS", {}, manual::HelpListItems(kDesktopUsage)},
        {"KEYS", {"Once a trace group is loaded:"}, keys},
        {"EXIT STATUS", {}, exitCodes},
        {"ENVIRONMENT", {}, environment},
        {"SEE ALSO", {"lumetra-cli(1)"}, {}},
    };
    return manual::RenderManPage(page);
}

}  // namespace lumetra
