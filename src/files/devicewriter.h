// Writing a device record as a device trace file, in the instrument's field order: the simulator,
// the demo files, the tests and the benchmarks make their device files with it.
#pragma once

#include <string>

#include "files/devicerecord.h"
#include "files/filewriter.h"

namespace lumetra {

// The file text: one number per line, each in its shortest form that reads back to the same value.
std::string DeviceFileText(const DeviceRecord& record);

// Writes DeviceFileText to path, replacing a file there only once the new one is complete.
FileWriteResult WriteDeviceFile(const DeviceRecord& record, const std::string& path);

}  // namespace lumetra
