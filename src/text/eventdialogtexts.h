// Texts of the event dialog (add and modify an event row).
#pragma once

#include <array>

#include "text/language.h"

namespace lumetra::texts {

// The add and change captions pair with the Add and Update buttons below; the dialog shows one
// caption and one button for each use.
inline constexpr TriText kAddEventCaption{"Add Event Point", "添加事件点", "添加事件點"};
inline constexpr TriText kChangeEventCaption{"Change Event Point", "修改事件点", "修改事件點"};
inline constexpr TriText kEventNoLabel{"Event No:", "事件编号：", "事件編號："};
inline constexpr TriText kEventTypeLabel{"Event Type:", "事件类型：", "事件類型："};
inline constexpr TriText kDistanceLabel{"Dinstance:", "距离：", "距離："};
// Labels of the four value fields whose allowed ranges the messages below give.
inline constexpr TriText kDialogAverageLossLabel{"Average Loss:", "平均损耗：", "平均損耗："};
inline constexpr TriText kDialogEventLossLabel{"Event Loss:", "事件损耗：", "事件損耗："};
inline constexpr TriText kDialogReturnLossLabel{"Return Loss:", "反射损耗：", "反射損耗："};
inline constexpr TriText kDialogLinkLossLabel{"Link Loss:", "链路损耗：", "鏈路損耗："};
inline constexpr TriText kEventAddButton{"Add", "添加", "添加"};
inline constexpr TriText kEventUpdateButton{"Update", "修改", "修改"};
inline constexpr TriText kEventCancelButton{"Cancel", "取消", "取消"};
// Type items 0 (loss), 1 (gain), 2 (reflective).
inline constexpr std::array<TriText, 3> kEventTypeItems{{
    {"Down Event", "下降事件", "下降事件"},
    {"Up Event", "上升事件", "上升事件"},
    {"Reflect Event", "反射事件", "反射事件"},
}};

// The distance message takes the lower and upper bound ("%.5f").
inline constexpr TriText kDistanceRange{"The Val of distance is wrong, and be sure val between %.5f and %.5f.",
                                        "距离值设置错误，值范围在[%.5f, %.5f]，请重设！",
                                        "距離值設置錯誤，值範圍在[%.5f, %.5f]，請重設！"};
// The average loss bounds, 0.0 to 100.0, are written into the texts themselves; if the dialog's
// check changes, all three languages must change with it.
inline constexpr TriText kAverageLossRange{"The Val of average loss is wrong, and be sure val between 0.0 and 100.0.",
                                           "平均损耗值设置错误，值范围在[0.0, 100.0]，请重设！",
                                           "平均損耗值設置錯誤，值範圍在[0.0, 100.0]，請重設！"};
// The only field whose text allows negative values, from -20.0 to 20.0.
inline constexpr TriText kEventLossRange{"The Val of event loss is wrong, and be sure val between -20.0 and 20.0.",
                                         "事件损耗值设置错误，值范围在[-20.0, 20.0]，请重设！",
                                         "事件損耗值設置錯誤，值範圍在[-20.0, 20.0]，請重設！"};
// Return loss may be given from -100.0 to 100.0, and the bounds are fixed in the text.
inline constexpr TriText kReturnLossRange{"The Val of return loss is wrong, and be sure val between -100.0 and 100.0.",
                                          "反射损耗值设置错误，值范围在[-100.0, 100.0]，请重设！",
                                          "反射損耗值設置錯誤，值範圍在[-100.0, 100.0]，請重設！"};
// Link loss, like average loss, is limited to 0.0..100.0 and must not be negative.
inline constexpr TriText kLinkLossRange{"The Val of link loss is wrong, and be sure val between 0.0 and 100.0.",
                                        "链路损耗值设置错误，值范围在[0.0, 100.0]，请重设！",
                                        "鏈路損耗值設置錯誤，值範圍在[0.0, 100.0]，請重設！"};

}  // namespace lumetra::texts
