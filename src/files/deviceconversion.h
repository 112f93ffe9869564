// Converting device files into SR-4731 files beside them, one file or a batch, and listing the
// device files of a folder. Used by the conversion dialog and lumetra-cli convert.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "files/deviceconvert.h"
#include "files/devicerecord.h"
#include "files/sorfilerw.h"
#include "model/fileinformation.h"
#include "text/language.h"

namespace lumetra {

// The storage one conversion run reuses for every file (about 300 KB: keep it on the heap).
struct DeviceWorkspace {
    DeviceRecord record;
    CSorFileRW image{TextSettings{}};
    SampleArray samples{};
    std::vector<uint8_t> fileBytes;  // the device file being read
};

// Reads the device file at path, converts it and writes DeviceOutputPath(path), replacing a file
// that is there. The reason of a failure says which step failed.
DeviceResult ConvertDeviceFile(const std::string& path, DeviceWorkspace& work,
                               const DeviceConversionSettings& settings);

// The counter line of a run: files done, files in all, succeeded, failed; empty for language 2.
std::string ConversionProgressText(int done, int total, int succeeded, int failed, UiLanguage language);

// Names of the device files in folder (".otdr" or ".OTDR", not beginning with "."; regular files
// or links to them), sorted; no sub-folders. errorNumber is the system's error when the folder
// cannot be listed, else 0.
std::vector<std::string> DeviceFileNamesIn(const std::string& folder, int& errorNumber);

// The file list entries of those files: name, folder, creation time and measurement date.
CFileInformationArray ListDeviceFiles(const std::string& folder);

// Converts every path with `jobs` threads (at least 1), each with its own workspace. onDone is called
// on the calling thread once per file, in the order of paths, as soon as that file and every file
// before it are done; the files written are the same for any number of jobs. Files that would
// write one SR-4731 file (x.otdr and x.OTDR) are not converted: each fails naming the others.
void ConvertDeviceFiles(const std::vector<std::string>& paths, int jobs, const DeviceConversionSettings& settings,
                        const std::function<void(size_t index, const DeviceResult& result)>& onDone);

}  // namespace lumetra
