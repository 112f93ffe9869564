/*
 * Gathers trace files from the given paths and checks them on several threads. CollectTraceFiles
 * replaces each folder by the ".sor" files found below it and keeps any other path as given.
 * CheckTraceFiles hands out file indices from a shared atomic counter, so each thread takes the
 * next unchecked file and writes its report into that index's slot. Each thread reuses one
 * workspace for all of its files, and the calling thread works alongside the helpers.
 */
#include "files/conformancebatch.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>

#include "text/codepage.h"

namespace lumetra {

namespace {

namespace fs = std::filesystem;

bool HasTraceExtension(const fs::path& path) {
    std::string extension = path.extension().string();
    // Lowercased so that ".SOR" or ".Sor" match as well.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".sor";
}

void CollectFolder(const fs::path& folder, std::vector<std::string>& files) {
    std::vector<std::string> found;
    std::error_code error;
    // An error while walking ends the walk quietly; the files found up to then are still kept.
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error) && HasTraceExtension(it->path())) found.push_back(it->path().string());
    }
    // Sorting within the folder only keeps the folders in the order the caller gave them.
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
}

}  // namespace

std::vector<std::string> CollectTraceFiles(const std::vector<std::string>& paths) {
    std::vector<std::string> files;
    for (const std::string& path : paths) {
        std::error_code error;
        // A path that does not exist, or cannot be examined, is not a directory, so it is kept and
        // its check reports it.
        if (fs::is_directory(path, error)) {
            CollectFolder(path, files);
        } else {
            files.push_back(path);
        }
    }
    return files;
}

std::vector<ConformanceReport> CheckTraceFiles(const std::vector<std::string>& files, int jobs,
                                               const TextSettings& text) {
    std::vector<ConformanceReport> reports(files.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        ConformanceWorkspace workspace(text);
        // Each index is taken exactly once; writing to reports[i] keeps the reports in the order
        // of files, whichever thread finishes first.
        for (size_t i = next++; i < files.size(); i = next++) reports[i] = CheckTraceFile(files[i], workspace);
    };
    // Zero or negative jobs mean one thread, and there are never more threads than files: jobs 8
    // with 3 files gives 3, the caller plus two helpers.
    const size_t threads =
        std::clamp<size_t>(static_cast<size_t>(std::max(jobs, 1)), 1, std::max<size_t>(files.size(), 1));
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers) helper.join();
    return reports;
}

}  // namespace lumetra
