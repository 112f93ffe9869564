// Messages of the event analysis.
#pragma once

#include "text/language.h"

namespace lumetra::texts {

// The launch or receive fiber could not be placed into the event list; the events are still measured.
inline constexpr TriText kLaunchReceiveFailed{"It is failed to set launch and reveive fiber!", "设置发射接收光纤失败！",
                                              "設定發射接收光纖失敗！"};

}  // namespace lumetra::texts
