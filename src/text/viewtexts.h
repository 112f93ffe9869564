// Texts of the trace view and its A-B information bar.
#pragma once

#include <string_view>

#include "text/language.h"

namespace lumetra {

// Labels of the information bar.
inline constexpr TriText kLossAbLabel{"Loss(A-B):", "损耗(A-B)：", "損耗(A-B)："};
inline constexpr TriText kEventLossLabel{"  Event-L:", "事件损耗：", "事件損耗："};
inline constexpr TriText kReflectLossLabel{"Reflect-L:", "反射损耗：", "反射損耗："};
inline constexpr TriText kAverageLossLabel{"Average-L:", "平均损耗：", "平均損耗："};
inline constexpr TriText kDistanceAbLabel{"Dis(A-B):", "距离(A-B)：", "距離(A-B)："};

// Failures of the vertical steps (not shown with language code 2).
inline constexpr TriText kVerticalMagnifyFailed{"V-Zoom In Failed!", "垂直放大失败！", "垂直放大失敗！"};
inline constexpr TriText kVerticalReduceFailed{"V-Zoom Out Failed!", "垂直缩小失败！", "垂直縮小失敗！"};

// Messages with one form, shown as they are in every language.
inline constexpr std::string_view kMarkerAOutsideTrace = "error 1";
inline constexpr std::string_view kMarkerBOutsideAfterMagnify = "error 22";
inline constexpr std::string_view kMarkerBOutsideAfterReduce = "error 23";
inline constexpr std::string_view kNegativeStart = "X_Start can not < 0";
inline constexpr std::string_view kClickBeyondTrace = "Error 21";
inline constexpr std::string_view kPlotTooSmall = "error pixel 1!";
inline constexpr std::string_view kPlotTooLarge = "error pixel 2!";
inline constexpr std::string_view kPlotNarrowerThan512 = "Show Pixels >= 512！";

}  // namespace lumetra
