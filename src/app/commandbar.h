// The menu bar and the toolbar buttons of the main window, built from the command table, with
// their captions, tooltips and enable rule.
#pragma once

#include <QObject>
#include <functional>
#include <map>

#include "app/commandtable.h"
#include "app/lumetralayout.h"

class QAction;
class QFrame;
class QMenu;
class QMenuBar;
class QToolButton;
class QWidget;

namespace lumetra {

// What the enable rule depends on.
struct CommandState {
    bool tracesLoaded = false;
    bool canUndo = false;
    bool canRedo = false;
};

class CCommandBar : public QObject {
    Q_OBJECT
public:
    // Creates the menu bar (owned by window) and the toolbar strip and buttons (children of client;
    // object names "menu<id>", "toolbarStrip", "button<id>"). Every menu item and button calls run
    // with its command.
    CCommandBar(QWidget* window, QWidget* client, UiLanguage language, std::function<void(Command)> run);

    QMenuBar* MenuBar() const { return menuBar_; }

    // Menu captions with their access keys and, except with language 2, the tooltips.
    void SetTexts();
    // Commands that need traces are enabled once traces are loaded, undo and redo while there is a
    // step; commands whose dialogs are not part of the program stay disabled.
    void SetEnabled(const CommandState& state);
    bool IsEnabled(Command command) const;
    // Makes the command's menu item checkable and checks or clears it.
    void SetChecked(Command command, bool checked);
    // Gives the strip and the buttons their rectangles of the layout.
    void Place(const MainWindowLayout& layout);

private:
    const UiLanguage language_;
    QMenuBar* menuBar_;
    QFrame* strip_ = nullptr;
    std::map<Command, QAction*> actions_;
    std::map<Command, QToolButton*> buttons_;
    std::vector<std::pair<QMenu*, const MenuPopup*>> popups_;
};

}  // namespace lumetra
