#include "app/dialogopeners.h"

#include <array>

#include "app/lumetradlg.h"
#include "dialogs/eventoperate.h"
#include "dialogs/fiberinformationset.h"
#include "dialogs/thresholdset.h"

namespace lumetra {

namespace {

const std::array kOpeners = {
    DialogOpener{"thresholds", [](CLumetraDlg& w) -> std::unique_ptr<QDialog> { return w.CreateThresholdDialog(); }},
    DialogOpener{"event-add", [](CLumetraDlg& w) -> std::unique_ptr<QDialog> { return w.CreateAddEventDialog(); }},
    DialogOpener{"event-modify",
                 [](CLumetraDlg& w) -> std::unique_ptr<QDialog> { return w.CreateModifyEventDialog(); }},
    DialogOpener{"fiber-info",
                 [](CLumetraDlg& w) -> std::unique_ptr<QDialog> { return w.CreateFiberInformationDialog(); }},
};

}  // namespace

std::span<const DialogOpener> DialogOpeners() {
    return kOpeners;
}

const DialogOpener* FindDialogOpener(std::string_view name) {
    for (const DialogOpener& opener : kOpeners) {
        if (opener.name == name) return &opener;
    }
    return nullptr;
}

}  // namespace lumetra
