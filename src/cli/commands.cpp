// The command table of lumetra-cli; each command lives in its own file, the commands that draw in
// lumetra-cli-draw (drawmain.cpp).
#include "cli/commands.h"

namespace lumetra::cli {

int RunInfo(const Arguments& args, const TextSettings& text);      // infocommand.cpp
int RunSave(const Arguments& args, const TextSettings& text);      // savecommand.cpp
int RunSimulate(const Arguments& args, const TextSettings& text);  // simulatecommand.cpp
int RunAnalyse(const Arguments& args, const TextSettings& text);   // analysecommand.cpp
int RunConvert(const Arguments& args, const TextSettings& text);   // convertcommand.cpp
int RunEdit(const Arguments& args, const TextSettings& text);      // editcommand.cpp
int RunCheck(const Arguments& args, const TextSettings& text);     // checkcommand.cpp

const std::vector<Command>& AllCommands() {
    static const std::vector<Command> commands = {
        {"info", "FILE [--json] [--samples OUT.csv]",
         "load FILE with its wavelength group and print the trace set (--json: as JSON; --samples: slot 0 as CSV)",
         RunInfo},
        {"save", "IN.sor OUT.sor",
         "load IN.sor with its wavelength group and save the set (one file per trace, \"-<nm>\" added for several)",
         RunSave},
        {"analyse",
         "FILE [--slot N] [--thresholds L,R,E] [--engine standard|enhanced] [--criteria NAME|FILE.json] [--json|--csv]",
         "load FILE with its wavelength group, analyse slot N (default 0) and print its event table "
         "(--thresholds: loss, return loss and end threshold in dB, checked as the thresholds dialog does; "
         "--engine: the analysis engine, standard by default; "
         "--criteria: judge each event, section and the link against a built-in criteria set or a criteria "
         "file, with bends found across the group's wavelengths; the verdict is printed, the exit code stays 0, "
         "2 for a criteria set that cannot be used; --csv: as CSV; --json: the analysed set as JSON)",
         RunAnalyse},
        {"edit",
         "IN.sor OUT.sor [--cable-id T] [--fiber-id T] [--cable-code T] [--data-flag BC|RC|OT] "
         "[--start-location T] [--end-location T] [--operator T] [--device-name T] [--task-id T] [--comment T] "
         "[--fiber-type 651|652|653|655] [--launch-km X] [--receive-km X] [--date \"yyyy-MM-dd HH:mm:ss\"] "
         "[--thresholds L,R,E] [--analyse] [--engine standard|enhanced]",
         "load IN.sor with its wavelength group, store the given fiber information into every trace as the "
         "fiber information dialog does (texts in the code page of the run, lengths in km from 0 to 40, the date "
         "in local time from 1970 to 2106-02-07 06:28:15 UTC; fields not given stay as stored) and the thresholds "
         "as the thresholds dialog does, analyse every trace with --analyse (by the --engine given, standard by "
         "default), and save the set as \"save\" does. "
         "The thresholds are stored in own-brand files only: another supplier's file is saved with the default "
         "thresholds, and a warning names it",
         RunEdit},
        {"render",
         "FILE -o OUT.png [--size WxH] [--analyse [--engine standard|enhanced]] [--bidir B.sor] [--zoom N] "
         "[--marker-a S] [--marker-b S]",
         "load FILE with its wavelength group and write the trace view for a WxH client area (default 940x650) "
         "as a PNG; --analyse: analyse the first trace first (--engine: by that engine), --bidir: average it with "
         "B.sor from the fiber's other end as \"bidir\" does and draw B reversed over it, --zoom: magnification "
         "steps on marker A, "
         "--marker-a/-b: marker sample indices",
         nullptr},
        {"report",
         "FILE... -o OUT.pdf [--per-page 1|2|4h|4v|6|8] [--analyse [--engine standard|enhanced]] "
         "[--criteria NAME|FILE.json] [--png DIR [--dpi N]]",
         "print test reports into an A4 PDF: the files as they are stored, one per page or N per sheet "
         "(--analyse: each file opened, analysed and printed as the Print command does, by the --engine given; "
         "--criteria: analysed so, each report judged against a criteria set, its verdict and failing values "
         "marked, each wavelength of a group on its own page with its verdict; --png: every page also "
         "as DIR/OUT-<page>.png, default 150 dpi)",
         nullptr},
        {"bidir",
         "A.sor B.sor [--engine standard|enhanced] [--criteria NAME|FILE.json] [--json|--csv] "
         "[--report OUT.pdf [--png DIR]]",
         "bidirectional analysis: load A.sor (measured from end A) with its wavelength group, pair each trace with "
         "the trace of the same wavelength in B.sor (from end B), analyse both as \"analyse\" does (by --engine), "
         "reverse B onto "
         "A's distance, match the events and print the averaged table: each event's loss A->B, B->A and their mean, "
         "the reflectance from each end and its mean, each section's mean attenuation and the mean link loss; "
         "events seen from one end only are listed with their one-sided value (--csv: as CSV; --json: as JSON; "
         "--report: the pair's report pages into an A4 PDF, --png: also each page as DIR/OUT-<page>.png). A pair "
         "of different wavelengths or whose fiber lengths differ by more than max(1 %, 50 m) is refused with the "
         "reason; exit 1 when no pair could be averaged. --criteria: each averaged table judged against a criteria "
         "set (every row its result and limits, the pair its verdict, in every output); exit 2 for a criteria name "
         "or file that gives no set",
         nullptr},
        {"check", "FILE|DIR... [--json] [--jobs N]",
         "check every trace file named or found below DIR: edition, blocks, checksum and values out of range, "
         "each a warning or an error; exit 1 when a file has an error (--jobs: files checked in parallel, default "
         "the number of cores; --json: a name that is not UTF-8 is given as \"path\", its bytes read as Latin-1, "
         "and \"pathBytesHex\", its bytes in hex)",
         RunCheck},
        {"simulate",
         "--scenario NAME|FILE.json --out DIR [--seed N] [--device | --wavelengths NM,NM... | --both-directions] | "
         "--list",
         "simulate an OTDR trace and write DIR/NAME.sor with DIR/NAME.truth.json, its events (--device: also "
         "DIR/NAME-<points>-<range>m.otdr device files in every layout that converts; --wavelengths: the fiber at "
         "2 to 4 wavelengths as the group DIR/NAME-<nm>.sor, bends losing more at longer wavelengths; "
         "--both-directions: the fiber measured from each end as NAME-a.sor and NAME-b.sor, each with its truth, "
         "the second with seed + 1; --list: the bundled scenarios)",
         RunSimulate},
        {"convert", "[--jobs N] FILE.otdr|DIR ...",
         "convert device files (a DIR gives its *.otdr and *.OTDR files) into NAME.sor beside each and print the "
         "counter line; --jobs: files converted at once (default: the number of cores)",
         RunConvert},
    };
    return commands;
}

}  // namespace lumetra::cli
