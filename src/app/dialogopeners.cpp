#include "app/dialogopeners.h"

#include <array>

#include "app/lumetradlg.h"
#include "dialogs/eventoperate.h"
#include "dialogs/fiberinformationset.h"
#include "dialogs/thresholdset.h"

namespace lumetra {

namespace {

// The add dialog for an event in the middle of the first fiber section: after a load or an
// analysis both markers stand on events, where an addition is refused.
std::unique_ptr<QDialog> OpenAddInFirstSection(CLumetraDlg& window) {
    const TraceRecord& slot = window.Traces().Current();
    if (slot.eventCount >= 2) window.PlaceActiveMarker((slot.events[0].sampleIndex + slot.events[1].sampleIndex) / 2);
    return window.CreateAddEventDialog();
}

const std::array kOpeners = {
    DialogOpener{"thresholds", [](CLumetraDlg& w) -> std::unique_ptr<QDialog> { return w.CreateThresholdDialog(); }},
    DialogOpener{"event-add", OpenAddInFirstSection},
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
