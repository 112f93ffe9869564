// Reading device trace files (".otdr"): the whole record for a conversion, and the short read of the
// measurement date that the file lists show.
#pragma once

#include <string>
#include <string_view>

#include "files/devicerecord.h"

namespace lumetra {

// The name ends in ".otdr" or ".OTDR" (exactly one of the two spellings).
bool HasDeviceFileExtension(std::string_view name);

// The SR-4731 file a device file converts to: the path less its last four characters followed by
// "sor" (x.otdr and x.OTDR both give x.sor).
std::string DeviceOutputPath(const std::string& devicePath);

// Reads the file at path into record. Fails when the name lacks the device extension, the file
// cannot be opened, a number is missing or malformed, or the point count (1..32,768), range
// (400..500,000 m), pulse width (1..50,000 ns), wavelength (800..1700 nm) or event count (0..100)
// is outside its range. A group index outside 1.2..1.8 becomes 1.4685, an averaging time outside
// 1..1000 s becomes 30. Numbers after the sampling frequency are ignored.
DeviceResult ReadDeviceFile(DeviceRecord& record, const std::string& path);
// The same over the file's text.
DeviceResult ReadDeviceText(DeviceRecord& record, std::string_view text);

// The measurement date "%4d.%02d.%02d  %02d:%02d:%02d" of folder/name, or empty text when the file
// cannot be read up to it (here a group index outside 1.2..1.8 counts as unreadable).
std::string ReadDeviceFileDate(const std::string& folder, const std::string& name);
std::string ReadDeviceTextDate(std::string_view text);

}  // namespace lumetra
