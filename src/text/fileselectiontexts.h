// Texts of the folder tree and file lists of the batch dialogs (conversion, batch print).
#pragma once

#include "text/language.h"

namespace lumetra::texts {

inline constexpr TriText kFilePathLabel{"File Path:", "文件路径：", "文件路徑："};
// Under the path field when what was typed there is no folder; %s is the typed path.
inline constexpr TriText kNotAFolder{"Not a folder: %s", "不是文件夹：%s", "不是資料夾：%s"};
inline constexpr TriText kFilesLabel{"Files:", "文件：", "文件："};
// The label beside the file-type box: the conversion dialog's and the batch print dialog's differ
// in Traditional Chinese.
inline constexpr TriText kConversionFileTypeLabel{"File Type:", "文件类型：", "檔案類型："};
inline constexpr TriText kBatPrintFileTypeLabel{"File Type:", "文件类型：", "文件類型："};
inline constexpr TriText kSelectFilesLabel{"Select Files:", "选择文件：", "選擇文件："};
inline constexpr TriText kAddFilesButton{"Add", "添加", "添加"};
inline constexpr TriText kDeleteFilesButton{"Delete", "删除", "删除"};
inline constexpr TriText kSelectAllFilesButton{"Select All", "全选", "全選"};
inline constexpr TriText kClearFilesButton{"Clear", "清除", "清除"};
inline constexpr TriText kFileNumberColumn{"No", "编号", "編號"};
inline constexpr TriText kFileNameColumn{"File Name", "文件名", "文件名"};
inline constexpr TriText kFileDateColumn{"Date", "日期", "日期"};

}  // namespace lumetra::texts
