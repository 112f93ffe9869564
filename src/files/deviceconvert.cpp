/*
 * Builds a complete SR-4731 image in a CSorFileRW from one DeviceRecord. ConvertDeviceRecord first
 * derives the device point spacing from the sampling frequency and group index. It then has
 * BuildDeviceSamples fill the 16,384 samples and report the ratio of sample spacing to point
 * spacing. After that it clears the image and fills the supplier, fixed, event, proprietary and
 * general blocks. Events are placed by point spacing, while the acquisition range and data spacing
 * use sample spacing; PrepareBlocks and ComputeSizes run last, once every field is set.
 */
#include "files/deviceconvert.h"

#include <cmath>

#include "files/devicesamples.h"
#include "files/sorfillimage.h"
#include "model/conversions.h"
#include "model/localtime.h"
#include "model/numeric.h"
#include "text/format.h"

namespace lumetra {

namespace {

// Metres per second; divided by the group index and halved for the round trip, it gives the point
// spacing below.
constexpr double kLightSpeedMps = 299792458;
constexpr uint16_t kNoEventsMarkerB = 8192;

// The record's date and time as local time, daylight saving as the system knows it; 0 when it
// cannot be represented (a month outside 1..12 is no date; the reader bounds the year).
uint32_t TimeStampOf(const DeviceRecord& record) {
    // A month outside 1..12 returns 0 before any conversion is tried; day and time go to
    // SecondsOfLocal as read.
    if (record.month < 1 || record.month > 12) return 0;
    const int64_t seconds =
        SecondsOfLocal({record.year, record.month, record.day, record.hour, record.minute, record.second});
    // The stamp is 32-bit unsigned seconds, so a negative count or one above UINT32_MAX gives 0
    // instead of wrapping.
    if (seconds < 0 || seconds > static_cast<int64_t>(UINT32_MAX)) return 0;
    return static_cast<uint32_t>(seconds);
}

uint32_t AverageCountOf(const DeviceRecord& record) {
    // An automatic test gives averaging time / 3, a real-time test gives 1 and any other gives
    // half the time: 30 s gives 10, 1 or 15.
    if (record.automaticFlag == 1) return TruncateTo<uint32_t>(record.averagingTimeS / 3.0);
    if (record.measurementMode == 2) return 1;
    return TruncateTo<uint32_t>(record.averagingTimeS * 0.5);
}

uint16_t TestModeOf(const DeviceRecord& record) {
    // Automatic gives 0 whatever the mode; otherwise mode 1 gives 2 and every other mode gives 1.
    if (record.automaticFlag == 1) return 0;
    return record.measurementMode == 1 ? 2 : 1;
}

// Device events, numbered from 1 after a start event put in front when the first is not at point 0.
// Positions count device points, so their times use the point spacing.
void FillEvents(CSorFileRW& image, const DeviceRecord& record, double pointSpacingM, double sampleSpacingM) {
    const int count = record.eventCount;
    const double n = record.groupIndex;
    // When the first device event is already at point 0 it serves as the start; otherwise one more
    // event is allocated and the device events move up one slot.
    const bool startInFront = record.eventPositions[0] != 0;
    SorKeyEvents& keyEvents = image.keyEvents;
    keyEvents.count = static_cast<int16_t>(count + (startInFront ? 1 : 0));
    image.AllocateEvents();
    size_t next = 0;
    if (startInFront) FillStartEvent(keyEvents.events[next++], sampleSpacingM, n);
    for (int e = 0; e < count; ++e) {
        SorEvent& event = keyEvents.events[next++];
        event = SorEvent{};
        // next has already been advanced, so the numbers count from 1 over all slots; with a start
        // event in front, the first device event is number 2.
        event.number = static_cast<uint16_t>(next);
        // Point index times point spacing in metres, over 1000 for km: index 500 at 2.0 m spacing
        // is 1 km.
        event.propagationTime = KmToTravelTime(record.eventPositions[e] * pointSpacingM / 1000, n);
        event.attenuation = RoundedThousandths<int16_t>(record.eventAttenuations[e]);
        event.loss = RoundedThousandths<int16_t>(record.eventLosses[e]);
        event.reflectance = RoundedThousandths<int32_t>(record.eventReflectances[e]);
        // Only the first two characters change: a type-2 event gives '0' and any other gives '1',
        // and the last event gives 'E' where the others give 'F'.
        char code[] = "1F9999";  // non-reflective or not, then end of fiber or another event
        code[0] = record.eventTypes[e] == 2 ? '0' : '1';
        code[1] = e == count - 1 ? 'E' : 'F';
        event.code = code;
    }
    // Only reached with count of at least 1 (the caller checks eventCount), so index count - 1 is
    // valid; 3.25 dB becomes 3250.
    keyEvents.endToEndLoss = TruncateTo<int32_t>(static_cast<double>(record.eventCumulativeLosses[count - 1]) * 1000);
    // next - 1 is the last device event, never the start event, because count is at least 1.
    keyEvents.endToEndMarkers = {0, keyEvents.events[next - 1].propagationTime};
}

}  // namespace

DeviceResult ConvertDeviceRecord(const DeviceRecord& record, CSorFileRW& image, SampleArray& samples,
                                 const DeviceConversionSettings& settings) {
    const double n = record.groupIndex;
    // At 50 MHz and n = 1.5: 299792458 / (1.5 × 2 × 5e7) is about 2.0 m per point.
    const double pointSpacingM = kLightSpeedMps / (n * 2 * record.samplingFrequencyHz);
    // Negated so that NaN fails too; a zero frequency gives infinity and a negative one a negative
    // spacing.
    if (!(std::isfinite(pointSpacingM) && pointSpacingM > 0)) {
        return DeviceResult::Failure(
            FormatText("a sampling frequency of %g Hz gives no point spacing", record.samplingFrequencyHz));
    }
    const DeviceSamples built = BuildDeviceSamples(record, samples);
    // A point count and range without a layout stops here, before Clear(), so on this failure
    // image keeps its previous content.
    if (!built.result) return built.result;
    const double spacingM = pointSpacingM * built.spacingFactor;

    image.Clear();
    FillSupplierBlock(image.supParams, settings.supplier);
    // Assigned after FillSupplierBlock, so the fill cannot overwrite the name.
    image.supParams.supplierName = "QUARLO";
    image.SetSamples(samples.data(), kSamplesPerTrace);

    SorFxdParams& fxd = image.fxdParams;
    SorGenParams& gen = image.genParams;
    // Tenths of a nm in the fixed block and whole nm in the general block: 1550 nm gives 15500 and
    // 1550.
    fxd.actualWavelength = static_cast<uint16_t>(record.wavelengthNm * 10);
    gen.nominalWavelength = static_cast<uint16_t>(record.wavelengthNm);
    // A group index of 1.5 becomes 150000.
    fxd.groupIndex = TruncateTo<uint32_t>(n * 100000);
    fxd.unitsOfDistance = "km";
    // Range and data spacing use the sample spacing, since they describe the 16,384 samples
    // written, not the device points.
    fxd.acquisitionRange = static_cast<uint32_t>(KmToTravelTime(spacingM / 1000 * kSamplesPerTrace, n));
    fxd.acquisitionRangeDistance = 0;
    fxd.averageCount = AverageCountOf(record);
    fxd.averagingTime = TruncateTo<uint16_t>(record.averagingTimeS * 10.0);
    fxd.dateTimeStamp = TimeStampOf(record);
    fxd.pulseWidthCount = 1;
    fxd.pulseWidths.assign(1, static_cast<uint16_t>(record.pulseWidthNs));
    // The data spacing is the travel time over 10,000 samples.
    fxd.dataSpacing.assign(1, static_cast<uint32_t>(KmToTravelTime(spacingM / 1000 * 10000, n)));
    fxd.pointsPerPulse.assign(1, kSamplesPerTrace);

    // With no events the key events block stays as Clear() left it.
    if (record.eventCount > 0) FillEvents(image, record, pointSpacingM, spacingM);

    SorOwnValues& own = image.spclProprietary.own;
    own.testMode = TestModeOf(record);
    own.abDisplayMode = 0;
    own.resolutionMode = 0;
    own.unused = 0;
    own.auxMode = 2;
    own.markerA = 0;
    // The last event's device point index, narrowed to 16 bits; with no events a fixed value.
    own.markerB =
        record.eventCount > 0 ? static_cast<uint16_t>(record.eventPositions[record.eventCount - 1]) : kNoEventsMarkerB;

    const UiLanguage language = settings.language;
    // Every Chinese language gives "CH" and any other language gives "EN".
    gen.languageCode = IsChineseLanguage(language) ? "CH" : "EN";
    // Clear() left the identification texts empty and the fiber type 652.
    gen.dataFlag.clear();
    gen.userOffset = 0;
    gen.userOffsetDistance = 0;

    // Runs only after every field above is set, and ComputeSizes runs after it.
    image.PrepareBlocks(record.eventCount);
    image.ComputeSizes();
    return {};
}

}  // namespace lumetra
