// CPreGoto: the preview's go-to dialog. One number between 1 and a maximum (the groups of a
// file-list job, else its files), corrected whenever it changes and when the edit is left.
#pragma once

#include <QDialog>

#include "text/language.h"

class QLineEdit;
class QPushButton;

namespace lumetra {

class CPreGoto : public QDialog {
    Q_OBJECT
public:
    CPreGoto(UiLanguage language, int maximum, int number, QWidget* parent = nullptr);

    // The number as it stands, within 1 .. maximum.
    int Number() const;

    QLineEdit* Edit() const { return edit_; }
    QPushButton* UpButton() const { return up_; }
    QPushButton* DownButton() const { return down_; }

private:
    // Puts the edit's number within 1 .. maximum; an empty edit stays empty while typing and
    // becomes 1 when left.
    void Correct(bool leaving);
    void Step(int by);

    int maximum_;
    QLineEdit* edit_ = nullptr;
    QPushButton* up_ = nullptr;
    QPushButton* down_ = nullptr;
};

}  // namespace lumetra
