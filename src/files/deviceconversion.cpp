#include "files/deviceconversion.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "files/devicefile.h"
#include "files/filebytes.h"
#include "files/filewriter.h"
#include "text/conversiontexts.h"
#include "text/format.h"

namespace lumetra {

DeviceResult ConvertDeviceFile(const std::string& path, DeviceWorkspace& work,
                               const DeviceConversionSettings& settings) {
    if (DeviceResult read = ReadDeviceFile(work.record, path); !read) return read;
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
    if (!format) return {};
    return FormatText(std::string(*format).c_str(), done, total, succeeded, failed);
}

std::vector<std::string> DeviceFileNamesIn(const std::string& folder) {
    return FileNamesIn(folder, HasDeviceFileExtension);
}

CFileInformationArray ListDeviceFiles(const std::string& folder) {
    CFileInformationArray files;
    for (const std::string& name : DeviceFileNamesIn(folder)) {
        files.Append(
            CFileInformation(name, folder, FileTimeText(folder + "/" + name), ReadDeviceFileDate(folder, name)));
    }
    return files;
}

namespace {

// Results of a parallel run, handed to the calling thread in file order.
class OrderedResults {
public:
    explicit OrderedResults(size_t count) : results_(count) {}

    void Put(size_t index, DeviceResult result) {
        {
            const std::lock_guard lock(mutex_);
            results_[index] = std::move(result);
        }
        ready_.notify_one();
    }

    DeviceResult Take(size_t index) {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return results_[index].has_value(); });
        DeviceResult result = std::move(*results_[index]);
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
    const size_t workers = std::min<size_t>(std::max(jobs, 1), std::max<size_t>(paths.size(), 1));
    if (workers == 1) {
        const auto work = std::make_unique<DeviceWorkspace>();
        for (size_t i = 0; i < paths.size(); ++i) onDone(i, ConvertDeviceFile(paths[i], *work, settings));
        return;
    }
    OrderedResults results(paths.size());
    std::atomic<size_t> next{0};
    std::vector<std::jthread> threads;
    for (size_t w = 0; w < workers; ++w) {
        threads.emplace_back([&] {
            const auto work = std::make_unique<DeviceWorkspace>();
            for (size_t i = next++; i < paths.size(); i = next++)
                results.Put(i, ConvertDeviceFile(paths[i], *work, settings));
        });
    }
    for (size_t i = 0; i < paths.size(); ++i) onDone(i, results.Take(i));
}

}  // namespace lumetra
