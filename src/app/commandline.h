// The command line of the desktop program, after the run settings (language, code page) are taken
// out: lumetra [--analyse] [--dialog NAME] [--screenshot OUT.png [--size WxH]] [FILE...]
#pragma once

#include <QSize>
#include <optional>
#include <string>
#include <vector>

namespace lumetra {

struct DesktopOptions {
    bool help = false;
    bool analyse = false;            // run the analysis after loading
    std::string screenshot;          // when set: write the window (or the dialog) to this PNG and exit
    std::string dialog;              // with screenshot: the dialog to picture instead of the window
    std::optional<QSize> size;       // window size instead of 940 x 650
    std::vector<std::string> files;  // the first is loaded, all are listed
};

struct DesktopArguments {
    DesktopOptions options;
    std::string error;  // set on a usage error
};

DesktopArguments ParseDesktopArguments(const std::vector<std::string>& args);

extern const char* const kDesktopUsage;

}  // namespace lumetra
