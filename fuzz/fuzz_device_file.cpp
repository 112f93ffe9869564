// Feeds arbitrary bytes to the device file reader and its date preview; a record that reads is
// converted, serialised, and must read back as an SR-4731 file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "files/deviceconversion.h"
#include "files/devicefile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lumetra;
    static const std::unique_ptr<DeviceWorkspace> work = std::make_unique<DeviceWorkspace>();
    static std::vector<uint8_t> written;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    ReadDeviceTextDate(text);
    if (!ReadDeviceText(work->record, text)) return 0;
    if (!ConvertDeviceRecord(work->record, work->image, work->samples, DeviceConversionSettings{})) return 0;
    work->image.Serialize(written);
    if (work->image.ReadBytes(written) != SorStatus::kOk) __builtin_trap();  // what the converter writes must read back
    return 0;
}
