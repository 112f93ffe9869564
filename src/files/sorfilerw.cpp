#include "files/sorfilerw.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "files/filebytes.h"
#include "files/sorreadblocks.h"

namespace lumetra {

namespace {

// A block as the map places it in the file.
struct BlockPlace {
    bool found = false;
    uint64_t begin = 0;
    uint64_t end = 0;
};

BlockPlace FindBlock(const SorMap& map, std::string_view name) {
    uint64_t position = map.mapSize;
    for (const SorMapEntry& entry : map.entries) {
        if (entry.name == name) return {true, position, position + entry.size};
        position += entry.size;
    }
    return {};
}

std::string_view TrimSupplierName(std::string_view name) {
    const size_t last = name.find_last_not_of(std::string_view(" \0", 2));
    return last == std::string_view::npos ? std::string_view{} : name.substr(0, last + 1);
}

}  // namespace

CSorFileRW::CSorFileRW(TextSettings text) : text_(std::move(text)) {
    Clear();
}

void CSorFileRW::Clear() {
    // Assigning a fresh record would drop the arrays' storage; keep it for the next file.
    auto keepStorage = [](auto& block, auto... arrays) {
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
    keepStorage(dataPts, &SorDataPts::groups, &SorDataPts::points);
    keepStorage(spclProprietary, &SorSpclProprietary::opaque);
    keepStorage(cksum);
    map.present = genParams.present = supParams.present = fxdParams.present = cksum.present = true;
    // The default map: every known block in entry order, sizes filled in by ComputeSizes.
    for (const char* name :
         {"GenParams", "SupParams", "FxdParams", "KeyEvents", "LnkParams", "DataPts", "SpclProprietary", "Cksum"}) {
        map.entries.push_back({name, 200, 0});
    }
}

void CSorFileRW::ResetPresence() {
    for (SorBlockState* block : std::array<SorBlockState*, 8>{&genParams, &supParams, &fxdParams, &keyEvents,
                                                              &lnkParams, &dataPts, &spclProprietary, &cksum}) {
        block->present = false;
        block->size = 0;
    }
}

bool CSorFileRW::HasKeyEvents() const {
    return keyEvents.present && !keyEvents.events.empty();
}

bool CSorFileRW::IsOwnSupplier() const {
    return supParams.present && TrimSupplierName(supParams.supplierName) == "QUARLO";
}

SorStatus CSorFileRW::LoadFile(const std::string& path) {
    switch (ReadFileInto(path, fileBytes_, kMaxTraceFileBytes)) {
    case FileReadStatus::kOk:
        return SorStatus::kOk;
    case FileReadStatus::kCannotOpen:
        lastError_ = {"file", 0, "a readable file"};
        break;
    case FileReadStatus::kTooLarge:
        lastError_ = {"file", 0, "a trace file of at most " + std::to_string(kMaxTraceFileBytes) + " bytes"};
        break;
    }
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
    return (count > 0 && keyEvents.events[0].propagationTime == 0) ? count - 1 : count;
}

SorStatus CSorFileRW::ReadImage(std::span<const uint8_t> bytes, Scope scope) {
    Clear();
    ResetPresence();
    lastError_ = {};

    // The Map is read up to the end of the file: its entries tell where the other blocks are.
    ByteCursor cursor(bytes, 0, bytes.size(), "Map");
    if (cursor.ReadZeroTerminated(4) != "Map" || cursor.Offset() != 4) {
        lastError_ = {"Map", 0, "the name \"Map\" at the start of the file"};
        return SorStatus::kFailed;
    }
    map.revision = cursor.ReadU16le();
    map.mapSize = cursor.ReadU32le();
    map.blockCount = cursor.ReadU16le();
    map.entries.clear();
    const int entryCount = std::clamp<int>(map.blockCount, 1, kMaxMapBlocks) - 1;
    for (int i = 0; i < entryCount && !cursor.Failed(); ++i) {
        SorMapEntry entry;
        entry.name.assign(cursor.ReadZeroTerminated(kMaxZeroTerminatedText));
        entry.revision = cursor.ReadU16le();
        entry.size = cursor.ReadU32le();
        map.entries.push_back(std::move(entry));
    }
    if (cursor.Failed()) {
        lastError_ = cursor.Error();
        return SorStatus::kFailed;
    }
    map.size = map.mapSize;

    // Known blocks in a fixed order: SupParams comes before SpclProprietary, whose layout follows
    // from the supplier.
    struct Known {
        std::string_view name;
        SorBlockState* state;
        void (*read)(CSorFileRW& image, ByteCursor& cursor);
    };
    const Known known[] = {
        {"GenParams", &genParams, [](CSorFileRW& f, ByteCursor& c) { ReadGenParams(c, f.text_, f.genParams); }},
        {"SupParams", &supParams, [](CSorFileRW& f, ByteCursor& c) { ReadSupParams(c, f.text_, f.supParams); }},
        {"FxdParams", &fxdParams, [](CSorFileRW& f, ByteCursor& c) { ReadFxdParams(c, f.text_, f.fxdParams); }},
        {"KeyEvents", &keyEvents, [](CSorFileRW& f, ByteCursor& c) { ReadKeyEvents(c, f.text_, f.keyEvents); }},
        {"LnkParams", &lnkParams, [](CSorFileRW& f, ByteCursor& c) { ReadLnkParams(c, f.text_, f.lnkParams); }},
        {"DataPts", &dataPts, [](CSorFileRW& f, ByteCursor& c) { ReadDataPts(c, f.dataPts); }},
        {"SpclProprietary", &spclProprietary,
         [](CSorFileRW& f, ByteCursor& c) { ReadSpclProprietary(c, f.IsOwnSupplier(), f.spclProprietary); }},
        {"Cksum", &cksum, [](CSorFileRW& f, ByteCursor& c) { ReadCksum(c, f.cksum); }},
    };
    for (const Known& block : known) {
        if (scope == Scope::kFixedParamsOnly && block.state != &fxdParams) continue;
        const BlockPlace place = FindBlock(map, block.name);
        // Absent: not in the map, outside the file, or not beginning with its own name.
        if (!place.found || place.end > bytes.size()) continue;
        ByteCursor blockCursor(bytes, place.begin, place.end, block.name);
        if (blockCursor.ReadZeroTerminated(block.name.size() + 1) != block.name ||
            blockCursor.Offset() != place.begin + block.name.size() + 1) {
            continue;
        }
        block.state->present = true;
        block.state->size = static_cast<uint32_t>(place.end - place.begin);
        block.read(*this, blockCursor);
        if (blockCursor.Failed()) {
            // A block that holds less than its own fields announce: the file is damaged.
            lastError_ = blockCursor.Error();
            return SorStatus::kFailed;
        }
    }
    return SorStatus::kOk;
}

}  // namespace lumetra
