/*
 * Holds the fixed description of each main-window command and the layout of the menu bar and
 * toolbar, and answers lookups on them. kCommands has exactly one row for each Command enumerator.
 * The toolbar order, the four pop-up item lists and the plain menu-bar items are separate arrays
 * of Command values that refer back to those rows. InfoOf and CommandForKey search the rows one by
 * one, and the span getters return views of the arrays, which live for the whole program.
 */
#include "app/commandtable.h"

#include <Qt>
#include <algorithm>
#include <array>

#include "text/bidirtexts.h"
#include "text/historytexts.h"
#include "text/mainwindowtexts.h"

namespace lumetra {

namespace {

using namespace texts;

// clang-format off
constexpr std::array kCommands = {
    //          command                      menu   button key             caption                  tooltip                 icon                            traces available access shortcut
    CommandInfo{Command::OpenFile,          32781, 1001, 0,               &kOpenFileItem,          &kOpenFileTip,          ":/icons/open.svg",             false, true, 'O' , "Ctrl+O"},
    CommandInfo{Command::SaveFile,          32782, 1003, 0,               &kSaveFileItem,          &kSaveFileTip,          ":/icons/save.svg",             true,  true, 'S' , "Ctrl+S"},
    CommandInfo{Command::Preview,           32810, 0,    0,               &kPreviewItem,           nullptr,                "",                             true,  true, 'V' , "Ctrl+Shift+P"},
    CommandInfo{Command::Print,             32812, 0,    0,               &kPrintItem,             nullptr,                "",                             true,  true, 'P' , "Ctrl+P"},
    CommandInfo{Command::BatPrint,          32814, 0,    0,               &kBatPrintItem,          nullptr,                "",                             false, true, 'B' , ""},
    CommandInfo{Command::SorFormat,         32830, 0,    0,               &kSorFormatItem,         nullptr,                "",                             false, true, 'F' , ""},
    CommandInfo{Command::ImportText,        32783, 0,    0,               &kExitItem,              nullptr,                "",                             false, true, 'X' , ""},
    CommandInfo{Command::MagnifyHorizontal, 32785, 1004, Qt::Key_D,       &kHorizontalMagnifyItem, &kHorizontalMagnifyTip, ":/icons/magnify-horizontal.svg", true, true, 'H' , ""},
    CommandInfo{Command::ReduceHorizontal,  32784, 1005, Qt::Key_A,       &kHorizontalReduceItem,  &kHorizontalReduceTip,  ":/icons/reduce-horizontal.svg", true,  true, 'I' , ""},
    CommandInfo{Command::MagnifyVertical,   32787, 1006, Qt::Key_W,       &kVerticalMagnifyItem,   &kVerticalMagnifyTip,   ":/icons/magnify-vertical.svg", true,  true, 'V' , ""},
    CommandInfo{Command::ReduceVertical,    32786, 1007, Qt::Key_S,       &kVerticalReduceItem,    &kVerticalReduceTip,    ":/icons/reduce-vertical.svg",  true,  true, 'N' , ""},
    CommandInfo{Command::MoveUp,            32793, 1010, Qt::Key_Up,      &kMoveUpItem,            &kMoveUpTip,            ":/icons/move-up.svg",          true,  true, 'U' , ""},
    CommandInfo{Command::MoveDown,          32795, 1011, Qt::Key_Down,    &kMoveDownItem,          &kMoveDownTip,          ":/icons/move-down.svg",        true,  true, 'D' , ""},
    CommandInfo{Command::Init,              0,     1012, Qt::Key_I,       nullptr,                 &kInitTip,              ":/icons/init.svg",             true,  true, 0   , ""},
    CommandInfo{Command::ChangeCurve,       32788, 1038, Qt::Key_C,       &kChangeWaveItem,        &kChangeCurveTip,       ":/icons/change-curve.svg",     true,  true, 'C' , ""},
    CommandInfo{Command::MoveLeft,          32789, 1008, Qt::Key_Left,    &kMoveLeftItem,          &kMoveLeftTip,          ":/icons/move-left.svg",        true,  true, 'L' , ""},
    CommandInfo{Command::MoveRight,         32790, 1009, Qt::Key_Right,   &kMoveRightItem,         &kMoveRightTip,         ":/icons/move-right.svg",       true,  true, 'R' , ""},
    CommandInfo{Command::ChangeAb,          0,     1039, Qt::Key_P,       nullptr,                 &kChangeAbTip,          ":/icons/change-ab.svg",        true,  true, 0   , ""},
    CommandInfo{Command::Threshold,         32827, 0,    0,               &kThresholdItem,         nullptr,                "",                             true,  true, 'T' , ""},
    CommandInfo{Command::Analyse,           32819, 1040, Qt::Key_K,       &kAnalyseItem,           &kAnalyseTip,           ":/icons/analyse.svg",          true,  true, 'A' , ""},
    CommandInfo{Command::StandardAnalysis,  32832, 0,    0,               &kStandardAnalysisItem,  nullptr,                "",                             false, true, 'S' , ""},
    CommandInfo{Command::EnhancedAnalysis,  32833, 0,    0,               &kEnhancedAnalysisItem,  nullptr,                "",                             false, true, 'N' , ""},
    CommandInfo{Command::AddEvent,          32820, 1041, 0,               &kAddEventItem,          &kAddEventTip,          ":/icons/add-event.svg",        true,  true, 'D' , ""},
    CommandInfo{Command::DeleteEvent,       32821, 1042, 0,               &kDeleteEventItem,       &kDeleteEventTip,       ":/icons/delete-event.svg",     true,  true, 'E' , ""},
    CommandInfo{Command::ChangeEvent,       32822, 1043, 0,               &kChangeEventItem,       &kChangeEventTip,       ":/icons/change-event.svg",     true,  true, 'H' , ""},
    CommandInfo{Command::FiberInformation,  32824, 0,    0,               &kFiberInformationMenu,  nullptr,                "",                             true,  true, 'I' , ""},
    CommandInfo{Command::Bidirectional,     32842, 0,    0,               &kBidirCommand,          nullptr,                "",                             true,  true, 'B' , ""},
    CommandInfo{Command::Undo,              32840, 0,    0,               &kUndoItem,              nullptr,                "",                             false, true, 'U' , "Ctrl+Z"},
    CommandInfo{Command::Redo,              32841, 0,    0,               &kRedoItem,              nullptr,                "",                             false, true, 'R' , "Ctrl+Shift+Z"},
    CommandInfo{Command::About,             32797, 0,    0,               &kAboutMenu,             nullptr,                "",                             false, true, 'A' , ""},
};
// clang-format on

constexpr std::array kToolbar = {Command::OpenFile,
                                 Command::SaveFile,
                                 Command::MagnifyHorizontal,
                                 Command::ReduceHorizontal,
                                 Command::MagnifyVertical,
                                 Command::ReduceVertical,
                                 Command::Init,
                                 Command::MoveLeft,
                                 Command::MoveRight,
                                 Command::MoveUp,
                                 Command::MoveDown,
                                 Command::ChangeAb,
                                 Command::ChangeCurve,
                                 Command::Analyse,
                                 Command::AddEvent,
                                 Command::DeleteEvent,
                                 Command::ChangeEvent};

// The File menu items, in menu order. Together with the other three pop-up lists and kPlainItems,
// this covers every row that has a menu id. Init and ChangeAb have menu id 0 and no caption, so
// they appear only on the toolbar. In kToolbar, Init follows ReduceVertical, and MoveLeft and
// MoveRight come before MoveUp and MoveDown, unlike the table's order.
constexpr std::array kFileItems = {Command::OpenFile, Command::SaveFile,  Command::Preview,   Command::Print,
                                   Command::BatPrint, Command::SorFormat, Command::ImportText};
// The Wave menu. Its access keys H, I, V, N, U, D and C are distinct within this menu; the same
// letters recur in other pop-ups, as V does for Preview in the File menu.
constexpr std::array kWaveItems = {Command::MagnifyHorizontal, Command::ReduceHorizontal, Command::MagnifyVertical,
                                   Command::ReduceVertical,    Command::MoveUp,           Command::MoveDown,
                                   Command::ChangeCurve};
// The mark-line menu holds only the two marker moves; their rows also give them the Left and Right
// arrow keys and toolbar buttons.
constexpr std::array kMarkLineItems = {Command::MoveLeft, Command::MoveRight};
// The Event menu, with ten items. StandardAnalysis, EnhancedAnalysis, Undo and Redo have
// needsTraces false, so they are not tied to a loaded trace group. Threshold, the two analysis
// choices, Bidirectional, Undo and Redo have no toolbar button.
constexpr std::array kEventItems = {
    Command::Threshold, Command::Analyse,     Command::StandardAnalysis, Command::EnhancedAnalysis,
    Command::AddEvent,  Command::DeleteEvent, Command::ChangeEvent,      Command::Bidirectional,
    Command::Undo,      Command::Redo};
// The menu bar's pop-ups in order, with access keys F, W, M and E. Each items span points into one
// of the static arrays above, so it stays valid as long as the program runs.
constexpr std::array kPopups = {MenuPopup{&kFileMenu, 'F', kFileItems}, MenuPopup{&kWaveMenu, 'W', kWaveItems},
                                MenuPopup{&kMarkLineMenu, 'M', kMarkLineItems},
                                MenuPopup{&kEventAnalyseMenu, 'E', kEventItems}};
// These items sit directly on the menu bar after the pop-ups, with no sub-menu. Their rows carry
// captions and access keys just like the pop-up items.
constexpr std::array kPlainItems = {Command::FiberInformation, Command::About};

}  // namespace

// Searches the thirty rows one by one and dereferences the result with no end check. This relies
// on every Command enumerator having a row, so a new enumerator needs its row before it is looked
// up.
const CommandInfo& InfoOf(Command command) {
    return *std::find_if(kCommands.begin(), kCommands.end(),
                         [command](const CommandInfo& info) { return info.command == command; });
}

const CommandInfo* CommandForKey(int key) {
    // 0 is the table's marker for "no key". Without this check, a zero key would match the first
    // keyless row, OpenFile.
    if (key == 0) return nullptr;
    // The keys in the table are distinct, so the first match is the only one; Qt::Key_D, for
    // example, finds the MagnifyHorizontal row.
    const auto found =
        std::find_if(kCommands.begin(), kCommands.end(), [key](const CommandInfo& info) { return info.key == key; });
    return found == kCommands.end() ? nullptr : &*found;
}

// Seventeen buttons, and the row of each one has a toolbar id, a tooltip and an icon path.
std::span<const Command> ToolbarCommands() {
    return kToolbar;
}
std::span<const MenuPopup> MenuPopups() {
    return kPopups;
}
std::span<const Command> PlainMenuItems() {
    return kPlainItems;
}

}  // namespace lumetra
