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
    CSidePanel(QWidget* client, std::map<int, QWidget*>& controls);

    // Captions of the group boxes and labels in the current language; the fiber values empty.
    void SetCaptions();
    void Show(const SidePanelTexts& values);

private:
    std::map<int, QWidget*>& controls_;
    std::map<int, QLabel*> values_;
};

}  // namespace lumetra
