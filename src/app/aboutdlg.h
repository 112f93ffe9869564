// The about box: program icon, two lines of text and an OK button.
#pragma once

#include <QDialog>

#include "text/language.h"

namespace lumetra {

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(UiLanguage language, QWidget* parent = nullptr);
};

}  // namespace lumetra
