// Reading device trace files (".otdr"): the whole record for a conversion, and the short read of the
// measurement date that the file lists show.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/devicerecord.h"
#include "files/devicetokens.h"

namespace lumetra {

// The numbers of a device file with the most points and events.
inline constexpr size_t kMaxDeviceNumbers = 1 + kMaxDevicePoints + 3 + 2 + 2 + 6 + 5 + 1 + 6 * kMaxDeviceEvents + 1;
// The largest device file a read takes: each of those numbers as long as the number reader accepts
// and followed by as much white space (8,547,584 bytes; a full file as the instrument writes it is
// about 330 KB).
inline constexpr size_t kMaxDeviceFileBytes = kMaxDeviceNumbers * 2 * kMaxDeviceTokenBytes;

// The name ends in ".otdr" or ".OTDR" (exactly one of the two spellings).
bool HasDeviceFileExtension(std::string_view name);

// The SR-4731 file a device file converts to: the path less its last four characters followed by
// "sor" (x.otdr and x.OTDR both give x.sor).
std::string DeviceOutputPath(const std::string& devicePath);

// Reads the file at path into record, through bytes (storage reused from file to file). Fails when
// the name lacks the device extension, the file cannot be read (what is not a regular file, such as
// a FIFO or a device, is refused without waiting; so is a file above kMaxDeviceFileBytes), a number
// is missing or malformed, or the point count (1..32,768), range (400..500,000 m), pulse width
// (1..50,000 ns), wavelength (800..1700 nm), year (0..9999) or event count (0..100) is outside its
// range. A group index outside 1.2..1.8 becomes 1.4685, an averaging time outside 1..1000 s becomes
// 30. Numbers after the sampling frequency are ignored. Reasons quote file content escaped.
DeviceResult ReadDeviceFile(DeviceRecord& record, const std::string& path, std::vector<uint8_t>& bytes);
// The same over the file's text.
DeviceResult ReadDeviceText(DeviceRecord& record, std::string_view text);

// The measurement date "%4d.%02d.%02d  %02d:%02d:%02d" of folder/name, or empty text when the file
// cannot be read up to it (here a group index outside 1.2..1.8 counts as unreadable). Read as
// ReadDeviceFile reads: never from what is not a regular file, never more than kMaxDeviceFileBytes.
std::string ReadDeviceFileDate(const std::string& folder, const std::string& name);
std::string ReadDeviceTextDate(std::string_view text);

}  // namespace lumetra
