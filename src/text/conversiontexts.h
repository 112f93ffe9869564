// Texts of the batch conversion of device files.
#pragma once

#include "text/language.h"

namespace lumetra::texts {

inline constexpr TriText kConversionCaption{"Sor Format Conversion", "标准Sor格式转换", "標準Sor格式轉換"};
inline constexpr TriText kConvertButton{"Format Conversion", "转SOR文件", "轉SOR文件"};
// Files done, files in all, succeeded, failed.
inline constexpr TriText kConversionProgress{"Sor Format Conversion : %d / %d, sucessed num : %d, failed num : %d",
                                             "标准Sor格式转换: %d / %d，成功个数：%d，失败个数：%d",
                                             "標準Sor格式轉換: %d / %d，成功個數：%d，失敗個數：%d"};
// A single device file that a program asked to convert could not be; the reason follows apart.
inline constexpr TriText kDeviceConversionFailed{"The device file could not be converted.", "设备文件无法转换。",
                                                 "設備檔案無法轉換。"};

}  // namespace lumetra::texts
