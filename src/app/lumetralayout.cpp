#include "app/lumetralayout.h"

#include <algorithm>
#include <span>

namespace lumetra {

namespace {

struct ToolbarSlot {
    int id;
    int base;
    int step;  // multiples of gx added to base
    int width;
};
constexpr ToolbarSlot kToolbarSlots[] = {
    {1001, 6, 0, 32},    {1003, 40, 1, 32},   {1004, 76, 2, 30},   {1005, 108, 3, 30},  {1006, 140, 4, 30},
    {1007, 172, 5, 30},  {1012, 204, 6, 30},  {1008, 236, 7, 30},  {1009, 268, 8, 30},  {1010, 300, 9, 30},
    {1011, 332, 10, 30}, {1039, 365, 11, 30}, {1038, 398, 12, 30}, {1040, 431, 13, 30}, {1041, 463, 14, 30},
    {1042, 495, 15, 30}, {1043, 527, 16, 30},
};

constexpr int kRowHeight = 20;
constexpr int kCellWidth = 70;

struct Cell {
    int x;  // offset from the client's right edge
    int width;
};
using RowCells = std::array<Cell, 4>;

// The label/value grid shared by the fiber rows and by the Chinese test-condition rows.
constexpr RowCells kUniformRow = {{{-349, kCellWidth}, {-279, kCellWidth}, {-159, kCellWidth}, {-89, kCellWidth}}};
// English test-condition rows: the value column differs per row, the second label is wider in row 2.
constexpr std::array<RowCells, 4> kEnglishTestRows = {{
    {{{-349, kCellWidth}, {-284, kCellWidth}, {-159, kCellWidth}, {-109, 90}}},
    {{{-349, kCellWidth}, {-284, kCellWidth}, {-159, 100}, {-64, 52}}},
    {{{-349, kCellWidth}, {-284, kCellWidth}, {-159, kCellWidth}, {-104, kCellWidth}}},
    {{{-349, kCellWidth}, {-284, kCellWidth}, {-159, kCellWidth}, {-79, kCellWidth}}},
}};

constexpr std::array<std::array<int, 4>, 4> kTestRowIds = {{
    {1014, 1015, 1016, 1017},
    {1018, 1019, 1020, 1021},
    {1022, 1023, 1024, 1025},
    {1026, 1027, 1036, 1037},
}};

// Inner right edge of the side panel's group boxes, relative to the client's right edge.
constexpr int kPanelInnerRight = -14;

// Cells keep their x; a cell is widened up to the next cell (the last one up to the group box's
// inner edge) so that a caption longer than its nominal width is not cut off.
void PlaceRow(MainWindowLayout& layout, int wc, int y, std::span<const int> rowIds, std::span<const Cell> cells) {
    for (size_t i = 0; i < rowIds.size(); ++i) {
        const int right = i + 1 < cells.size() ? cells[i + 1].x - 2 : kPanelInnerRight;
        const int width = std::max(cells[i].width, right - cells[i].x);
        layout.controls[rowIds[i]] = QRect(wc + cells[i].x, y, width, kRowHeight);
    }
}

}  // namespace

std::optional<QRect> MainWindowLayout::RectOf(int id) const {
    const auto found = controls.find(id);
    if (found == controls.end()) return std::nullopt;
    return found->second;
}

MainWindowLayout ComputeLayout(QSize client, bool chinese) {
    const int wc = client.width();
    const int hc = client.height();
    const int gx = std::clamp((wc - 940) / 20, 0, 8);
    const int gy = std::clamp((hc - 592) / 10, -3, 6);
    const int spare = hc - 10 * gy - 583;
    auto halves = [gy](int k) { return gy * k / 2; };

    MainWindowLayout layout;
    auto& at = layout.controls;
    at[ids::kToolbarStrip] = QRect(0, 0, wc - 372, 44);
    for (const ToolbarSlot& slot : kToolbarSlots) {
        at[slot.id] = QRect(slot.base + slot.step * gx, 7, slot.width, 32);
    }

    at[ids::kTestConditionGroup] = QRect(wc - 364, 8, 354, 170 + 4 * gy);
    at[ids::kFiberGroup] = QRect(wc - 364, 192 + 5 * gy, 354, 90 + 2 * gy);
    at[ids::kFileGroup] = QRect(wc - 364, 294 + 8 * gy, 354, 91 + 2 * gy);

    const int testRowY[] = {34 + halves(1), 70 + halves(3), 106 + halves(5), 142 + halves(7)};
    for (size_t row = 0; row < kTestRowIds.size(); ++row) {
        PlaceRow(layout, wc, testRowY[row], kTestRowIds[row], chinese ? kUniformRow : kEnglishTestRows[row]);
    }
    PlaceRow(layout, wc, 218 + halves(11), std::array{1045, 1046, 1049, 1050}, kUniformRow);
    PlaceRow(layout, wc, 250 + halves(13), std::array{1047, 1048, 1051, 1052}, kUniformRow);
    constexpr std::array<Cell, 2> kFileRow = {{{-349, kCellWidth}, {-279, 260}}};
    PlaceRow(layout, wc, 320 + halves(17), std::array{1031, 1032}, kFileRow);
    PlaceRow(layout, wc, 344 + halves(18), std::array{1033, 1034}, kFileRow);
    at[ids::kVerdictLine] = QRect(wc - 349, 366 + halves(19), 335, kRowHeight);

    layout.fileListShown = spare >= 101;
    if (layout.fileListShown) {
        at[ids::kFileListLabel] = QRect(wc - 362, 398 + 11 * gy, 100, 20);
        at[ids::kAddButton] = QRect(wc - 168, 396 + 11 * gy, 70, 28);
        at[ids::kClearButton] = QRect(wc - 82, 396 + 11 * gy, 70, 28);
        at[ids::kFileList] = QRect(wc - 364, 430 + 11 * gy, 354, hc - 11 * gy - 640);
    }

    at[ids::kEventTable] = QRect(2, hc - 200, wc - 4, 198);
    const int c = (wc - 934) / 8;
    layout.eventColumnWidths =
        chinese ? std::array<int, kEventTableColumns>{60, c + 100, c + 120, c + 156, c + 156, c + 156, c + 156}
                : std::array<int, kEventTableColumns>{52, c + 100, c + 120, c + 178, c + 152, c + 152, c + 152};
    return layout;
}

}  // namespace lumetra
