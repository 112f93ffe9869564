// Editing an event position list in place: word 0 is the count, words 1..count the entries in
// increasing position order, bit 15 of an entry the reflective flag. With keep-markers attached
// (CAnalyse::fixedFlags, one per entry number), every insertion and removal moves them with their
// entries. Insertions beyond the list's capacity are refused.
#pragma once

#include <algorithm>
#include <cstdint>

#include "analysis/canalyse.h"

namespace lumetra {

class EventListEditor {
public:
    // The analysis object's AnalysisEventList with its fixedFlags.
    explicit EventListEditor(CAnalyse& a) : list_(a.AnalysisEventList), fixed_(a.fixedFlags.data()) {}
    // A list without keep-markers (EndCandidateList).
    explicit EventListEditor(EventPositionList& list) : list_(list), fixed_(nullptr) {}

    int Count() const { return list_[0]; }
    bool Empty() const { return list_[0] == 0; }
    bool Full() const { return list_[0] >= kEventListCapacity; }
    uint16_t Raw(int k) const { return list_[k]; }
    int Position(int k) const { return list_[k] & kPositionMask; }
    bool Reflective(int k) const { return (list_[k] & ReflectiveFlag) != 0; }
    bool Fixed(int k) const { return fixed_ != nullptr && fixed_[k] == 1; }
    // Position of the last entry (0 for an empty list).
    int LastPosition() const { return Empty() ? 0 : Position(Count()); }

    void Set(int k, uint16_t raw) { list_[k] = raw; }
    // Sets entry k to a position, with or without the reflective flag.
    void SetPosition(int k, int position, bool flag) { list_[k] = Encode(position, flag); }
    void SetFixed(int k, bool fixed) {
        if (fixed_ != nullptr) fixed_[k] = fixed ? 1 : 0;
    }
    void SetCount(int count) { list_[0] = static_cast<uint16_t>(std::clamp(count, 0, Count())); }

    // Inserts raw as entry k (1 .. count + 1), moving the later entries and their keep-markers up.
    // Returns false, changing nothing, when the list is full.
    bool Insert(int k, uint16_t raw, bool fixed) {
        const int count = Count();
        if (count >= kEventListCapacity || k < 1 || k > count + 1) return false;
        for (int j = count; j >= k; --j) {
            list_[j + 1] = list_[j];
            if (fixed_ != nullptr) fixed_[j + 1] = fixed_[j];
        }
        list_[k] = raw;
        if (fixed_ != nullptr) fixed_[k] = fixed ? 1 : 0;
        list_[0] = static_cast<uint16_t>(count + 1);
        return true;
    }
    bool Append(uint16_t raw, bool fixed) { return Insert(Count() + 1, raw, fixed); }

    // Removes entry k, moving the later entries and their keep-markers down; the freed word is 0.
    void Remove(int k) {
        const int count = Count();
        if (k < 1 || k > count) return;
        for (int j = k; j < count; ++j) {
            list_[j] = list_[j + 1];
            if (fixed_ != nullptr) fixed_[j] = fixed_[j + 1];
        }
        list_[count] = 0;
        list_[0] = static_cast<uint16_t>(count - 1);
    }

    // First entry whose position is at least `position`; count + 1 when there is none.
    int FirstAtOrAfter(int position) const {
        int k = 1;
        while (k <= Count() && Position(k) < position) ++k;
        return k;
    }

    // An entry word for a position, limited to the trace.
    static uint16_t Encode(int position, bool flag) {
        const auto p = static_cast<uint16_t>(std::clamp(position, 0, kSamplesPerTrace - 1));
        return flag ? static_cast<uint16_t>(p | ReflectiveFlag) : p;
    }

private:
    EventPositionList& list_;
    int32_t* fixed_;
};

}  // namespace lumetra
