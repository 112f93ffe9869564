/*
 * Builds the Criteria pop-up, inserts it into the menu bar and keeps its check mark matched to the
 * criteria in use. The constructor makes one checkable action for none, one for each built-in set
 * and one for a file. All of them share one QActionGroup, so checking one item clears the others.
 * Triggering an item calls choose with an empty text, the set's name, or the path that fromFile
 * returns. ShowChosen later sets the check mark from a criteria name.
 */
#include "app/criteriamenu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include "criteria/criteriaset.h"
#include "text/criteriatexts.h"
#include "text/mnemonic.h"

namespace lumetra {

CCriteriaMenu::CCriteriaMenu(QMenuBar* menuBar, UiLanguage language, std::function<std::string()> fromFile,
                             std::function<bool(const std::string&)> choose)
    : QObject(menuBar) {
    // Captions with their access keys, in the language's convention.
    auto marked = [language](std::string_view caption, char letter) {
        return QString::fromStdString(CaptionWithMnemonic(caption, letter, language));
    };
    auto text = [language, marked](const TriText& caption, char letter) {
        return marked(TextOrBuiltIn(caption, language), letter);
    };
    // Before the plain items at the end of the menu bar (fiber information, about).
    QMenu* menu = new QMenu(text(texts::kCriteriaMenu, 'C'), menuBar);
    menu->setObjectName(QStringLiteral("criteriaMenu"));
    // The menu goes in before the first action that has no sub-menu, which is the first plain
    // item. If every action has a sub-menu, before stays nullptr and Qt appends the menu at the
    // end.
    const QList<QAction*> barActions = menuBar->actions();
    QAction* before = nullptr;
    for (QAction* action : barActions) {
        if (action->menu() == nullptr) {
            before = action;
            break;
        }
    }
    menuBar->insertMenu(before, menu);

    // A QActionGroup is exclusive by default, which is what keeps a single item checked.
    auto* group = new QActionGroup(this);
    auto addItem = [&](const QString& caption, const QString& objectName) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(objectName);
        action->setCheckable(true);
        group->addAction(action);
        return action;
    };
    none_ = addItem(text(texts::kCriteriaNone, 'N'), QStringLiteral("criteriaNone"));
    // None starts checked, which matches having no criteria until ShowChosen is called.
    none_->setChecked(true);
    connect(none_, &QAction::triggered, this, [choose] { choose({}); });
    menu->addSeparator();
    int index = 0;
    for (const CriteriaSet& set : BuiltInCriteriaSets()) {
        // The sets are numbered 1 to 9 for their access keys.
        const QString caption =
            index < 9 ? marked(set.name, static_cast<char>('1' + index)) : QString::fromStdString(set.name);
        // index counts every set, so object names continue past the ninth set (criteria9,
        // criteria10, ...) even though those captions get no access key. The set's name is stored
        // as the action's data for ShowChosen to match.
        QAction* action = addItem(caption, QStringLiteral("criteria%1").arg(index++));
        action->setData(QString::fromStdString(set.name));
        action->setToolTip(QString::fromStdString(set.description));
        // The name is copied so the lambda holds its own string rather than a reference into the
        // set.
        const std::string name = set.name;
        connect(action, &QAction::triggered, this, [choose, name] { choose(name); });
        builtIn_.push_back(action);
    }
    menu->setToolTipsVisible(true);
    menu->addSeparator();
    fromFile_ = addItem(text(texts::kCriteriaFromFile, 'F'), QStringLiteral("criteriaFile"));
    connect(fromFile_, &QAction::triggered, this, [this, choose, fromFile] {
        const std::string path = fromFile();
        // A cancelled or refused file keeps the criteria in use checked.
        if (path.empty() || !choose(path)) return;
    });
}

void CCriteriaMenu::ShowChosen(const std::string& criteriaName) {
    // An empty name checks none. A name equal to a built-in set's data checks that set, and any
    // other name checks the file item, so a file whose set has a built-in name shows as that
    // built-in.
    if (criteriaName.empty()) return none_->setChecked(true);
    for (QAction* action : builtIn_) {
        if (action->data().toString().toStdString() == criteriaName) return action->setChecked(true);
    }
    fromFile_->setChecked(true);
}

}  // namespace lumetra
