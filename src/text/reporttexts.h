// Texts of the printed reports: the single-trace report page, the multi-trace sheets and the
// messages of the print job. Format strings keep their conversions in every language.
#pragma once

#include <array>

#include "text/language.h"

namespace lumetra::texts {

// Print job.
inline constexpr TriText kReportTitle{"OTDR Test Report", "OTDR 测试报告", "OTDR 測試報告"};
// Texts with a conversion take one argument per conversion in every language, because the same
// argument list is passed whichever text is chosen. The texts are string literals, so data() ends
// at a terminator and can serve as a printf format.
inline constexpr TriText kPrinterConnectionFailed{"Connection to Printer is failed!", "连接到打印机化败!",
                                                  "連接到印表機化敗!"};
inline constexpr TriText kPrintPageFailed{"Operation of Print Failed!", "打印失败!", "列印失敗!"};
inline constexpr TriText kPrintErrorCaption{"Error", "错误", "錯誤"};

// Header of the report page.
inline constexpr TriText kReportFile{"File : %s", "文件名称：%s", "文件名稱：%s"};
// Labels with no conversion end in ": " in English and in a full-width '：' in Chinese, with no
// trailing space.
inline constexpr TriText kReportFileDate{"File Date : ", "文件日期：", "文件日期："};
inline constexpr TriText kReportCable{"Cable : %s", "光缆编号：%s", "光纜編號：%s"};
inline constexpr TriText kReportStartPosition{"Start Postion : %s", "起始位置：%s", "起始位置：%s"};
inline constexpr TriText kReportLaunchFiber{"Launch Fiber : ", "发射光纤：", "發射光纖："};
inline constexpr TriText kReportFiber{"Fiber : %s", "光纤编号：%s", "光纖編號：%s"};
inline constexpr TriText kReportEndPosition{"End Postion : %s", "终止位置：%s", "終止位置：%s"};
inline constexpr TriText kReportReceiveFiber{"Receive Fiber : ", "接收光纤：", "接收光纖："};
inline constexpr TriText kReportOperator{"Operator : %s", "操作人员：%s", "操作人員：%s"};
inline constexpr TriText kReportFiberType{"Fiber Type : ", "光纤类型：", "光纖類型："};
inline constexpr TriText kReportDeviceName{"Device Name : %s", "设备名称：%s", "設備名稱：%s"};
inline constexpr TriText kReportWave{"Wave : ", "波长：", "波長："};
inline constexpr TriText kReportRange{"Range : ", "量程：", "量程："};
inline constexpr TriText kReportPulse{"Pulse : ", "脉宽：", "脈寬："};
inline constexpr TriText kReportTestMode{"Test Mode : ", "测试模式：", "測試模式："};
// %d needs an int, so through the variadic call a value of another type must be cast to int first.
inline constexpr TriText kReportAverageTimes{"Average Times : %d", "平均次数：%d", "平均次數：%d"};
// Five decimals: an index of 1.4682 prints as "Ior : 1.46820".
inline constexpr TriText kReportIor{"Ior : %.5f", "折射率：%.5f", "折射率：%.5f"};
inline constexpr TriText kReportStandardTable{"Event table: standard analysis", "事件表：标准分析", "事件表：標準分析"};
inline constexpr TriText kReportEnhancedTable{"Event table: enhanced analysis", "事件表：增强分析", "事件表：增強分析"};
// Two decimals: for example, 3 prints as "End Threshold : 3.00".
inline constexpr TriText kReportEndThreshold{"End Threshold : %.2f", "末端门限：%.2f", "末端門限：%.2f"};
inline constexpr TriText kReportLossThreshold{"Non-Reflection Threshold : %.2f", "非反射门限：%.2f",
                                              "非反射門限：%.2f"};
// The three thresholds share the %.2f format, one double each.
inline constexpr TriText kReportReflectanceThreshold{"Reflection Threshold : %.2f", "反射门限：%.2f", "反射門限：%.2f"};

// Test modes 0 .. 3 (any other value prints as 2) and fiber types of the report page.
inline constexpr std::array<TriText, 4> kReportTestModes{{
    {"Auto-Test", "自动测试", "自動測試"},
    {"Real-Test", "实时测试", "即時測試"},
    {"Average-Test", "平均测试", "平均測試"},
    {"Blind-Test", "盲区测试", "盲區測試"},
}};
// The variant pairs below differ only in their English text. Their Chinese texts are the same, so
// choosing a variant changes only English output.
inline constexpr TriText kReportMultiMode{"MultiMode", "多模", "多模"};
inline constexpr TriText kReportSingleMode{"Singlemode", "单模", "單模"};
inline constexpr TriText kReportSingleModeSpaced{"Single Mode", "单模", "單模"};
inline constexpr TriText kReportDispersionShifted{"Dispersion Shifted", "色散位移", "色散位移"};
inline constexpr TriText kReportDispersionShiftedShort{"DS", "色散位移", "色散位移"};
inline constexpr TriText kReportNonZeroDs{"Non-Zero DS", "非零色散位移", "非零色散位移"};

// Plot heading, sections and link summary.
inline constexpr TriText kReportTestTrace{"Test Trace", "测试曲线图", "測試曲線圖"};
inline constexpr TriText kReportAbSection{"A-B Segment Information", "A-B 段信息", "A-B 段信息"};
inline constexpr TriText kReportAbSectionShort{"A-B Segment", "A-B 段信息", "A-B 段信息"};
// Padded forms add trailing spaces to the English text only; the Chinese is unchanged.
inline constexpr TriText kReportAbSectionPadded{"A-B Segment   ", "A-B 段信息", "A-B 段信息"};
inline constexpr TriText kReportDistanceAb{"Distance(A-B):", "距离(A-B)：", "距離(A-B)："};
// Short English label; the Chinese equals kReportDistanceAb's.
inline constexpr TriText kReportDistanceAbShort{"Dis(A-B):", "距离(A-B)：", "距離(A-B)："};
inline constexpr TriText kReportLossAb{"Loss(A-B):", "损耗(A-B)：", "損耗(A-B)："};
inline constexpr TriText kReportAbAverage{"A-B Average Loss:", "A-B 平均损耗：", "A-B 平均損耗："};
inline constexpr TriText kReportLsaAverage{"LSA Average Loss:", "LSA 平均损耗：", "LSA 平均損耗："};
inline constexpr TriText kReportAbReturnLoss{"A-B Return Loss:", "A-B 回波损耗：", "A-B 回波損耗："};
inline constexpr TriText kReportReturnLossShort{"Return-L:", "回波损耗：", "回波損耗："};
inline constexpr TriText kReportPoints{"A/B Points Information", "A/B 点信息", "A/B 點信息"};
inline constexpr TriText kReportAPosition{"A Postion:", "A 点位置：", "A 點位置："};
inline constexpr TriText kReportBPosition{"B Postion:", "B 点位置：", "B 點位置："};
inline constexpr TriText kReportAPower{"A Power:", "A 点功率：", "A 點功率："};
inline constexpr TriText kReportBPower{"B Power:", "B 点功率：", "B 點功率："};
inline constexpr TriText kReportLink{"Fiber Link Information", "光纤链路信息", "光纖鏈路資訊"};
inline constexpr TriText kReportLinkShort{"Fiber Link", "光纤链路信息", "光纖鏈路資訊"};
inline constexpr TriText kReportLinkPadded{"Fiber Link    ", "光纤链路信息", "光纖鏈路資訊"};
// One %d for the event count: 7 gives "Number: 7". kReportEventNumber is the label-only form with
// no conversion.
inline constexpr TriText kReportNumber{"Number: %d", "事件点数：%d", "事件點數：%d"};
inline constexpr TriText kReportEventNumber{"Event Number: ", "事件点数：", "事件點數："};
inline constexpr TriText kReportEventNumberTight{"Event Number:", "事件点数：", "事件點數："};
inline constexpr TriText kReportLinkLength{"Link Length: ", "链路长度：", "鏈路長度："};
// Length-label variants, plain and then without the trailing space. Both Chinese texts match
// kReportLinkLength.
inline constexpr TriText kReportLength{"Length: ", "链路长度：", "鏈路長度："};
inline constexpr TriText kReportLengthTight{"Length:", "链路长度：", "鏈路長度："};
// %.3f followed by a literal unit: 12.3456 prints "Total Loss: 12.346 dB", and the unit stays "dB"
// in all languages.
inline constexpr TriText kReportTotalLossValue{"Total Loss: %.3f dB", "链路损耗：%.3f dB", "鏈路損耗：%.3f dB"};
inline constexpr TriText kReportTotalLoss{"Total Loss:", "链路损耗：", "鏈路損耗："};
inline constexpr TriText kReportTotalLossShort{"Total-L:", "链路损耗：", "鏈路損耗："};
inline constexpr TriText kReportLinkAverage{"Average Loss: ", "链路平均损耗：", "鏈路平均損耗："};
inline constexpr TriText kReportAverageShort{"Aver.-L:", "平均损耗：", "平均損耗："};
inline constexpr TriText kReportAverageShortSpaced{"Aver.-L: ", "平均损耗：", "平均損耗："};

// Event table.
inline constexpr TriText kReportEventTable{"Event Table", "事件表", "事件表"};
inline constexpr TriText kReportColumnNumber{"No", "序号", "序號"};
inline constexpr TriText kReportColumnType{"Type", "事件类型", "事件類型"};
// By length unit: km, kft, mi.
inline constexpr std::array<TriText, 3> kReportColumnDistance{{
    {"Dis(km)", "距离(km)", "距離(km)"},
    {"Dis(kft)", "距离(kft)", "距離(kft)"},
    {"Dis(mi)", "距离(mi)", "距離(mi)"},
}};
// Three entries only; as with kReportColumnDistance, [] does not check a unit index beyond 2.
inline constexpr std::array<TriText, 3> kReportColumnAttenuation{{
    {"Aver.-L(dB/km)", "平均损耗(dB/km)", "平均損耗(dB/km)"},
    {"Aver.-L(dB/kft)", "平均损耗(dB/kft)", "平均損耗(dB/kft)"},
    {"Aver.-L(dB/mi)", "平均损耗(dB/mi)", "平均損耗(dB/mi)"},
}};
// Column headers that carry a unit keep it in brackets, as "(dB)", identical across the three
// languages.
inline constexpr TriText kReportColumnEventLoss{"Event-L(dB)", "事件损耗(dB)", "事件損耗(dB)"};
inline constexpr TriText kReportColumnReturnLoss{"Return-L(dB)", "反射损耗(dB)", "反射損耗(dB)"};
inline constexpr TriText kReportColumnLinkLoss{"Link-L(dB)", "链路损耗(dB)", "鏈路損耗(dB)"};
// Event type names of the table: the Chinese texts are four characters each, while English lengths
// vary.
inline constexpr TriText kReportStart{"Start", "光纤起点", "光纖起點"};
inline constexpr TriText kReportDown{"Down", "下降事件", "下降事件"};
inline constexpr TriText kReportDownPadded{"Down ", "下降事件", "下降事件"};
inline constexpr TriText kReportUp{"Up", "上升事件", "上升事件"};
inline constexpr TriText kReportReflect{"Reflect", "反射事件", "反射事件"};
// The Chinese texts hold a space before and after their three characters; English has none.
inline constexpr TriText kReportSplitter{"Splitter", " 分路器 ", " 分路器 "};
inline constexpr TriText kReportEnd{"End", "光纤末端", "光纖末端"};

// Footers.
inline constexpr TriText kReportPageOf{"Page %d / Total %d Pages", "第 %d 页 / 共 %d 页", "第 %d 頁 / 共 %d 頁"};
// Three ints in the order page, part, total: 2, 1 and 5 give "Page 2(1) / Total 5 Pages". The
// Chinese texts keep that order.
inline constexpr TriText kReportPagePartOf{"Page %d(%d) / Total %d Pages", "第 %d(%d) 页 / 共 %d 页",
                                           "第 %d(%d) 頁 / 共 %d 頁"};
inline constexpr TriText kReportDate{"Report Date ：", "报表日期：", "報表日期："};

// Multi-trace sheets.
inline constexpr TriText kSheetReadFailed{"Reading file：%s is failed!", "文件：%s 读取失败", "文件：%s 讀取失敗"};
inline constexpr TriText kSheetFile{"File: %s", "文件：%s", "文件：%s"};
// Tight forms drop the space after the English colon; their Chinese texts equal those of the
// spaced forms.
inline constexpr TriText kSheetFileTight{"File:%s", "文件：%s", "文件：%s"};
inline constexpr TriText kSheetDate{"Date: ", "日期：", "日期："};
inline constexpr TriText kSheetDateTight{"Date:", "日期：", "日期："};
inline constexpr TriText kSheetOperator{"Operator: %s", "操作人员：%s", "操作人員：%s"};
inline constexpr TriText kSheetOperatorTight{"Operator:%s", "操作人员：%s", "操作人員：%s"};
inline constexpr TriText kSheetFiberType{"Fiber Type: ", "光纤类型：", "光纖類型："};
inline constexpr TriText kSheetFiberTypeTight{"Fiber Type:", "光纤类型：", "光纖類型："};
inline constexpr TriText kSheetCable{"Cable: %s", "光缆编号：%s", "光纜編號：%s"};
inline constexpr TriText kSheetCableTight{"Cable:%s", "光缆编号：%s", "光纜編號：%s"};
inline constexpr TriText kSheetFiber{"Fiber: %s", "光纤编号：%s", "光纖編號：%s"};
inline constexpr TriText kSheetFiberTight{"Fiber:%s", "光纤编号：%s", "光纖編號：%s"};
inline constexpr TriText kSheetWave{"Wave: ", "波长：", "波長："};
inline constexpr TriText kSheetWaveTight{"Wave:", "波长：", "波長："};
inline constexpr TriText kSheetRange{"Range: ", "量程：", "量程："};
inline constexpr TriText kSheetRangeTight{"Range:", "量程：", "量程："};
inline constexpr TriText kSheetPulse{"Pulse: ", "脉宽：", "脈寬："};
inline constexpr TriText kSheetPulseTight{"Pulse:", "脉宽：", "脈寬："};
inline constexpr TriText kSheetTestMode{"Test Mode: ", "测试模式：", "測試模式："};
inline constexpr TriText kSheetTestModeTight{"Test Mode:", "测试模式：", "測試模式："};
inline constexpr TriText kSheetAverageTimes{"Average Times: %d", "平均次数：%d", "平均次數：%d"};
inline constexpr TriText kSheetAverageTimesTight{"Average Times:%d", "平均次数：%d", "平均次數：%d"};
// Same five decimals as kReportIor, without the space before the colon.
inline constexpr TriText kSheetIor{"Ior: %.5f", "折射率：%.5f", "折射率：%.5f"};
// %i and %d print an int the same way in printf, so the arguments match those of kReportPageOf:
// page, then total.
inline constexpr TriText kSheetPageOf{"Page %i / Total %i Pages", "第 %i 页 / 共 %i 页", "第 %i 頁 / 共 %i 頁"};

}  // namespace lumetra::texts
