/*
 * Turns the desktop program's argument list into DesktopOptions, and holds the usage text printed
 * for it. ParseDesktopArguments walks the list once, from left to right. Options that take a value
 * go through OptionValue, which takes the value after '=' in the same argument or from the next
 * argument. The text given to --size then goes through ParseSize. The first usage error stops the
 * walk and is returned together with the options parsed up to that point.
 */
#include "app/commandline.h"

#include "text/numbertext.h"

namespace lumetra {

// Also lists --language and --codepage, but ParseDesktopArguments has no case for them; if they
// reach it, they are reported as unknown options.
const char* const kDesktopUsage =
    "Usage: lumetra [--language en|zh-CN|zh-TW|CODE] [--codepage NAME] [--analyse] [--engine standard|enhanced]\n"
    "               [--criteria NAME|FILE.json] [--dialog NAME [--dialog-action]] [--screenshot OUT.png [--size WxH]]\n"
    "               [FILE...]\n\n"
    "  FILE...          the first file is opened, every file is added to the file list\n"
    "  --analyse        run the event analysis after opening\n"
    "  --engine E       the analysis engine: standard (default) or enhanced\n"
    "  --criteria C     judge the trace against the built-in criteria set C or the criteria file C\n"
    "  --screenshot F   write a picture of the window to the PNG file F and exit\n"
    "  --size WxH       window size in pixels (default 940x650)\n"
    "  --dialog NAME    open the dialog NAME as its command would, on its own (conversion: the folder of the\n"
    "                   first FILE listed, the FILEs selected; batch-print: every file of that folder\n"
    "                   selected, the first previewed; batch-preview: their preview at four per page);\n"
    "                   the others on the loaded (with --analyse, analysed) FILE: preview, goto (its go-to\n"
    "                   dialog), thresholds, event-add (marker in the first section), event-modify (the\n"
    "                   first event), fiber-info; save-changes (the question before edited traces are\n"
    "                   closed or replaced); --screenshot writes the dialog\n"
    "  --dialog-action  carry out the dialog's main action first (conversion: convert the selection)\n"
    "  --language L     language of the window (default en, or LUMETRA_LANGUAGE)\n"
    "  --codepage C     code page of texts inside files (default by language, or LUMETRA_CODEPAGE)\n"
    "  --help           this list of options\n"
    "  --version        the version of lumetra\n"
    "  --man            the manual page lumetra(1) in roff\n";

namespace {

// A window side in pixels.
std::optional<int> ParsePositive(std::string_view text) {
    // Bounds are 1 to 20000 pixels, so a zero or negative side is refused.
    return NumberWithin(text, 1, 20000);
}

// Splits at the first 'x', so "1200x800" gives width "1200" and height "800". A text without 'x',
// or with either side refused by ParsePositive, gives nullopt.
std::optional<QSize> ParseSize(std::string_view text) {
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    const auto width = ParsePositive(text.substr(0, x));
    const auto height = ParsePositive(text.substr(x + 1));
    if (!width || !height) return std::nullopt;
    return QSize(*width, *height);
}

// "--name value" or "--name=value"; nullopt when arg is not the option.
std::optional<std::string> OptionValue(const std::vector<std::string>& args, size_t& index, const std::string& name,
                                       std::string& error) {
    const std::string& arg = args[index];
    // In the "--name=value" form the value is everything after '=' and may be empty; "--dialog="
    // gives an empty name, which the caller then rejects.
    if (arg.rfind(name + "=", 0) == 0) return arg.substr(name.size() + 1);
    if (arg != name) return std::nullopt;
    // A separate value is missing when the option is the last argument. The error is set and an
    // empty but engaged value is returned, so the caller still takes this option's branch instead
    // of falling through to "unknown option".
    if (index + 1 >= args.size()) {
        error = name + " needs a value";
        return std::string();
    }
    // Moves index onto the value so that the loop's own increment steps past it. The next argument
    // is taken whatever it is, even one starting with '-'; for {"--size", "800x600", "a.sor"} the
    // size is read and "a.sor" becomes a file.
    return args[++index];
}

}  // namespace

DesktopArguments ParseDesktopArguments(const std::vector<std::string>& args) {
    DesktopArguments result;
    DesktopOptions& options = result.options;
    bool optionsEnded = false;
    // The loop stops at the first error, so later arguments are never looked at.
    for (size_t index = 0; index < args.size() && result.error.empty(); ++index) {
        const std::string& arg = args[index];
        // An empty argument, a lone "-", any argument not starting with '-', and everything after
        // "--" are kept as files in their given order.
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            options.files.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--man") {
            options.manual = true;
        } else if (arg == "--analyse" || arg == "--analyze") {
            options.analyse = true;
        } else if (arg == "--dialog-action") {
            options.dialogAction = true;
        } else if (const auto dialog = OptionValue(args, index, "--dialog", result.error)) {
            options.dialog = *dialog;
            if (result.error.empty() && dialog->empty()) result.error = "--dialog needs a name";
        } else if (const auto engine = OptionValue(args, index, "--engine", result.error)) {
            const std::optional<AnalysisEngine> named = EngineNamed(*engine);
            if (named) options.engine = *named;
            if (result.error.empty() && !named) result.error = "--engine takes standard or enhanced";
        } else if (const auto criteria = OptionValue(args, index, "--criteria", result.error)) {
            options.criteria = *criteria;
            if (result.error.empty() && criteria->empty()) result.error = "--criteria needs a set's name or a file";
        } else if (const auto path = OptionValue(args, index, "--screenshot", result.error)) {
            options.screenshot = *path;
            if (result.error.empty() && path->empty()) result.error = "--screenshot needs a file name";
        } else if (const auto size = OptionValue(args, index, "--size", result.error)) {
            // A failed parse leaves options.size empty, and the error set below ends the walk.
            options.size = ParseSize(*size);
            if (result.error.empty() && !options.size) result.error = "--size wants WIDTHxHEIGHT, e.g. 1200x800";
        } else {
            // Any other argument starting with '-', including every short form except -h, is a
            // usage error.
            result.error = "unknown option \"" + arg + "\"";
        }
    }
    return result;
}

}  // namespace lumetra
