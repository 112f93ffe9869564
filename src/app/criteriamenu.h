// The Criteria menu of the main window: no criteria, each built-in set, or a criteria file. The
// chosen item is checked; choosing runs the callback with the set's name, the file's path, or an
// empty text for none.
#pragma once

#include <QObject>
#include <functional>
#include <string>
#include <vector>

#include "text/language.h"

class QAction;
class QMenuBar;

namespace lumetra {

class CCriteriaMenu : public QObject {
    Q_OBJECT
public:
    // fromFile asks for a file and returns its path, empty when cancelled.
    CCriteriaMenu(QMenuBar* menuBar, UiLanguage language, std::function<std::string()> fromFile,
                  std::function<bool(const std::string&)> choose);

    // Checks the item of the criteria now in use: a built-in name, a file's set name, or none.
    void ShowChosen(const std::string& criteriaName);

private:
    std::vector<QAction*> builtIn_;
    QAction* none_ = nullptr;
    QAction* fromFile_ = nullptr;
};

}  // namespace lumetra
