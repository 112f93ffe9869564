// The menu bar and the toolbar buttons of the main window, built from the command table, with
// their captions, tooltips and enable rule.
#pragma once

#include <QObject>
#include <functional>
#include <map>

#include "app/commandtable.h"

class QAction;
class QMenu;
class QMenuBar;
class QToolButton;
class QWidget;

namespace lumetra {

class CCommandBar : public QObject {
    Q_OBJECT
public:
    // Creates the menu bar (owned by window) and the toolbar strip and buttons (children of client,
    // registered by id in controls). Every menu item and button calls run with its command.
    CCommandBar(QWidget* window, QWidget* client, std::map<int, QWidget*>& controls, UiLanguage language,
                std::function<void(Command)> run);

    QMenuBar* MenuBar() const { return menuBar_; }

    // Menu captions and, except with language 2, the tooltips.
    void SetTexts();
    // Commands that need traces are enabled once traces are loaded; commands whose dialogs are not
    // part of the program stay disabled.
    void SetEnabled(bool tracesLoaded);
    bool IsEnabled(Command command) const;

private:
    const UiLanguage language_;
    QMenuBar* menuBar_;
    std::map<Command, QAction*> actions_;
    std::map<Command, QToolButton*> buttons_;
    std::vector<std::pair<QMenu*, const TriText*>> popups_;
};

}  // namespace lumetra
