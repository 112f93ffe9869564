// The about box: program icon, two lines of text and an OK button.
#pragma once

#include <QDialog>

namespace lumetra {

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};

}  // namespace lumetra
