// Messages of the event editing commands (add, delete, modify an event row).
#pragma once

#include "text/language.h"

namespace lumetra::texts {

// Refusal of an added event when the list is already full; the user has to delete a row before
// adding.
inline constexpr TriText kTooManyEvents{"Too many Event point already，please delete it first!",
                                        "事件点已达最大，请先删除！", "事件點已達最大，請先刪除！"};
// Refusal of an added event that lies on an existing event or too close to one; the Chinese forms
// name both cases.
inline constexpr TriText kEventTooClose{
    "The add event point is too close to the existing event point, please reset it!",
    "添加事件点不能与已有事件点相同或相距太近，请重设！", "添加事件點不能與已有事件點相同或相距太近，請重設！"};
// The delete and modify messages share their English texts, but the Chinese texts differ, so each
// command keeps its own constant.
inline constexpr TriText kDeleteNoEvents{"Not have event points!", "当前曲线没有事件点！", "當前曲線沒有事件點！"};
inline constexpr TriText kDeleteNoRow{"Please choice one event point from event table!",
                                      "请先从事件表中选择需要删除的事件点！", "請先從事件表中選擇需要刪除的事件點！"};
// The start event always stays, so deleting its row is refused.
inline constexpr TriText kDeleteStartEvent{"The Start event cannot be deleted!", "光纤起点不能删除！",
                                           "光纖起點不能刪除！"};
inline constexpr TriText kModifyNoEvents{"Not have event points!", "当前没有可修改的事件点！",
                                         "當前沒有可修改的事件點！"};
inline constexpr TriText kModifyNoRow{"Please choice one event point from event table!",
                                      "请先从事件表中选择需要修改事件点！", "請先從事件表中選擇需要修改事件點！"};

}  // namespace lumetra::texts
