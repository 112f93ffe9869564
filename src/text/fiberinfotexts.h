// Texts of the fiber information dialog.
#pragma once

#include <array>

#include "text/language.h"

namespace lumetra::texts {

inline constexpr TriText kFiberInfoCaption{"Fiber Information", "光纤信息", "光纖資訊"};
inline constexpr TriText kCableIdLabel{"Cable ID:", "光缆号：", "光纜號："};
inline constexpr TriText kFiberIdLabel{"Fiber ID:", "光纤号：", "光纖號："};
inline constexpr TriText kCableCodeLabel{"Cable Code:", "光缆代码：", "光纜代碼："};
inline constexpr TriText kDataFlagLabel{"Data Flag:", "数据标志：", "資料標誌："};
// Each data flag item opens with its two-letter code; items 0..2 are built, repaired and other.
inline constexpr std::array<TriText, 3> kDataFlagItems{{
    {"BC : built", "BC : 创建", "BC : 創建"},
    {"RC : repaired", "RC : 维护", "RC : 維護"},
    {"OT : other", "OT : 其它", "OT : 其它"},
}};
// Labels of the dialog's text fields; kTextOutsideCodePage and kFiberLengthRange name a field by
// its label without the colon.
inline constexpr TriText kStartLocationLabel{"Originating Location:", "起始位置：", "起始位置："};
inline constexpr TriText kEndLocationLabel{"Terminating Location:", "终止位置：", "終止位置："};
inline constexpr TriText kFiberOperatorLabel{"Operator:", "操作者：", "操作者："};
inline constexpr TriText kLaunchFiberLabel{"Launch Fiber:", "发射光纤：", "發射光纖："};
inline constexpr TriText kReceiveFiberLabel{"Receive Fiber:", "接收光纤：", "接收光纖："};
inline constexpr TriText kTestDateLabel{"Test Date:", "测试日期：", "測試日期："};
inline constexpr TriText kUserLabel{"User:", "用户名：", "用戶名："};
inline constexpr TriText kTaskLabel{"Mask:", "任务识别：", "任務識別："};
inline constexpr TriText kDeviceLabel{"Device Name:", "设备名称：", "設備名稱："};
inline constexpr TriText kFiberTypeChoiceLabel{"Fiber Type:", "光纤类型：", "光纖類型："};
// Fiber type items 0..3: 651, 652, 653, 655.
inline constexpr std::array<TriText, 4> kFiberTypeItems{{
    {"651 : Multi-Mode Fiber", "651 ：多模光纤", "651 ：多模光纖"},
    {"652 : Convertional Singlemode Fiber", "652 ：通用单模光纤", "652 ：通用單模光纖"},
    {"653 : Dispersion Shifted Fiber", "653 ：色散位移光纤", "653 ：色散位移光纖"},
    {"655 : Non-Zero Dispersion Shifted Singlemode Fiber", "655 ：非零色散位移单模光纤", "655 ：非零色散位移單模光纖"},
}};
inline constexpr TriText kCommentLabel{"Comment:", "评语：", "評語："};
// Label of the choice that reaches every trace of this fiber, not only one.
inline constexpr TriText kEveryTraceOfFiber{"All traces of this fiber", "该光纤的所有曲线", "該光纖的所有曲線"};
// The Chinese OK and Cancel texts have a space between their two characters.
inline constexpr TriText kFiberInfoOk{"OK", "确 定", "確 定"};
inline constexpr TriText kFiberInfoCancel{"Cancel", "取 消", "取 消"};

// Refusals of OK: the field's name (its label without the colon), then the code page or the
// longest length with its unit.
inline constexpr TriText kTextOutsideCodePage{
    "The %s text holds characters that code page %s cannot store, please change them!",
    "%s含有代码页 %s 无法保存的字符，请修改！", "%s含有代碼頁 %s 無法保存的字元，請修改！"};
// Both %s are strings: first the field's name, then the longest length with its unit already
// joined.
inline constexpr TriText kFiberLengthRange{"Please make sure the length of %s is between 0 and %s!",
                                           "%s长度范围在[0, %s]，请确认！", "%s長度範圍在[0, %s]，請確認！"};

}  // namespace lumetra::texts
