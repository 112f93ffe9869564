// Texts of the main window: side panel, file list, event table headers, menus, tooltips and the
// about box. The Simplified Chinese text doubles as the built-in caption that language 2 keeps.
#pragma once

#include "text/language.h"

namespace lumetra::texts {

// Each TriText lists English, Simplified Chinese and Traditional Chinese in the field order en,
// zhCN, zhTW, so every new entry must keep that order.
inline constexpr TriText kWindowCaption{"Lumetra SoftWare", "Lumetra软件", "Lumetra軟體"};

// Side panel: group boxes and labels.
inline constexpr TriText kTestConditionGroup{"Test Condition", "测试条件", "測試條件"};
// Labels end in a colon: an ASCII ':' in English and the full-width '：' in both Chinese texts; new
// labels follow the same pattern.
inline constexpr TriText kWaveLabel{"Wave:", "波长：", "波長："};
inline constexpr TriText kModeLabel{"Mode:", "测试模式：", "測試模式："};
// The Simplified and Traditional Chinese forms differ only where characters have distinct
// traditional forms, as in 波长 and 波長.
inline constexpr TriText kRangeLabel{"Range:", "测试量程：", "測試量程："};
inline constexpr TriText kAverageTimeLabel{"Avearage Time:", "平均次数：", "平均次數："};
inline constexpr TriText kPulseLabel{"Pulse:", "脉冲宽度：", "脈衝寬度："};
inline constexpr TriText kIorLabel{"Ior:", "折射率：", "折射率："};
inline constexpr TriText kHelixLabel{"Helix:", "光缆修正：", "光纜修正："};
inline constexpr TriText kLengthUnitLabel{"Length Unit:", "长度单位：", "長度單位："};
inline constexpr TriText kResolutionModeLabel{"Resolution Mode:", "精度模式：", "精度模式："};
// Same three texts as kFiberInformationMenu. They are separate constants, so editing one leaves
// the menu or the group box unchanged.
inline constexpr TriText kFiberInformationGroup{"Fiber Information", "光纤信息", "光纖資訊"};
inline constexpr TriText kCableNoLabel{"Cable No:", "光缆编号：", "光纜編號："};
inline constexpr TriText kFiberNoLabel{"Fiber No:", "光纤编号：", "光纖編號："};
inline constexpr TriText kFiberTypeLabel{"Fiber Type:", "光纤类型：", "光纖類型："};
inline constexpr TriText kOperatorLabel{"Operator:", "操作员：", "操作員："};
// Same texts as kFileMenu and kFileListFileColumn, also kept as separate constants.
inline constexpr TriText kFileGroup{"File", "文件", "文件"};
inline constexpr TriText kFileNameLabel{"File Name:", "文件名：", "文件名："};
inline constexpr TriText kFileDateLabel{"File Date:", "文件日期：", "文件日期："};

// Side panel: values.
inline constexpr TriText kAutoTest{"Auto-Test", "自动测试", "自動測試"};
inline constexpr TriText kRealTimeTest{"Real-Time Test", "实时测试", "即時測試"};
inline constexpr TriText kAverageTest{"Average-Test", "平均测试", "平均測試"};
inline constexpr TriText kStandardResolution{"Standard", "标准测试", "標準測試"};
inline constexpr TriText kHighResolution{"High Resolution", "高分辨率测试", "高解析度測試"};
inline constexpr TriText kFastTest{"Fast Test", "快速测试", "快速測試"};
// Fiber types: the English "DS" is an abbreviation while both Chinese texts spell the term out, so
// widths differ widely between languages.
inline constexpr TriText kMultimode{"Multimode", "多模", "多模"};
inline constexpr TriText kSinglemode{"Singlemode", "单模", "單模"};
inline constexpr TriText kDispersionShifted{"DS", "色散位移", "色散位移"};
inline constexpr TriText kNonZeroDispersionShifted{"Non-Zero DS", "非零色散位移", "非零色散位移"};

// File list block.
inline constexpr TriText kFileListLabel{"File List:", "文件列表：", "文件列表："};
// The Chinese button texts put a space between their two characters; English has none.
inline constexpr TriText kAddButton{"Add", "添 加", "添 加"};
inline constexpr TriText kClearButton{"Clear", "清 除", "清 除"};
inline constexpr TriText kFileListNumberColumn{"No", "编号", "編號"};
inline constexpr TriText kFileListFileColumn{"File", "文件", "文件"};

// Menu bar pop-ups and plain items.
inline constexpr TriText kFileMenu{"File", "文件", "文件"};
inline constexpr TriText kWaveMenu{"Wave Operator", "曲线操作", "曲線操作"};
inline constexpr TriText kMarkLineMenu{"Mark-Line Operator", "标记线操作", "標記線操作"};
inline constexpr TriText kEventAnalyseMenu{"Event Analyse Operator", "事件分析操作", "事件分析操作"};
inline constexpr TriText kFiberInformationMenu{"Fiber Information", "光纤信息", "光纖資訊"};
inline constexpr TriText kAboutMenu{"About", "关于", "關於"};

// Menu items.
inline constexpr TriText kOpenFileItem{"Open File", "打开文件", "打開文件"};
inline constexpr TriText kSaveFileItem{"Save File", "保存文件", "保存文件"};
// kPreviewCaption of the preview window has the same Chinese texts but the English "Print
// Preview".
inline constexpr TriText kPreviewItem{"Preview", "打印预览", "預覽列印"};
inline constexpr TriText kPrintItem{"Print", "打印", "列印"};
inline constexpr TriText kBatPrintItem{"BatPrint", "批处理", "批次處理"};
inline constexpr TriText kSorFormatItem{"SOR Format", "格式转换", "格式轉換"};
inline constexpr TriText kExitItem{"Exit", "退出", "退出"};
inline constexpr TriText kHorizontalMagnifyItem{"Horizon Zoom out", "水平扩展", "水準擴展"};
inline constexpr TriText kHorizontalReduceItem{"Horizon Zoom in", "水平压缩", "水準壓縮"};
inline constexpr TriText kVerticalMagnifyItem{"Vertical Zoom out", "垂直扩展", "垂直擴展"};
inline constexpr TriText kVerticalReduceItem{"Vertical Zoom in", "垂直压缩", "垂直壓縮"};
inline constexpr TriText kMoveUpItem{"Move Up", "上移", "上移"};
inline constexpr TriText kMoveDownItem{"Move Down", "下移", "下移"};
// kChangeCurveTip has the same Chinese text; the menu item and the tooltip are separate constants.
inline constexpr TriText kChangeWaveItem{"Change Wave", "切换曲线", "切換曲線"};
inline constexpr TriText kMoveLeftItem{"Move Left", "左移", "左移"};
inline constexpr TriText kMoveRightItem{"Move Right", "右移", "右移"};
inline constexpr TriText kThresholdItem{"Threshold", "设置阈值", "設置閾值"};
inline constexpr TriText kAnalyseItem{"Analyse", "分析事件", "分析事件"};
inline constexpr TriText kStandardAnalysisItem{"Standard analysis", "标准分析", "標準分析"};
inline constexpr TriText kEnhancedAnalysisItem{"Enhanced analysis", "增强分析", "增強分析"};
inline constexpr TriText kAddEventItem{"Add Event Point", "添加事件点", "添加事件點"};
inline constexpr TriText kDeleteEventItem{"Delete Event Point", "删除事件点", "删除事件點"};
inline constexpr TriText kChangeEventItem{"Change Event Point", "修改事件点", "修改事件點"};

// Toolbar tooltips; Traditional Chinese shows the Simplified Chinese tooltips.
inline constexpr TriText kOpenFileTip{"Open File", "打开文件", "打开文件"};
inline constexpr TriText kSaveFileTip{"Save File", "保存文件", "保存文件"};
inline constexpr TriText kHorizontalMagnifyTip{"Horizon Zoom out", "水平放大", "水平放大"};
inline constexpr TriText kHorizontalReduceTip{"Horizon Zoom in", "水平缩小", "水平缩小"};
inline constexpr TriText kVerticalMagnifyTip{"Vertical Zoom out", "垂直放大", "垂直放大"};
inline constexpr TriText kVerticalReduceTip{"Vertical Zoom in", "垂直缩小", "垂直缩小"};
inline constexpr TriText kMoveLeftTip{"Move Left", "左移", "左移"};
inline constexpr TriText kMoveRightTip{"Move Right", "右移", "右移"};
// Same texts as kMoveUpItem and kMoveDownItem, so under every language the menu item and tooltip
// agree.
inline constexpr TriText kMoveUpTip{"Move Up", "上移", "上移"};
inline constexpr TriText kMoveDownTip{"Move Down", "下移", "下移"};
inline constexpr TriText kInitTip{"Init", "初始化曲线", "初始化曲线"};
inline constexpr TriText kChangeCurveTip{"Change Curve", "切换曲线", "切换曲线"};
inline constexpr TriText kChangeAbTip{"Change AB", "切换标记线", "切换标记线"};
// kAnalyseTip's Chinese is shorter than that of the menu item kAnalyseItem; tooltips and menu
// items do not share texts.
inline constexpr TriText kAnalyseTip{"Analyse", "分析", "分析"};
inline constexpr TriText kAddEventTip{"Add Event Point", "增加事件", "增加事件"};
inline constexpr TriText kDeleteEventTip{"Delete Event Point", "删除事件", "删除事件"};
inline constexpr TriText kChangeEventTip{"Change Event Point", "修改事件", "修改事件"};

// About box. English sets the first line to an empty text; the Chinese languages keep the
// built-in first line.
inline constexpr std::string_view kAboutBuiltInFirstLine = "Lumetra软件 1.0 版";
// Not a TriText: the second line reads the same whatever the language.
inline constexpr std::string_view kAboutSecondLine = "Copyright (C) 2024 Lumetra";
inline constexpr TriText kAboutCaption{"About SoftWare", "关于软件", "關於軟體"};
inline constexpr TriText kAboutFirstLine{"", kAboutBuiltInFirstLine, kAboutBuiltInFirstLine};
inline constexpr TriText kAboutOkButton{"OK", "确定", "確定"};

// Messages of the main window that have one form in every language.
inline constexpr std::string_view kReadFileError = "Read File Error!";

}  // namespace lumetra::texts
