// The command table of lumetra-cli; each command lives in its own file.
#include "cli/commands.h"

namespace lumetra::cli {

int RunInfo(const Arguments& args);      // infocommand.cpp
int RunSave(const Arguments& args);      // savecommand.cpp
int RunRender(const Arguments& args);    // rendercommand.cpp
int RunSimulate(const Arguments& args);  // simulatecommand.cpp
int RunAnalyse(const Arguments& args);   // analysecommand.cpp
int RunEdit(const Arguments& args);      // editcommand.cpp

const std::vector<Command>& AllCommands() {
    static const std::vector<Command> commands = {
        {"info", "FILE [--json] [--samples OUT.csv]",
         "load FILE with its wavelength group and print the trace set (--json: as JSON; --samples: slot 0 as CSV)",
         RunInfo},
        {"save", "IN.sor OUT.sor",
         "load IN.sor with its wavelength group and save the set (one file per trace, \"-<nm>\" added for several)",
         RunSave},
        {"analyse", "FILE [--slot N] [--thresholds L,R,E] [--json|--csv]",
         "load FILE with its wavelength group, analyse slot N (default 0) and print its event table "
         "(--thresholds: loss, return loss and end threshold in dB, checked as the thresholds dialog does; "
         "--csv: as CSV; --json: the analysed set as JSON)",
         RunAnalyse},
        {"edit",
         "IN.sor OUT.sor [--cable-id T] [--fiber-id T] [--cable-code T] [--data-flag BC|RC|OT] "
         "[--start-location T] [--end-location T] [--operator T] [--device-name T] [--task-id T] [--comment T] "
         "[--fiber-type 651|652|653|655] [--launch-km X] [--receive-km X] [--date \"yyyy-MM-dd HH:mm:ss\"] "
         "[--thresholds L,R,E] [--analyse]",
         "load IN.sor with its wavelength group, store the given fiber information into every trace as the "
         "fiber information dialog does (lengths in km, the date in local time) and the thresholds as the "
         "thresholds dialog does, analyse every trace with --analyse, and save the set as \"save\" does",
         RunEdit},
        {"render", "FILE -o OUT.png [--size WxH] [--analyse] [--zoom N] [--marker-a S] [--marker-b S]",
         "load FILE with its wavelength group and write the trace view for a WxH client area (default 940x650) "
         "as a PNG; --analyse: analyse the first trace first, --zoom: magnification steps on marker A, "
         "--marker-a/-b: marker sample indices",
         RunRender},
        {"simulate", "--scenario NAME|FILE.json --out DIR [--seed N] | --list",
         "simulate an OTDR trace and write DIR/NAME.sor with DIR/NAME.truth.json, its events (--list: the "
         "bundled scenarios)",
         RunSimulate},
    };
    return commands;
}

}  // namespace lumetra::cli
