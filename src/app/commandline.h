// The command line of the desktop program, after the run settings (language, code page) are taken
// out: lumetra [--analyse] [--dialog NAME [--dialog-action]] [--screenshot OUT.png [--size WxH]] [FILE...]
#pragma once

#include <QSize>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysisengine.h"

namespace lumetra {

struct DesktopOptions {
    bool help = false;
    bool version = false;                               // print the version and exit
    bool manual = false;                                // print the manual page lumetra(1) in roff and exit
    bool analyse = false;                               // run the analysis after loading
    AnalysisEngine engine = AnalysisEngine::kStandard;  // the analysis engine of the window
    std::string criteria;                               // a built-in criteria set or a criteria file to judge with
    std::string screenshot;          // when set: write the window (or the dialog) to this PNG and exit
    std::optional<QSize> size;       // window size instead of 940 x 650
    std::vector<std::string> files;  // the first is loaded, all are listed
    std::string dialog;              // when set: open this dialog on its own (see DialogEntries)
    bool dialogAction = false;       // carry out the dialog's main action first
};

struct DesktopArguments {
    DesktopOptions options;
    std::string error;  // set on a usage error
};

DesktopArguments ParseDesktopArguments(const std::vector<std::string>& args);

extern const char* const kDesktopUsage;

}  // namespace lumetra
