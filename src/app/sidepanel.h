// The side panel of the main window: the group boxes "Test Condition", "Fiber Information" and
// "File" with their label/value rows.
#pragma once

#include <QString>
#include <map>

#include "text/sidepaneltexts.h"

class QLabel;
class QWidget;

namespace lumetra {

class CSidePanel {
public:
    // Creates the controls as children of client and registers them by id in controls.
    CSidePanel(QWidget* client, std::map<int, QWidget*>& controls, UiLanguage language);

    // Captions of the group boxes and labels in the language; the fiber values empty.
    void SetCaptions();
    void Show(const SidePanelTexts& values);

private:
    const UiLanguage language_;
    std::map<int, QWidget*>& controls_;
    std::map<int, QLabel*> values_;
};

}  // namespace lumetra
