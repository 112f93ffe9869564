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

class CCommandBar : public QObject {
    Q_OBJECT
public:
    // Creates the menu bar (owned by window) and the toolbar strip and buttons (children of client;
    // object names "menu<id>", "toolbarStrip", "button<id>"). Every menu item and button calls run
    // with its command.
    CCommandBar(QWidget* window, QWidget* client, UiLanguage language, std::function<void(Command)> run);

    QMenuBar* MenuBar() const { return menuBar_; }

    // Menu captions and, except with language 2, the tooltips.
    void SetTexts();
    // Commands that need traces are enabled once traces are loaded; commands whose dialogs are not
    // part of the program stay disabled.
    void SetEnabled(bool tracesLoaded);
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
    std::vector<std::pair<QMenu*, const TriText*>> popups_;
};

}  // namespace lumetra
