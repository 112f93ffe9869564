// lumetra-cli convert [--jobs N] FILE.otdr|DIR ...: converts device files into SR-4731 files
// beside them, as the conversion dialog does, and prints the dialog's counter line at the end.
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <iostream>
#include <thread>

#include "cli/options.h"
#include "files/deviceconversion.h"
#include "text/language.h"

namespace lumetra::cli {

namespace {

constexpr int kMaxJobs = 256;

bool ParseJobs(const std::string& text, int& jobs) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
    return error == std::errc() && end == text.data() + text.size() && jobs >= 1 && jobs <= kMaxJobs;
}

// The files the arguments name: a folder gives its device files (not those of sub-folders).
std::vector<std::string> CollectPaths(const Arguments& arguments) {
    std::vector<std::string> paths;
    for (const std::string& argument : arguments) {
        std::error_code error;
        if (!std::filesystem::is_directory(argument, error)) {
            paths.push_back(argument);
            continue;
        }
        const std::string folder =
            argument.ends_with('/') && argument.size() > 1 ? argument.substr(0, argument.size() - 1) : argument;
        for (const std::string& name : DeviceFileNamesIn(folder)) paths.push_back(folder + "/" + name);
    }
    return paths;
}

}  // namespace

int RunConvert(const Arguments& args, const TextSettings& text) {
    const ParsedOptions options = ParseOptions(args, {}, {"--jobs"});
    if (!options.ok) return UsageError("convert", options.error);
    if (options.positional.empty()) return UsageError("convert", "expects device files or folders");
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (const auto text = options.Value("--jobs"); text && !ParseJobs(*text, jobs)) {
        return UsageError("convert", "--jobs must be a whole number from 1 to 256");
    }

    const std::vector<std::string> paths = CollectPaths(options.positional);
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
            std::cerr << "lumetra-cli convert: " << paths[index] << ": " << result.reason << '\n';
        }
        counter = ConversionProgressText(static_cast<int>(index) + 1, total, succeeded, failed, settings.language);
        if (live) std::cerr << counter << std::flush;
    });
    if (live && total > 0) std::cerr << "\r\033[K" << std::flush;
    if (!counter.empty()) std::cout << counter << '\n';
    return failed == 0 ? kExitOk : kExitFileError;
}

}  // namespace lumetra::cli
