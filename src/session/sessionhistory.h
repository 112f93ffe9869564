// The undo history of the correcting verbs and whether the trace set differs from the one last
// loaded or saved. A step keeps the whole trace set from before a change (about 140 KB: events,
// samples, fiber information, thresholds and markers together, so an undo gives back exactly the
// bytes a save would have written), and the selected event-table row. Every state of the set has a
// number; the saved state's number tells whether there are unsaved changes, so undoing back to the
// saved state clears them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/traceset.h"

namespace lumetra {

// Whether two sets hold the same corrections: the samples, event rows and fiber information of
// every slot and the analysis thresholds. Markers, the current slot and the view are not corrections.
bool SameCorrections(const TraceSet& a, const TraceSet& b);

class SessionHistory {
public:
    // Steps kept for undo; the oldest are forgotten beyond it (about 14 MB of sets).
    static constexpr size_t kMaxUndoSteps = 100;

    // Forgets every step; the state now counts as saved (after a load).
    void Reset();
    // A copy of set for a step, made in the storage of a set given back before when there is one,
    // so that a session that loads and analyses file after file allocates no set per file.
    std::unique_ptr<TraceSet> CopyOf(const TraceSet& set);
    // Keeps a set no longer needed (a copy that made no step) for the next CopyOf; Reset keeps one
    // of the steps it forgets.
    void GiveBack(std::unique_ptr<TraceSet> set) { spare_ = std::move(set); }
    // The state now is what the files hold (after a save).
    void MarkSaved() { savedState_ = state_; }
    bool Unsaved() const { return state_ != savedState_; }
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }

    // A change was made: before is the set and selectedRow the table row from before it. The
    // steps that could be redone are dropped.
    void Record(std::unique_ptr<TraceSet> before, int selectedRow);
    // Exchanges the set and row with those of the last step back (forward for Redo); false, with
    // nothing changed, when there is none.
    bool Undo(TraceSet& set, int& selectedRow);
    bool Redo(TraceSet& set, int& selectedRow);

private:
    struct Step {
        std::unique_ptr<TraceSet> set;
        int selectedRow = 0;
        uint64_t state = 0;
    };
    // Moves the last step of from into the set, and the set as it is into onto.
    bool Exchange(std::vector<Step>& from, std::vector<Step>& onto, TraceSet& set, int& selectedRow);

    std::vector<Step> undo_;
    std::vector<Step> redo_;
    std::unique_ptr<TraceSet> spare_;  // storage for the next CopyOf
    uint64_t state_ = 0;
    uint64_t savedState_ = 0;
    uint64_t lastState_ = 0;  // the highest number given to a state
};

}  // namespace lumetra
