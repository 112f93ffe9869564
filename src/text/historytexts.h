// Texts of unsaved changes, undo and redo and the save report of the main window.
#pragma once

#include "text/language.h"

namespace lumetra::texts {

// Menu items of the event analysis menu.
inline constexpr TriText kUndoItem{"Undo", "撤销", "復原"};
inline constexpr TriText kRedoItem{"Redo", "重做", "重做"};

// The question before the window closes or another file replaces edited traces, and its buttons.
inline constexpr TriText kSaveChangesCaption{"Save changes?", "保存修改？", "儲存修改？"};
inline constexpr TriText kSaveChangesQuestion{"The traces have changes that are not saved. Save them?",
                                              "曲线有尚未保存的修改，是否保存？", "曲線有尚未儲存的修改，是否儲存？"};
inline constexpr TriText kSaveButton{"Save", "保存", "儲存"};
inline constexpr TriText kDiscardButton{"Discard", "不保存", "不儲存"};
inline constexpr TriText kCancelButton{"Cancel", "取消", "取消"};

// After a save: the first line, followed by one line per file written.
inline constexpr TriText kSavedFiles{"Saved:", "已保存：", "已儲存："};

}  // namespace lumetra::texts
