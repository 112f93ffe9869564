// KeyEvents and LnkParams.
#include <algorithm>

#include "files/sorreadblocks.h"
#include "model/traceset.h"

namespace lumetra {

namespace {

// The smallest stored event: every field with an empty comment; issue 1 has no marker locations.
constexpr size_t kMinIssue1EventBytes = 2 + 4 + 2 + 2 + 4 + 6 + 2 + 1;
// Issue 2 adds five 4-byte marker locations, so its smallest event is 43 bytes against issue 1's
// 23.
constexpr size_t kMinIssue2EventBytes = kMinIssue1EventBytes + 5 * 4;
// The smallest stored landmark.
constexpr size_t kMinLandmarkBytes = 2 + 2 + 4 + 2 + 8 + 2 + 4 + 4 + 2 + 2 + 1;

// The fields are read in their stored order; the code is 6 bytes and the technique 2 bytes wide.
void ReadEvent(ByteCursor& cursor, bool withMarkers, const TextSettings& text, SorEvent& event) {
    event.number = cursor.ReadU16le();
    event.propagationTime = cursor.ReadS32le();
    event.attenuation = cursor.ReadS16le();
    event.loss = cursor.ReadS16le();
    event.reflectance = cursor.ReadS32le();
    ReadFixedText(cursor, 6, text, event.code);
    ReadFixedText(cursor, 2, text, event.technique);
    if (withMarkers) {
        for (int32_t& marker : event.markers) marker = cursor.ReadS32le();
    }
    ReadZeroTerminatedText(cursor, text, event.comment);
}

}  // namespace

void ReadKeyEvents(ByteCursor& cursor, SorEdition edition, const TextSettings& text, SorKeyEvents& block) {
    const bool withMarkers = edition == SorEdition::kIssue2;
    const size_t minEventBytes = withMarkers ? kMinIssue2EventBytes : kMinIssue1EventBytes;
    block.count = cursor.ReadS16le();
    // A negative stored count is treated as zero events.
    const size_t stored = std::max<int16_t>(block.count, 0);
    // This checks that the block can hold the announced events at their smallest size before any
    // storage is sized. Three issue-2 events need at least 129 bytes, so an inflated count in a
    // short block fails here.
    if (!cursor.Require(stored * minEventBytes, "the events it announced")) return;
    // Only the first events fit the slot; the others are read past to reach the summary.
    block.events.resize(std::min<size_t>(stored, kEventsPerTrace));
    SorEvent skipped;
    for (size_t i = 0; i < stored && !cursor.Failed(); ++i) {
        // Events beyond the slot's limit go into a scratch event, so the cursor still reaches the
        // summary fields.
        ReadEvent(cursor, withMarkers, text, i < block.events.size() ? block.events[i] : skipped);
    }
    // The summary follows the last stored event, including any events that were skipped.
    block.endToEndLoss = cursor.ReadS32le();
    for (int32_t& marker : block.endToEndMarkers) marker = cursor.ReadS32le();
    block.opticalReturnLoss = cursor.ReadU16le();
    for (int32_t& marker : block.returnLossMarkers) marker = cursor.ReadS32le();
}

void ReadLnkParams(ByteCursor& cursor, const TextSettings& text, SorLnkParams& block) {
    block.count = cursor.ReadS16le();
    const size_t stored = std::max<int16_t>(block.count, 0);
    // Each landmark is at least 33 bytes, so a count the block cannot hold fails before the
    // landmarks are resized.
    if (!cursor.Require(stored * kMinLandmarkBytes, "the landmarks it announced")) return;
    block.landmarks.resize(stored);
    for (SorLandmark& landmark : block.landmarks) {
        landmark.number = cursor.ReadU16le();
        ReadFixedText(cursor, 2, text, landmark.code);
        landmark.location = cursor.ReadS32le();
        landmark.relatedEvent = cursor.ReadU16le();
        for (uint8_t& byte : landmark.gps) byte = cursor.ReadU8();
        landmark.fiberCorrectionFactor = cursor.ReadU16le();
        landmark.sheathMarkEntering = cursor.ReadS32le();
        landmark.sheathMarkLeaving = cursor.ReadS32le();
        ReadFixedText(cursor, 2, text, landmark.sheathUnits);
        landmark.modeFieldDiameter = cursor.ReadU16le();
        ReadZeroTerminatedText(cursor, text, landmark.comment);
    }
}

}  // namespace lumetra
