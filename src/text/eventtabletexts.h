// Texts of the event table: column headers and the type texts of its rows.
#pragma once

#include <array>

#include "text/language.h"

namespace lumetra::texts {

// Type texts of the table rows; Down, Up and Reflect have the same Chinese as the dialog's three
// kEventTypeItems, though the English is shorter.
inline constexpr TriText kEventStart{"Start", "光纤起点", "光纖起點"};
inline constexpr TriText kEventEnd{"End", "光纤末端", "光纖末端"};
inline constexpr TriText kEventDown{"Down", "下降事件", "下降事件"};
inline constexpr TriText kEventUp{"Up", "上升事件", "上升事件"};
inline constexpr TriText kEventReflect{"Reflect", "反射事件", "反射事件"};
inline constexpr TriText kEventSplitter{"Splitter", "分路器", "分路器"};
// Type text of a section row in the table.
inline constexpr TriText kSection{"Section", "段", "段"};

inline constexpr TriText kColumnNumber{"No", "编号", "編號"};
inline constexpr TriText kColumnType{"Type", "类型", "類型"};
// By length unit: km, kft, mi.
inline constexpr std::array<TriText, 3> kColumnDistance{{
    {"Distance(km)", "距离(km)", "距離(km)"},
    {"Distance(kft)", "距离(kft)", "距離(kft)"},
    {"Distance(mi)", "距离(mi)", "距離(mi)"},
}};
// Indexed by length unit in the same order as kColumnDistance (km, kft, mi), so an index must stay
// below 3.
inline constexpr std::array<TriText, 3> kColumnAverageAttenuation{{
    {"Average Attenuation(dB/km)", "平均衰减损耗(dB/km)", "平均衰減損耗(dB/km)"},
    {"Average Attenuation(dB/kft)", "平均衰减损耗(dB/kft)", "平均衰減損耗(dB/kft)"},
    {"Average Attenuation(dB/mi)", "平均衰减损耗(dB/mi)", "平均衰減損耗(dB/mi)"},
}};
// One header covers both event and section losses, as the Chinese wording "事件/段" shows.
inline constexpr TriText kColumnLoss{"Attenuation(dB)", "事件/段损耗(dB)", "事件/段損耗(dB)"};
inline constexpr TriText kColumnReflectance{"Reflect Attenuatin(dB)", "反射衰减损耗(dB)", "反射衰減損耗(dB)"};
inline constexpr TriText kColumnLinkLoss{"Link Attenuation(dB)", "链路衰减损耗(dB)", "鏈路衰減損耗(dB)"};

}  // namespace lumetra::texts
