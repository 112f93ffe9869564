// The dialogs that `lumetra --dialog NAME` opens on their own, for a look or a screenshot, and the
// function that builds each as the main window's command does.
#pragma once

#include <QDialog>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumetra {

class CLumetraDlg;

struct DialogRequest {
    std::vector<std::string> files;  // the files of the command line
    bool action = false;             // carry out the dialog's main action before showing it
};

struct DialogEntry {
    std::string_view name;
    std::unique_ptr<QDialog> (*open)(CLumetraDlg& window, const DialogRequest& request);
};

std::span<const DialogEntry> DialogEntries();
const DialogEntry* FindDialog(std::string_view name);

}  // namespace lumetra
