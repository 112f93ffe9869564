// The batch conversion dialog: the user collects device files (".otdr") from folders and converts
// them into SR-4731 files beside them, with a progress bar and a counter line.
#pragma once

#include <QDialog>
#include <string>

#include "files/deviceconvert.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace lumetra {

class CFileSelectionPanel;

class CSorFormatConversion : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 1035;
    static constexpr int kHeight = 600;

    // settings carry the loaded set's supplier block and the language; folder is listed first.
    CSorFormatConversion(DeviceConversionSettings settings, const std::string& folder, QWidget* parent = nullptr);

    // Converts the selection file by file, updating the progress bar and the counter line after each.
    // Files that would write one SR-4731 file (x.otdr and x.OTDR) are counted as failed, unconverted.
    void ConvertSelectedFiles();

    CFileSelectionPanel* Panel() const { return panel_; }
    QPushButton* ConvertButton() const { return convertButton_; }
    QProgressBar* Progress() const { return progress_; }
    QString CounterLine() const;

private:
    void ShowProgress(int done, int total, int succeeded, int failed);

    DeviceConversionSettings settings_;
    CFileSelectionPanel* panel_ = nullptr;
    QPushButton* convertButton_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* counter_ = nullptr;
};

}  // namespace lumetra
