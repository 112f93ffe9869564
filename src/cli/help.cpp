/*
 * Builds the help, version and manual-page texts of lumetra-cli from the command table and two
 * shared tables. kCommonOptions is printed as it stands in both help texts, and HelpListItems
 * parses it back into items for the manual's OPTIONS section. ExitCodes feeds both the help's
 * exit-code list and the manual's EXIT STATUS section. An edit to either table therefore shows in
 * help and manual alike.
 */
#include "cli/help.h"

#include "manual/manpage.h"
#include "version/version.h"

namespace lumetra::cli {

namespace {

// The column width that command summaries are wrapped to in both help texts.
constexpr int kHelpWidth = 80;

// The options every command takes, in the layout HelpListItems reads.
constexpr const char* kCommonOptions =
    "  --language L   language of messages: en, zh-CN, zh-TW or a code\n"
    "                 (default en, or LUMETRA_LANGUAGE)\n"
    "  --codepage C   code page of texts inside files (default by language, or LUMETRA_CODEPAGE)\n"
    "  --help         the list of commands; after a command, the help of that command\n"
    "  --version      the version of lumetra-cli\n"
    "  --man          the manual page lumetra-cli(1) in roff\n";

// A function-local static, built on the first call and returned by reference. PrintExitCodes and
// CliManualPage both read this one list.
const std::vector<manual::HelpItem>& ExitCodes() {
    static const std::vector<manual::HelpItem> codes = {
        {"0", "success"},
        {"1", "a file could not be loaded or written (the message of the language on stderr)"},
        {"2", "a usage error: unknown command or option, missing or malformed argument"},
    };
    return codes;
}

void PrintExitCodes(std::ostream& out) {
    out << "\nExit codes:\n";
    for (const manual::HelpItem& code : ExitCodes()) out << "  " << code.term << "  " << code.text << '\n';
}

}  // namespace

void PrintHelp(std::ostream& out) {
    out << "Usage: lumetra-cli COMMAND [ARGS...] [--language L] [--codepage C]\n"
           "       lumetra-cli COMMAND --help\n\n"
           "Commands:\n";
    for (const Command& command : AllCommands()) {
        // The usage line ends with a newline, so the wrapped summary starts on the next line.
        // WrapText is given 6 here and 0 in PrintCommandHelp.
        out << "  " << command.name << ' ' << command.usage << '\n' << manual::WrapText(command.summary, kHelpWidth, 6);
    }
    out << "\nOptions for every command:\n" << kCommonOptions;
    PrintExitCodes(out);
}

// The help of one command has the same parts as one entry of PrintHelp, plus the program name
// before the usage and a blank line after it. It then adds the shared options and the exit codes.
void PrintCommandHelp(const Command& command, std::ostream& out) {
    out << "Usage: lumetra-cli " << command.name << ' ' << command.usage << "\n\n"
        << manual::WrapText(command.summary, kHelpWidth, 0) << "\nOptions for every command:\n"
        << kCommonOptions;
    PrintExitCodes(out);
}

void PrintVersion(std::ostream& out) {
    out << "lumetra-cli " << LumetraVersion() << '\n';
}

// The manual page is assembled from the same sources as --help. COMMANDS comes from AllCommands,
// OPTIONS from kCommonOptions and EXIT STATUS from ExitCodes. The source line carries
// LumetraVersion, as --version does.
std::string CliManualPage() {
    manual::ManPage page;
    page.name = "lumetra-cli";
    page.summary = "work with OTDR trace files without a window";
    page.source = std::string("Lumetra ") + LumetraVersion();
    page.synopsis = {"lumetra-cli COMMAND [ARGS...] [--language L] [--codepage C]", "lumetra-cli COMMAND --help",
                     "lumetra-cli --help | --version | --man"};
    manual::ManSection description{"DESCRIPTION", {}, {}};
    description.paragraphs = {
        "lumetra-cli does the file, analysis and report work of lumetra(1) without a window. It reads OTDR "
        "traces in the SR-4731 format (\".sor\" files) and the legacy container under the same extension; a "
        "trace file is loaded with its wavelength group, the files named alike that differ only in the "
        "wavelength, as the desktop program opens it.",
        "Messages go to standard error in the language of the run; results go to standard output or to the "
        "files the options name."};
    manual::ManSection commands{"COMMANDS", {}, {}};
    for (const Command& command : AllCommands()) {
        commands.items.push_back(
            {std::string(command.name) + ' ' + std::string(command.usage), std::string(command.summary)});
    }
    // The sections are handed to RenderManPage in this order, which sets the order they take on
    // the page.
    page.sections = {
        description,
        commands,
        {"OPTIONS", {"These options are accepted before or after the command."}, manual::HelpListItems(kCommonOptions)},
        {"EXIT STATUS", {}, ExitCodes()},
        {"ENVIRONMENT", {}, manual::RunSettingsEnvironment()},
        {"EXAMPLES",
         {},
         {{"lumetra-cli info demo-1310.sor", "print the test condition and the events of both demo traces"},
          {"lumetra-cli analyse demo-1310.sor --csv", "analyse the 1310 nm trace and print its event table as CSV"},
          {"lumetra-cli render demo-1310.sor -o view.png --analyse", "draw the analysed traces into view.png"}}},
        {"SEE ALSO", {"lumetra(1)"}, {}},
    };
    return manual::RenderManPage(page);
}

}  // namespace lumetra::cli
