#include "app/dialogregistry.h"

#include <QTableView>
#include <filesystem>

#include "app/lumetradlg.h"
#include "controls/fileselectionpanel.h"
#include "dialogs/sorformatconversion.h"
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

constexpr DialogEntry kDialogs[] = {
    {"conversion", OpenConversion},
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
