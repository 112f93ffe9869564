// The dialogs that `lumetra --dialog NAME --screenshot OUT.png` can show: each name opens its
// dialog as its command would on the loaded trace set, without running it.
#pragma once

#include <QDialog>
#include <memory>
#include <span>
#include <string_view>

namespace lumetra {

class CLumetraDlg;

struct DialogOpener {
    std::string_view name;
    // The dialog, or nullptr when the command refuses (its message is shown).
    std::unique_ptr<QDialog> (*open)(CLumetraDlg& window);
};

std::span<const DialogOpener> DialogOpeners();
// The opener of a name, or nullptr.
const DialogOpener* FindDialogOpener(std::string_view name);

}  // namespace lumetra
