// lumetra-cli convert [--jobs N] FILE.otdr|DIR ...: converts device files into SR-4731 files
// beside them, as the conversion dialog does, and prints the dialog's counter line at the end.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <thread>

#include "cli/options.h"
#include "files/deviceconversion.h"
#include "files/devicefile.h"
#include "files/filebytes.h"
#include "text/escape.h"
#include "text/language.h"
#include "text/numbertext.h"

namespace lumetra::cli {

namespace {

constexpr int kMaxJobs = 256;

void PrintFailure(const std::string& path, const std::string& reason) {
    std::cerr << "lumetra-cli convert: " << EscapeControlBytes(path) << ": " << reason << '\n';
}

// The files the arguments name: a folder gives its device files (not those of sub-folders). A
// folder that cannot be listed, and a missing argument that is no device file name, are named on
// stderr with the system's reason; false then.
bool CollectPaths(const Arguments& arguments, std::vector<std::string>& paths) {
    bool listed = true;
    for (const std::string& argument : arguments) {
        struct stat info {};
        const bool exists = ::stat(argument.c_str(), &info) == 0;
        if (!exists && !HasDeviceFileExtension(argument)) {
            PrintFailure(argument, "cannot read: " + SystemErrorText(errno));
            listed = false;
            continue;
        }
        if (!exists || !S_ISDIR(info.st_mode)) {
            paths.push_back(argument);  // the reader says why a file cannot be converted
            continue;
        }
        const std::string folder =
            argument.ends_with('/') && argument.size() > 1 ? argument.substr(0, argument.size() - 1) : argument;
        int errorNumber = 0;
        for (const std::string& name : DeviceFileNamesIn(folder, errorNumber)) paths.push_back(folder + "/" + name);
        if (errorNumber != 0) {
            PrintFailure(argument, "cannot list the folder: " + SystemErrorText(errorNumber));
            listed = false;
        }
    }
    return listed;
}

}  // namespace

int RunConvert(const Arguments& args, const TextSettings& text) {
    const ParsedOptions options = ParseOptions(args, {}, {"--jobs"});
    if (!options.ok) return UsageError("convert", options.error);
    if (options.positional.empty()) return UsageError("convert", "expects device files or folders");
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (const auto text = options.Value("--jobs")) {
        const std::optional<int> chosen = NumberWithin(*text, 1, kMaxJobs);
        if (!chosen) return UsageError("convert", "--jobs must be a whole number from 1 to 256");
        jobs = *chosen;
    }

    std::vector<std::string> paths;
    const bool listed = CollectPaths(options.positional, paths);
    const int total = static_cast<int>(paths.size());
    // The one place the run's language is taken.
    const DeviceConversionSettings settings{SupplierInfo{}, text.language};
    const bool live = ::isatty(STDERR_FILENO) == 1;
    int succeeded = 0;
    int failed = 0;
    std::string counter;
    ConvertDeviceFiles(paths, jobs, settings, [&](size_t index, const DeviceResult& result) {
        if (live) std::cerr << "\r\033[K";
        if (result) {
            ++succeeded;
        } else {
            ++failed;
            PrintFailure(paths[index], result.reason);
        }
        counter = ConversionProgressText(static_cast<int>(index) + 1, total, succeeded, failed, settings.language);
        if (live) std::cerr << counter << std::flush;
    });
    if (live && total > 0) std::cerr << "\r\033[K" << std::flush;
    if (!counter.empty()) std::cout << counter << '\n';
    return listed && failed == 0 ? kExitOk : kExitFileError;
}

}  // namespace lumetra::cli
