// Texts of the batch print dialog. Its folder tree and file lists use the texts of the file
// selection block (fileselectiontexts.h).
#pragma once

#include <array>

#include "text/language.h"

namespace lumetra::texts {

inline constexpr TriText kBatPrintCaption{"Bat Print", "批处理", "批次處理"};
inline constexpr TriText kBatPrintPreviewLabel{"Preview:", "波形曲线：", "波形曲線："};
inline constexpr TriText kBatPrintTypeLabel{"Print Type:", "打印类型：", "列印類型："};
inline constexpr TriText kBatPrintPreviewButton{"Preview", "打印预览", "預覽列印"};
inline constexpr TriText kBatPrintPrintButton{"Print", "打印", "列印"};

// The print types, in the order of the traces-per-page selector.
inline constexpr std::array<TriText, 6> kPrintTypes{{
    {"one wave on the page", "每页一副", "每頁一副"},
    {"two waves on the page", "每页二副", "每頁二副"},
    {"four waves(horizon) on the page", "每页四副(横排)", "每頁四副(橫排)"},
    {"four waves(vertical) on the page", "每页四副(纵排)", "每頁四副(縱排)"},
    {"six waves(horizon) on the page", "每页六副(横排)", "每頁六副(橫排)"},
    {"eight waves on the page", "每页八副", "每頁八副"},
}};

// The labels of the preview area, top to bottom.
inline constexpr std::array<TriText, 5> kBatPrintPreviewLabels{{
    {"Wave:", "波长：", "波長："},
    {"Range:", "量程：", "量程："},
    {"Pulse:", "脉宽：", "脈寬："},
    {"Av. Time:", "测试次数：", "測試次數："},
    {"Ior:", "折射率：", "折射率："},
}};

}  // namespace lumetra::texts
