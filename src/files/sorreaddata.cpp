// DataPts and SpclProprietary.
#include "files/sorreadblocks.h"

namespace lumetra {

namespace {
constexpr size_t kGroupHeaderBytes = 4 + 2;
}  // namespace

void ReadDataPts(ByteCursor& cursor, SorDataPts& block) {
    block.pointCount = cursor.ReadU32le();
    block.groupCount = cursor.ReadS16le();
    const size_t groupCount = block.groupCount > 0 ? static_cast<size_t>(block.groupCount) : 0;
    if (!cursor.Require(groupCount * kGroupHeaderBytes, "the groups it announced")) return;
    block.groups.assign(groupCount, SorDataGroup{});
    // The points stay where the file stores them. Each group's count and scale (three words) come
    // before its points, so a group's first point is its word offset from the first group's points.
    const uint8_t* start = nullptr;
    size_t words = 0;
    for (SorDataGroup& group : block.groups) {
        const uint32_t count = cursor.ReadU32le();
        group.scaleFactor = cursor.ReadS16le();
        const std::span<const uint8_t> stored = cursor.ReadWords(count);
        if (cursor.Failed()) break;
        if (start == nullptr) start = stored.data();
        group.first = static_cast<size_t>(stored.data() - start) / 2;
        group.count = count;
        words = group.first + count;
    }
    block.points.View(start, words);
}

void ReadSpclProprietary(ByteCursor& cursor, bool ownLayout, SorSpclProprietary& block) {
    if (!ownLayout) {
        const std::span<const uint8_t> contents = cursor.ReadSpan(cursor.Remaining());
        block.opaque.assign(contents.begin(), contents.end());
        return;
    }
    SorOwnValues& own = block.own;
    own.testMode = cursor.ReadU16le();
    own.abDisplayMode = cursor.ReadU16le();
    own.resolutionMode = cursor.ReadU16le();
    own.unused = cursor.ReadU32le();
    own.auxMode = cursor.ReadU16le();
    own.markerA = cursor.ReadU16le();
    own.markerB = cursor.ReadU16le();
    own.receiveFiberTime = cursor.ReadS32le();
    own.receiveFiberDistance = cursor.ReadS32le();
    own.reservedTime = cursor.ReadS32le();
    own.reservedDistance = cursor.ReadS32le();
    own.reservedWord1 = cursor.ReadS16le();
    own.reservedWord2 = cursor.ReadS16le();
}

}  // namespace lumetra
