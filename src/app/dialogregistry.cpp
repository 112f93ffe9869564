#include "app/dialogregistry.h"

#include <QComboBox>
#include <QMessageBox>
#include <QTableView>
#include <filesystem>

#include "app/lumetradlg.h"
#include "controls/fileselectionpanel.h"
#include "dialogs/batprint.h"
#include "dialogs/bidirectional.h"
#include "dialogs/eventoperate.h"
#include "dialogs/fiberinformationset.h"
#include "dialogs/pregoto.h"
#include "dialogs/preparent.h"
#include "dialogs/sorformatconversion.h"
#include "dialogs/thresholdset.h"
#include "text/language.h"

namespace lumetra {

namespace {

std::string FolderOfFirst(const std::vector<std::string>& files) {
    std::error_code error;
    if (files.empty()) return std::filesystem::current_path(error).string();
    const std::filesystem::path first = std::filesystem::absolute(files.front(), error);
    return (std::filesystem::is_directory(first, error) ? first : first.parent_path()).string();
}

// Opens at the folder of the first file; the files of that folder given on the command line are
// highlighted and added to the selection; the action converts them.
std::unique_ptr<QDialog> OpenConversion(CLumetraDlg& window, const DialogRequest& request) {
    auto dialog = window.CreateSorFormatConversion(FolderOfFirst(request.files));
    CFileSelectionPanel* panel = dialog->Panel();
    QTableView* list = panel->FolderList();
    for (const std::string& file : request.files) {
        const std::string name = std::filesystem::path(file).filename().string();
        for (size_t row = 0; row < panel->FolderFiles().Size(); ++row) {
            if (panel->FolderFiles().At(row).name != name) continue;
            list->selectionModel()->select(list->model()->index(static_cast<int>(row), 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    panel->AddHighlightedFiles();
    if (request.action) dialog->ConvertSelectedFiles();
    return dialog;
}

// The add dialog for an event in the middle of the first fiber section: after a load or an
// analysis both markers stand on events, where an addition is refused.
std::unique_ptr<QDialog> OpenAddInFirstSection(CLumetraDlg& window, const DialogRequest&) {
    const TraceRecord& slot = window.Traces().Current();
    if (slot.eventCount >= 2) window.PlaceActiveMarker((slot.events[0].sampleIndex + slot.events[1].sampleIndex) / 2);
    return window.CreateAddEventDialog();
}

std::unique_ptr<QDialog> OpenThresholds(CLumetraDlg& window, const DialogRequest&) {
    return window.CreateThresholdDialog();
}

std::unique_ptr<QDialog> OpenModifyFirstEvent(CLumetraDlg& window, const DialogRequest&) {
    return window.CreateModifyEventDialog();
}

std::unique_ptr<QDialog> OpenFiberInformation(CLumetraDlg& window, const DialogRequest&) {
    return window.CreateFiberInformationDialog();
}

// The preview of the loaded files at page 1: the first file with its wavelength group.
std::unique_ptr<QDialog> OpenPreview(CLumetraDlg& window, const DialogRequest&) {
    return window.CreatePreview();
}

// The go-to dialog of that preview, on its first file or group.
std::unique_ptr<QDialog> OpenGoTo(CLumetraDlg& window, const DialogRequest& request) {
    const std::unique_ptr<QDialog> preview = OpenPreview(window, request);
    if (!preview) return nullptr;
    const PreviewNavigation& navigation = static_cast<const CPreParent&>(*preview).Navigation();
    return std::make_unique<CPreGoto>(window.CurrentSession().Text().language, navigation.GoToMaximum(),
                                      navigation.GoToNumber(), &window);
}

// The batch print dialog on the folder of the first file with every file of that folder selected
// and the first one previewed.
std::unique_ptr<CBatPrint> BatPrintOnFolder(CLumetraDlg& window, const DialogRequest& request) {
    auto dialog = window.CreateBatPrint(FolderOfFirst(request.files));
    dialog->Panel()->AddAllFiles();
    dialog->PreviewRow(dialog->Panel()->FolderList(), 0);
    return dialog;
}

std::unique_ptr<QDialog> OpenBatPrint(CLumetraDlg& window, const DialogRequest& request) {
    return BatPrintOnFolder(window, request);
}

// The preview the batch dialog's Preview button opens on that selection, four traces per page in
// two columns.
std::unique_ptr<QDialog> OpenBatchPreview(CLumetraDlg& window, const DialogRequest& request) {
    // The batch dialog, the preview's parent, stays behind it; the window (its parent) deletes it.
    CBatPrint* dialog = BatPrintOnFolder(window, request).release();
    dialog->PrintTypeBox()->setCurrentIndex(2);
    return dialog->CreatePreview();
}

// The bidirectional window of the first file (end A) paired with the second (end B).
std::unique_ptr<QDialog> OpenBidirectional(CLumetraDlg& window, const DialogRequest& request) {
    if (request.files.size() < 2) return nullptr;
    return window.CreateBidirectionalDialog(request.files[1]);
}

// The question before edited traces are closed or replaced.
std::unique_ptr<QDialog> OpenSaveQuestion(CLumetraDlg& window, const DialogRequest&) {
    return CreateSaveQuestionBox(&window, window.SaveQuestionTexts());
}

constexpr DialogEntry kDialogs[] = {
    {"conversion", false, OpenConversion},
    {"batch-print", false, OpenBatPrint},
    {"batch-preview", false, OpenBatchPreview},
    {"preview", true, OpenPreview},
    {"goto", true, OpenGoTo},
    {"thresholds", true, OpenThresholds},
    {"event-add", true, OpenAddInFirstSection},
    {"event-modify", true, OpenModifyFirstEvent},
    {"fiber-info", true, OpenFiberInformation},
    {"bidirectional", true, OpenBidirectional},
    {"save-changes", false, OpenSaveQuestion},
};

}  // namespace

std::span<const DialogEntry> DialogEntries() {
    return kDialogs;
}

const DialogEntry* FindDialog(std::string_view name) {
    for (const DialogEntry& entry : kDialogs) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

}  // namespace lumetra
