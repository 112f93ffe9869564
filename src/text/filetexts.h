// Messages of opening and saving trace files.
#pragma once

#include "text/language.h"

namespace lumetra::texts {

// The file does not end in a trace file extension.
inline constexpr TriText kInvalidFile{"Not correct data file！", "打开的数据文件非有效的数据文件格式！",
                                      "打開的資料檔案非有效的資料檔案格式！"};
inline constexpr TriText kOpenFailed{"Open data file failed！", "数据文件打开失败！", "資料檔案打開失敗！"};
// A legacy container that is too short for what it holds.
inline constexpr TriText kUnsupportedFile{"Not correct data file！", "不支持的数据文件，请确定数据文件来源！",
                                          "不支持的資料檔案，請確定資料檔案來源！"};
// A legacy container whose format stamp or trace count is not valid.
inline constexpr TriText kInvalidFormat{"Not correct data file！", "非有效的数据文件格式", "非有效的資料檔案格式"};
// A block the file's map lists lies beyond the end of the file. printf arguments: the block's
// name, its offset and the file size in bytes.
inline constexpr TriText kTruncatedFile{
    "The data file is cut short: block %s at offset %zu ends beyond its %zu bytes！",
    "数据文件不完整：数据块 %s（偏移 %zu）超出文件末尾（文件共 %zu 字节）！",
    "資料檔案不完整：資料塊 %s（偏移 %zu）超出檔案末尾（檔案共 %zu 位元組）！"};
// Shown after every failed load, after the reason when there is one.
inline constexpr TriText kLoadFailed{"Opening data file is failed！", "打开数据文件失败！", "打開資料檔案失敗！"};
inline constexpr TriText kSaveNoData{"Not have data wave, save failed！", "无数据曲线，保存失败！",
                                     "無數據曲線，保存失敗！"};
inline constexpr TriText kSaveFailed{"Save Failed！", "保存数据文件失败！", "保存資料檔案失敗！"};

}  // namespace lumetra::texts
