// The side panel of the main window: the group boxes "Test Condition", "Fiber Information" and
// "File" with their label/value rows.
#pragma once

#include <QString>
#include <array>

#include "app/lumetralayout.h"
#include "text/sidepaneltexts.h"

class QGroupBox;
class QLabel;
class QWidget;

namespace lumetra {

class CSidePanel {
public:
    // Creates the controls as children of client; each carries its id in its object name
    // ("group1013", "label1014", "value1015").
    CSidePanel(QWidget* client, UiLanguage language);

    // Captions of the group boxes and labels in the language; the fiber values empty.
    void SetCaptions();
    void Show(const SidePanelTexts& values);
    // Gives every control its rectangle of the layout.
    void Place(const MainWindowLayout& layout);

    static constexpr size_t kGroupCount = 3;
    static constexpr size_t kRowCount = 15;

private:
    // Shows value i elided in the middle to the width of its control, whole in its tooltip when
    // it does not fit.
    void ShowFitted(size_t i);

    const UiLanguage language_;
    std::array<QGroupBox*, kGroupCount> groups_{};
    std::array<QLabel*, kRowCount> labels_{};
    std::array<QLabel*, kRowCount> values_{};
    QLabel* verdict_ = nullptr;  // the verdict line; red when the link fails
    std::array<QString, kRowCount> fullValues_{};
};

}  // namespace lumetra
