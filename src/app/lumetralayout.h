// Placement of the main window's controls for a client area size.
#pragma once

#include <QRect>
#include <QSize>
#include <array>
#include <map>
#include <optional>

#include "analysis/eventtable.h"

namespace lumetra {

// Control ids of the main window, as the layout and the texts address them.
namespace ids {
inline constexpr int kToolbarStrip = 1002;
inline constexpr int kTestConditionGroup = 1013;
inline constexpr int kFiberGroup = 1044;
inline constexpr int kFileGroup = 1030;
inline constexpr int kEventTable = 1035;
inline constexpr int kFileListLabel = 1053;
inline constexpr int kFileList = 1064;
inline constexpr int kAddButton = 1080;
inline constexpr int kClearButton = 1081;
inline constexpr int kVerdictLine = 1090;  // the judgement's verdict, the File group's last row
}  // namespace ids

struct MainWindowLayout {
    std::map<int, QRect> controls;  // every placed control by id, the file list block only when shown
    bool fileListShown = false;
    std::array<int, kEventTableColumns> eventColumnWidths{};

    // The rectangle of a control; empty for a control the layout does not place.
    std::optional<QRect> RectOf(int id) const;
};

// chinese: the column grid of the two Chinese languages.
MainWindowLayout ComputeLayout(QSize client, bool chinese);

}  // namespace lumetra
