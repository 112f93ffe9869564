/*
 * Converts device files into trace files, one at a time or in parallel, and lists the device files
 * in a folder. ConvertDeviceFiles first finds inputs whose outputs would land on the same path and
 * fails them with a clash message instead of converting them. The other inputs go through
 * ConvertDeviceFile, which reads the file, converts it into the workspace image and writes that
 * image to DeviceOutputPath. Worker threads each reuse their own DeviceWorkspace, take indices
 * from an atomic counter and put their results into OrderedResults. The calling thread takes those
 * results in index order, so onDone always runs on the caller's thread in file order.
 */
#include "files/deviceconversion.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "files/devicefile.h"
#include "files/filebytes.h"
#include "files/filewriter.h"
#include "text/conversiontexts.h"
#include "text/escape.h"
#include "text/format.h"

namespace lumetra {

DeviceResult ConvertDeviceFile(const std::string& path, DeviceWorkspace& work,
                               const DeviceConversionSettings& settings) {
    // Each step stops the conversion at its first failure and returns that step's result
    // unchanged.
    if (DeviceResult read = ReadDeviceFile(work.record, path, work.fileBytes); !read) return read;
    if (DeviceResult converted = ConvertDeviceRecord(work.record, work.image, work.samples, settings); !converted) {
        return converted;
    }
    const std::string output = DeviceOutputPath(path);
    if (const FileWriteResult written = work.image.Write(output); !written)
        return DeviceResult::Failure(CannotWriteMessage(output, written));
    return {};
}

std::string ConversionProgressText(int done, int total, int succeeded, int failed, UiLanguage language) {
    const std::optional<std::string_view> format = SelectText(texts::kConversionProgress, language);
    // A language without this text gives an empty string rather than an error.
    if (!format) return {};
    return FormatText(std::string(*format).c_str(), done, total, succeeded, failed);
}

std::vector<std::string> DeviceFileNamesIn(const std::string& folder, int& errorNumber) {
    return FileNamesIn(folder, HasDeviceFileExtension, errorNumber);
}

CFileInformationArray ListDeviceFiles(const std::string& folder) {
    CFileInformationArray files;
    int ignored = 0;  // a folder that cannot be listed shows no files
    for (const std::string& name : DeviceFileNamesIn(folder, ignored)) {
        files.Append(
            CFileInformation(name, folder, FileTimeText(folder + "/" + name), ReadDeviceFileDate(folder, name)));
    }
    return files;
}

namespace {

std::string AbsoluteNormal(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // If the absolute path cannot be formed, the path as given is normalized. Normalizing is
    // purely lexical and resolves no symlinks, which is why SameInput also asks IsSameFile.
    return (error ? std::filesystem::path(path) : absolute).lexically_normal().string();
}

// One file, however it is named: the same path, or the same device and inode.
bool SameInput(const std::string& a, const std::string& b) {
    return AbsoluteNormal(a) == AbsoluteNormal(b) || IsSameFile(a, b);
}

// "a and b would both write x.sor", "a, b and c would all write x.sor", with the file names.
std::string ClashText(const std::vector<std::string>& inputs, const std::string& output) {
    const auto name = [](const std::string& path) {
        return EscapeControlBytes(std::filesystem::path(path).filename().string());
    };
    std::string text;
    for (size_t k = 0; k < inputs.size(); ++k) {
        // For three inputs, k=1 adds ", " and k=2 adds " and ", which gives "a, b and c".
        if (k > 0) text += k + 1 == inputs.size() ? " and " : ", ";
        text += name(inputs[k]);
    }
    return text + (inputs.size() == 2 ? " would both write " : " would all write ") + name(output);
}

// For each path, why it is not converted because another file of the list writes the same output;
// empty for the others. One file named twice is no clash: both give the same bytes.
std::vector<std::string> OutputClashes(const std::vector<std::string>& paths) {
    std::map<std::string, std::vector<size_t>> byOutput;
    // Grouping by the normalized output makes two spellings of one output path, such as "d/x.sor"
    // and "d/./x.sor", fall into the same group.
    for (size_t i = 0; i < paths.size(); ++i) byOutput[AbsoluteNormal(DeviceOutputPath(paths[i]))].push_back(i);
    std::vector<std::string> reasons(paths.size());
    for (const auto& [output, indices] : byOutput) {
        if (indices.size() < 2) continue;
        for (const size_t i : indices) {
            // The file itself first, then each other file once, in list order.
            std::vector<std::string> named{paths[i]};
            // Inputs that are the same file as one already named count only once. If every entry
            // is the same file, named keeps its single entry and no reason is set.
            for (const size_t j : indices) {
                const auto same = [&](const std::string& other) { return SameInput(other, paths[j]); };
                if (std::none_of(named.begin(), named.end(), same)) named.push_back(paths[j]);
            }
            if (named.size() > 1) reasons[i] = ClashText(named, DeviceOutputPath(paths[i]));
        }
    }
    return reasons;
}

// Results of a parallel run, handed to the calling thread in file order.
class OrderedResults {
public:
    explicit OrderedResults(size_t count) : results_(count) {}

    void Put(size_t index, DeviceResult result) {
        {
            const std::lock_guard lock(mutex_);
            results_[index] = std::move(result);
        }
        // A single notify is enough because only the calling thread ever waits.
        ready_.notify_one();
    }

    DeviceResult Take(size_t index) {
        std::unique_lock lock(mutex_);
        // Blocks until the worker for this index has put its result; each index is taken once.
        ready_.wait(lock, [&] { return results_[index].has_value(); });
        DeviceResult result = std::move(*results_[index]);
        // The slot is emptied so the moved-from result does not stay in memory.
        results_[index].reset();
        return result;
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<std::optional<DeviceResult>> results_;
};

}  // namespace

void ConvertDeviceFiles(const std::vector<std::string>& paths, int jobs, const DeviceConversionSettings& settings,
                        const std::function<void(size_t index, const DeviceResult& result)>& onDone) {
    const std::vector<std::string> clashes = OutputClashes(paths);
    const auto convert = [&](size_t i, DeviceWorkspace& work) {
        return clashes[i].empty() ? ConvertDeviceFile(paths[i], work, settings) : DeviceResult::Failure(clashes[i]);
    };
    const size_t workers = std::min<size_t>(std::max(jobs, 1), std::max<size_t>(paths.size(), 1));
    if (workers == 1) {
        // With a single worker, no threads are started and each result goes straight to onDone.
        const auto work = std::make_unique<DeviceWorkspace>();
        for (size_t i = 0; i < paths.size(); ++i) onDone(i, convert(i, *work));
        return;
    }
    OrderedResults results(paths.size());
    std::atomic<size_t> next{0};
    // A jthread joins on destruction, so the function returns only after every worker has
    // finished.
    std::vector<std::jthread> threads;
    for (size_t w = 0; w < workers; ++w) {
        threads.emplace_back([&] {
            const auto work = std::make_unique<DeviceWorkspace>();
            for (size_t i = next++; i < paths.size(); i = next++) results.Put(i, convert(i, *work));
        });
    }
    // Workers may run ahead of this loop; their finished results wait in OrderedResults until
    // their turn comes.
    for (size_t i = 0; i < paths.size(); ++i) onDone(i, results.Take(i));
}

}  // namespace lumetra
