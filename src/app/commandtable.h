// The commands of the main window: their menu and toolbar ids, keys, captions, tooltips, icons and
// enable rules, and the order of the menu bar.
#pragma once

#include <span>
#include <string_view>

#include "text/language.h"

namespace lumetra {

enum class Command {
    OpenFile,
    SaveFile,
    Preview,
    Print,
    BatPrint,
    SorFormat,
    ImportText,
    MagnifyHorizontal,
    ReduceHorizontal,
    MagnifyVertical,
    ReduceVertical,
    MoveUp,
    MoveDown,
    Init,
    ChangeCurve,
    MoveLeft,
    MoveRight,
    ChangeAb,
    Threshold,
    Analyse,
    StandardAnalysis,
    EnhancedAnalysis,
    AddEvent,
    DeleteEvent,
    ChangeEvent,
    FiberInformation,
    Bidirectional,
    Undo,
    Redo,
    About,
};

struct CommandInfo {
    Command command;
    int menuId;                 // 0 when the command has no menu item
    int toolbarId;              // 0 when it has no toolbar button
    int key;                    // Qt::Key, 0 when it has no key
    const TriText* caption;     // menu item caption, nullptr without a menu item
    const TriText* tooltip;     // toolbar tooltip, nullptr without a button
    std::string_view icon;      // resource path of the button image
    bool needsTraces;           // available only once a trace group has been loaded
    bool available;             // false while its dialog is not part of the program yet
    char accessKey;             // the menu caption's Alt+letter, 0 without a menu item
    std::string_view shortcut;  // the menu item's key sequence in portable text, empty for none
};

const CommandInfo& InfoOf(Command command);
// The command a key runs, or nullptr.
const CommandInfo* CommandForKey(int key);

// Toolbar buttons in the order they are laid out.
std::span<const Command> ToolbarCommands();

struct MenuPopup {
    const TriText* caption;
    char accessKey;
    std::span<const Command> items;
};
// The pop-up menus of the menu bar, in order; the plain items follow them.
std::span<const MenuPopup> MenuPopups();
std::span<const Command> PlainMenuItems();

}  // namespace lumetra
