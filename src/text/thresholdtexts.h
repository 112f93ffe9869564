// Texts of the analysis thresholds dialog.
#pragma once

#include "text/language.h"

namespace lumetra::texts {

// In each TriText the strings stand in the order English, Simplified Chinese, Traditional Chinese.
inline constexpr TriText kThresholdCaption{"Set Analyse Threshold", "设置分析阈值", "設置分析閾值"};
inline constexpr TriText kLossThresholdLabel{"Analyse Threshold :", "分析损耗阈值：", "分析損耗閾值："};
inline constexpr TriText kReturnLossThresholdLabel{"Return Loss Threshold :", "反射损耗阈值：", "反射損耗閾值："};
inline constexpr TriText kEndThresholdLabel{"End Loss Threshold :", "结束损耗阈值：", "結束損耗閾值："};
// Captions of the dialog's two buttons.
inline constexpr TriText kThresholdOk{"OK", "确定", "確定"};
inline constexpr TriText kThresholdCancel{"Cancel", "取消", "取消"};

// Shown when a threshold field is left empty.
inline constexpr TriText kThresholdEmpty{"Please make sure the value of threshold is not empty!",
                                         "阈值项不能为空，请先设置阈值！", "閾值項不能為空，請先設置閾值！"};
// The limits are written out in all three forms of each message, so a changed range must be edited
// in every string of its TriText.
inline constexpr TriText kLossThresholdRange{
    "Please make sure the value of analyse threshold is between 0.01 and 30.00!",
    "分析损耗阈值范围在[0.01, 30.00]，请确认！", "分析損耗閾值範圍在[0.01, 30.00]，請確認！"};
inline constexpr TriText kReturnLossThresholdRange{
    "Please make sure the value of return loss threshold is between 10.00 and 60.00!",
    "反射损耗阈值范围在[10.00, 60.00]，请确认！", "反射損耗閾值範圍在[10.00, 60.00]，請確認！"};
inline constexpr TriText kEndThresholdRange{
    "Please make sure the value of end loss threshold is between 1.00 and 30.00!",
    "结束损耗阈值范围在[1.00, 30.00]，请确认！", "結束損耗閾值範圍在[1.00, 30.00]，請確認！"};

}  // namespace lumetra::texts
