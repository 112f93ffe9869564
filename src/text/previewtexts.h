// Texts of the print preview window and its go-to dialog.
#pragma once

#include "text/language.h"

namespace lumetra::texts {

inline constexpr TriText kPreviewCaption{"Print Preview", "打印预览", "預覽列印"};

// Tooltips of the preview's toolbar, in button order.
inline constexpr TriText kPreviewFirstFileTip{"First file", "第一个文件", "第一個文件"};
inline constexpr TriText kPreviewPreviousPageTip{"Previous page", "上一页", "上一頁"};
inline constexpr TriText kPreviewGoToTip{"Go to file", "转到文件", "轉到文件"};
inline constexpr TriText kPreviewNextPageTip{"Next page", "下一页", "下一頁"};
inline constexpr TriText kPreviewLastFileTip{"Last file", "最后一个文件", "最後一個文件"};
inline constexpr TriText kPreviewCloseTip{"Close", "关闭", "關閉"};
inline constexpr TriText kPreviewPrintTip{"Print", "打印", "列印"};

// The go-to dialog.
inline constexpr TriText kGoToCaption{"File page", "文件页", "文件頁"};
inline constexpr TriText kGoToLabel{"File Page :", "文件页：", "文件頁："};
inline constexpr TriText kGoToOk{"OK", "确定", "確定"};
inline constexpr TriText kGoToCancel{"Cancel", "取消", "取消"};
inline constexpr TriText kGoToMaximum{"/%d Pages", "/%d 页", "/%d 頁"};

}  // namespace lumetra::texts
