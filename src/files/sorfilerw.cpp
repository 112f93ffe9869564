/*
 * Holds the blocks of one SR-4731 file and reads them from a path or from bytes. Clear prepares
 * the default map for writing a new file. ReadImage instead resets every block and fills them from
 * the map the file carries. It locates blocks through that map, reads the known ones in a fixed
 * order, skips those that issue 1 lacks, and finally checks the CRC. Path reads go into
 * fileBytes_, and DataPts points view the bytes read, so those bytes must stay unchanged while the
 * points are in use.
 */
#include "files/sorfilerw.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "files/crc16.h"
#include "files/filebytes.h"
#include "files/sorreadblocks.h"

namespace lumetra {

namespace {

std::string_view TrimSupplierName(std::string_view name) {
    // Trailing spaces and NULs are trimmed. The explicit length of 2 keeps the NUL in the set,
    // because the literal alone would end before it.
    const size_t last = name.find_last_not_of(std::string_view(" \0", 2));
    return last == std::string_view::npos ? std::string_view{} : name.substr(0, last + 1);
}

}  // namespace

CSorFileRW::CSorFileRW(TextSettings text) : text_(std::move(text)) {
    // Called so that a new object already holds the default map.
    Clear();
}

void CSorFileRW::Clear() {
    ResetBlocks();
    // These blocks are present in a minimal written file. KeyEvents, LnkParams, DataPts and
    // SpclProprietary stay absent until they are set.
    map.present = genParams.present = supParams.present = fxdParams.present = cksum.present = true;
    // The default map: every known block in entry order, sizes filled in by ComputeSizes.
    for (const char* name :
         {"GenParams", "SupParams", "FxdParams", "KeyEvents", "LnkParams", "DataPts", "SpclProprietary", "Cksum"}) {
        map.entries.push_back({name, 200, 0});
    }
}

void CSorFileRW::ResetBlocks() {
    // Assigning a fresh record would drop the arrays' storage; keep it for the next file.
    auto keepStorage = [](auto& block, auto... arrays) {
        // Each array is swapped into the fresh record, which is then moved into block, so block
        // gets its old vectors back. Clearing them keeps their capacity.
        std::remove_reference_t<decltype(block)> fresh;
        ((std::swap(fresh.*arrays, block.*arrays)), ...);
        block = std::move(fresh);
        ((void)(block.*arrays).clear(), ...);
    };
    keepStorage(map, &SorMap::entries);
    keepStorage(genParams);
    keepStorage(supParams);
    keepStorage(fxdParams, &SorFxdParams::pulseWidths, &SorFxdParams::dataSpacing, &SorFxdParams::pointsPerPulse);
    keepStorage(keyEvents, &SorKeyEvents::events);
    keepStorage(lnkParams, &SorLnkParams::landmarks);
    keepStorage(dataPts, &SorDataPts::groups);
    keepStorage(spclProprietary, &SorSpclProprietary::opaque);
    keepStorage(cksum);
}

void CSorFileRW::ResetPresence() {
    // The map is not in this list: ReadImage sets its size from mapSize.
    for (SorBlockState* block : std::array<SorBlockState*, 8>{&genParams, &supParams, &fxdParams, &keyEvents,
                                                              &lnkParams, &dataPts, &spclProprietary, &cksum}) {
        block->present = false;
        block->size = 0;
    }
}

bool CSorFileRW::HasKeyEvents() const {
    // A present block that has no events counts as having none.
    return keyEvents.present && !keyEvents.events.empty();
}

bool CSorFileRW::IsOwnSupplier() const {
    return supParams.present && TrimSupplierName(supParams.supplierName) == "QUARLO";
}

SorStatus CSorFileRW::LoadFile(const std::string& path) {
    const FileReadResult read = ReadFileInto(path, fileBytes_, kMaxTraceFileBytes);
    if (read.Ok()) return SorStatus::kOk;
    // The error names the whole file rather than a block, with offset 0.
    lastError_ = {"file", 0, "a readable trace file (" + read.Reason() + ")"};
    return SorStatus::kFailed;
}

SorStatus CSorFileRW::Read(const std::string& path) {
    if (LoadFile(path) != SorStatus::kOk) return SorStatus::kFailed;
    return ReadImage(fileBytes_, Scope::kAllBlocks);
}

SorStatus CSorFileRW::ReadBytes(std::span<const uint8_t> bytes) {
    return ReadImage(bytes, Scope::kAllBlocks);
}

SorStatus CSorFileRW::ReadFixedParams(const std::string& path) {
    if (LoadFile(path) != SorStatus::kOk) return SorStatus::kFailed;
    return ReadImage(fileBytes_, Scope::kFixedParamsOnly);
}

SorStatus CSorFileRW::ReadFixedParamsBytes(std::span<const uint8_t> bytes) {
    return ReadImage(bytes, Scope::kFixedParamsOnly);
}

int CSorFileRW::CountKeyEvents(const std::string& path) {
    if (Read(path) != SorStatus::kOk) return -1;
    if (!keyEvents.present) return 0;
    const int count = static_cast<int>(keyEvents.events.size());
    // Replaces the loaded content through Read. A first event at propagation time 0 is not
    // counted, so five such events report 4.
    return (count > 0 && keyEvents.events[0].propagationTime == 0) ? count - 1 : count;
}

SorStatus CSorFileRW::ReadImage(std::span<const uint8_t> bytes, Scope scope) {
    // The map is read from the file: no default entries.
    ResetBlocks();
    ResetPresence();
    lastError_ = {};
    checksumState_ = ChecksumState::kAbsent;
    // Also sets edition_, which the block readers below depend on.
    if (!ReadSorMap(bytes, map, edition_, lastError_)) return SorStatus::kFailed;
    map.size = map.mapSize;
    const std::vector<SorBlockPlace> places = PlaceBlocks(map);
    // A block the map lists beyond the end of the file: the file was cut short.
    if (ReadError cut = FindTruncatedBlock(places, bytes.size()); !cut.block.empty()) {
        lastError_ = std::move(cut);
        return SorStatus::kFailed;
    }
    const bool issue1 = edition_ == SorEdition::kIssue1;

    // Known blocks in a fixed order: SupParams comes before SpclProprietary, whose layout follows
    // from the supplier. Issue 1 has no link parameters and no proprietary block of ours.
    struct Known {
        std::string_view name;
        SorBlockState* state;
        bool inIssue1;
        void (*read)(CSorFileRW& image, ByteCursor& cursor);
    };
    // SupParams precedes SpclProprietary because IsOwnSupplier reads the supplier name filled in
    // by then.
    const Known known[] = {
        {"GenParams", &genParams, true,
         [](CSorFileRW& f, ByteCursor& c) { ReadGenParams(c, f.edition_, f.text_, f.genParams); }},
        {"SupParams", &supParams, true, [](CSorFileRW& f, ByteCursor& c) { ReadSupParams(c, f.text_, f.supParams); }},
        {"FxdParams", &fxdParams, true,
         [](CSorFileRW& f, ByteCursor& c) { ReadFxdParams(c, f.edition_, f.text_, f.fxdParams); }},
        {"KeyEvents", &keyEvents, true,
         [](CSorFileRW& f, ByteCursor& c) { ReadKeyEvents(c, f.edition_, f.text_, f.keyEvents); }},
        {"LnkParams", &lnkParams, false, [](CSorFileRW& f, ByteCursor& c) { ReadLnkParams(c, f.text_, f.lnkParams); }},
        {"DataPts", &dataPts, true, [](CSorFileRW& f, ByteCursor& c) { ReadDataPts(c, f.dataPts); }},
        {"SpclProprietary", &spclProprietary, false,
         [](CSorFileRW& f, ByteCursor& c) { ReadSpclProprietary(c, f.IsOwnSupplier(), f.spclProprietary); }},
        {"Cksum", &cksum, true, [](CSorFileRW& f, ByteCursor& c) { ReadCksum(c, f.cksum); }},
    };
    size_t checksumOffset = 0;
    for (const Known& block : known) {
        // The map and the truncation check still apply in this scope.
        if (scope == Scope::kFixedParamsOnly && block.state != &fxdParams) continue;
        if (issue1 && !block.inIssue1) continue;
        const auto place =
            std::find_if(places.begin(), places.end(), [&](const SorBlockPlace& p) { return p.name == block.name; });
        // A block the map does not list stays absent.
        if (place == places.end()) continue;
        ByteCursor blockCursor(bytes, place->begin, place->end, block.name);
        // An issue-2 block begins with its own name; bytes of anything else there are not the block.
        if (!issue1 && (blockCursor.ReadZeroTerminated(block.name.size() + 1) != block.name ||
                        blockCursor.Offset() != place->begin + block.name.size() + 1)) {
            continue;
        }
        block.state->present = true;
        // The size spans the whole placed block, its name included.
        block.state->size = static_cast<uint32_t>(place->end - place->begin);
        // In issue 2 this lies just past the Cksum name, and in issue 1 at the block's start. The
        // CRC covers every byte before it.
        if (block.state == &cksum) checksumOffset = blockCursor.Offset();
        block.read(*this, blockCursor);
        if (blockCursor.Failed()) {
            // A block that holds less than its own fields announce: the file is damaged.
            lastError_ = blockCursor.Error();
            // Blocks read before this one keep what they were filled with.
            return SorStatus::kFailed;
        }
    }
    if (scope == Scope::kAllBlocks && cksum.present) {
        const uint16_t computed = Crc16Ccitt(bytes.first(checksumOffset));
        // A stored 0 that matches the computed CRC counts as valid. A stored 0 that does not match
        // is reported as kZero.
        checksumState_ = cksum.checksum == computed ? ChecksumState::kValid
                         : cksum.checksum == 0      ? ChecksumState::kZero
                                                    : ChecksumState::kInvalid;
    }
    return SorStatus::kOk;
}

}  // namespace lumetra
