#include "session/sessionhistory.h"

#include <tuple>

namespace lumetra {

namespace {

auto Fields(const EventRecord& e) {
    return std::tie(e.sampleIndex, e.type, e.position, e.attenuation, e.loss, e.reflectance, e.cumulativeLoss,
                    e.markers);
}

auto Fields(const FiberInformation& f) {
    return std::tie(f.cableId, f.fiberId, f.fiberType, f.startLocation, f.endLocation, f.cableCode, f.dataFlag,
                    f.launchFiberTime, f.launchFiberDistance, f.receiveFiberTime, f.receiveFiberDistance,
                    f.operatorName, f.comment, f.user, f.deviceName, f.taskId);
}

bool SameSlot(const TraceRecord& a, const TraceRecord& b) {
    if (a.eventCount != b.eventCount || a.samples != b.samples || Fields(a.fiber) != Fields(b.fiber)) return false;
    for (int e = 0; e < kEventsPerTrace; ++e) {
        if (Fields(a.events[e]) != Fields(b.events[e])) return false;
    }
    return true;
}

}  // namespace

bool SameCorrections(const TraceSet& a, const TraceSet& b) {
    const auto thresholds = [](const AnalysisThresholds& t) { return std::tie(t.lossDb, t.returnLossDb, t.endLossDb); };
    if (a.traceCount != b.traceCount || thresholds(a.thresholds) != thresholds(b.thresholds)) return false;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (!SameSlot(a.slots[slot], b.slots[slot])) return false;
    }
    return true;
}

void SessionHistory::Reset() {
    if (!undo_.empty()) GiveBack(std::move(undo_.back().set));
    undo_.clear();
    redo_.clear();
    state_ = ++lastState_;
    savedState_ = state_;
}

std::unique_ptr<TraceSet> SessionHistory::CopyOf(const TraceSet& set) {
    if (!spare_) return std::make_unique<TraceSet>(set);
    *spare_ = set;
    return std::move(spare_);
}

void SessionHistory::Record(std::unique_ptr<TraceSet> before, int selectedRow) {
    undo_.push_back({std::move(before), selectedRow, state_});
    if (undo_.size() > kMaxUndoSteps) undo_.erase(undo_.begin());
    redo_.clear();
    state_ = ++lastState_;
}

bool SessionHistory::Exchange(std::vector<Step>& from, std::vector<Step>& onto, TraceSet& set, int& selectedRow) {
    if (from.empty()) return false;
    Step step = std::move(from.back());
    from.pop_back();
    onto.push_back({std::make_unique<TraceSet>(set), selectedRow, state_});
    // The files the slots were last read from or saved to stay theirs.
    for (int k = 0; k < kSlotCount; ++k) {
        TraceRecord& from = step.set->slots[k];
        const TraceRecord& now = set.slots[k];
        from.fileName = now.fileName;
        from.folder = now.folder;
        from.fileTimeText = now.fileTimeText;
    }
    set = *step.set;
    selectedRow = step.selectedRow;
    state_ = step.state;
    return true;
}

bool SessionHistory::Undo(TraceSet& set, int& selectedRow) {
    return Exchange(undo_, redo_, set, selectedRow);
}

bool SessionHistory::Redo(TraceSet& set, int& selectedRow) {
    return Exchange(redo_, undo_, set, selectedRow);
}

}  // namespace lumetra
