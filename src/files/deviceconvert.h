// Turning a device record into a complete SR-4731 image, ready for CSorFileRW::Write.
#pragma once

#include "files/devicerecord.h"
#include "files/sorfilerw.h"
#include "model/traceset.h"
#include "text/language.h"

namespace lumetra {

// What a conversion takes from outside the device file: the supplier block of the loaded trace set
// (its name is replaced by the own brand's) and the language, which sets the file's language code.
struct DeviceConversionSettings {
    SupplierInfo supplier;
    UiLanguage language = kLanguageEnglish;
};

// Clears image and fills every block from record: samples, fixed parameters, events with a start
// event in front, summary, the own proprietary block and general parameters. Fails for a
// point count and range without a conversion, or a sampling frequency that gives no point spacing.
// samples is working storage.
DeviceResult ConvertDeviceRecord(const DeviceRecord& record, CSorFileRW& image, SampleArray& samples,
                                 const DeviceConversionSettings& settings);

}  // namespace lumetra
