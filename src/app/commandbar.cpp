/*
 * Builds the main window's menu bar and toolbar buttons from the command tables, and sends every
 * menu action, shortcut and button click to the single run callback with its command. Actions and
 * buttons are kept in maps keyed by command, and the later calls work through these maps. The
 * constructor leaves every caption empty, so SetTexts must run before the menus show anything.
 * SetEnabled applies one enabling rule to both the menus and the buttons. Place gives the strip
 * and buttons their positions from the window layout.
 */
#include "app/commandbar.h"

#include <QAction>
#include <QFrame>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QToolButton>

#include "text/mainwindowtexts.h"
#include "text/mnemonic.h"

namespace lumetra {

// Menu popups are added first, in table order, and the plain items follow as actions directly on
// the bar. A shortcut is set only when the table gives one. Object names are built from the table
// ids, as menuN and buttonN.
CCommandBar::CCommandBar(QWidget* window, QWidget* client, UiLanguage language, std::function<void(Command)> run)
    : QObject(window), language_(language), menuBar_(new QMenuBar(window)) {
    menuBar_->setObjectName(QStringLiteral("menuBar"));
    auto addAction = [&](Command command, auto* container) {
        QAction* action = container->addAction(QString());
        const CommandInfo& info = InfoOf(command);
        action->setObjectName(QStringLiteral("menu%1").arg(info.menuId));
        if (!info.shortcut.empty())
            action->setShortcut(QKeySequence(QString::fromUtf8(info.shortcut.data(), qsizetype(info.shortcut.size()))));
        connect(action, &QAction::triggered, this, [run, command] { run(command); });
        actions_[command] = action;
    };
    for (const MenuPopup& popup : MenuPopups()) {
        QMenu* menu = menuBar_->addMenu(QString());
        popups_.emplace_back(menu, &popup);
        for (const Command command : popup.items) {
            if (command == Command::Undo) menu->addSeparator();  // the history after the corrections
            addAction(command, menu);
        }
    }
    // Plain items have no popup, so they are triggered straight from the menu bar.
    for (const Command command : PlainMenuItems()) addAction(command, menuBar_);
    // F10 opens the first menu, as Alt and its letter do.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), window);
    // Does nothing when the bar has no menus.
    connect(menuKey, &QShortcut::activated, this, [this] {
        const QList<QAction*> menus = menuBar_->actions();
        if (!menus.isEmpty()) menuBar_->setActiveAction(menus.front());
    });

    // The strip and the buttons are children of the client area and are not managed by a Qt
    // layout, so they stay unplaced until Place is called.
    strip_ = new QFrame(client);
    strip_->setObjectName(QStringLiteral("toolbarStrip"));
    strip_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    for (const Command command : ToolbarCommands()) {
        const CommandInfo& info = InfoOf(command);
        auto* button = new QToolButton(client);
        button->setObjectName(QStringLiteral("button%1").arg(info.toolbarId));
        button->setIcon(QIcon(QString::fromUtf8(info.icon.data(), static_cast<qsizetype>(info.icon.size()))));
        button->setIconSize(QSize(24, 24));
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, [run, command] { run(command); });
        buttons_[command] = button;
    }
}

// Menu titles and action captions get the access key marked in the language's mnemonic style. A
// button's tooltip is set only when its text exists in the language; otherwise the tooltip it
// already had is kept.
void CCommandBar::SetTexts() {
    auto text = [this](const TriText& caption, char accessKey) {
        return QString::fromStdString(CaptionWithMnemonic(TextOrBuiltIn(caption, language_), accessKey, language_));
    };
    for (const auto& [menu, popup] : popups_) menu->setTitle(text(*popup->caption, popup->accessKey));
    for (const auto& [command, action] : actions_) {
        const CommandInfo& info = InfoOf(command);
        action->setText(text(*info.caption, info.accessKey));
    }
    for (const auto& [command, button] : buttons_) {
        if (const auto tip = SelectText(*InfoOf(command).tooltip, language_))
            button->setToolTip(QString::fromUtf8(*tip));
    }
}

// Undo and Redo follow only the history flags. Every other command needs to be available, and it
// also needs loaded traces if it is marked as needing them. For example, with no traces loaded, a
// command that needs traces is disabled in both the menu and the toolbar.
void CCommandBar::SetEnabled(const CommandState& state) {
    auto enabled = [&state](Command command) {
        const CommandInfo& info = InfoOf(command);
        if (command == Command::Undo) return state.canUndo;
        if (command == Command::Redo) return state.canRedo;
        return info.available && (state.tracesLoaded || !info.needsTraces);
    };
    for (const auto& [command, action] : actions_) action->setEnabled(enabled(command));
    for (const auto& [command, button] : buttons_) button->setEnabled(enabled(command));
}

// An item the layout gives no rectangle keeps its previous geometry.
void CCommandBar::Place(const MainWindowLayout& layout) {
    if (const auto rect = layout.RectOf(ids::kToolbarStrip)) strip_->setGeometry(*rect);
    for (const auto& [command, button] : buttons_) {
        if (const auto rect = layout.RectOf(InfoOf(command).toolbarId)) button->setGeometry(*rect);
    }
}

// The action becomes checkable on the first call. A command without a menu action is ignored, even
// if it has a toolbar button.
void CCommandBar::SetChecked(Command command, bool checked) {
    const auto action = actions_.find(command);
    if (action == actions_.end()) return;
    action->second->setCheckable(true);
    action->second->setChecked(checked);
}

// The menu action's state decides when one exists. Otherwise the button's state decides, and a
// command with neither reports false.
bool CCommandBar::IsEnabled(Command command) const {
    const auto action = actions_.find(command);
    if (action != actions_.end()) return action->second->isEnabled();
    const auto button = buttons_.find(command);
    return button != buttons_.end() && button->second->isEnabled();
}

}  // namespace lumetra
