#include "files/sorfillimage.h"

#include <algorithm>

#include "model/conversions.h"
#include "model/numeric.h"
#include "model/tables.h"
#include "text/language.h"

namespace lumetra {

namespace {

constexpr int kTenthsPerNm = 10;           // the actual wavelength is in 0.1 nm
constexpr uint32_t kTenthsPerSecond = 10;  // the averaging time is in 0.1 s
constexpr uint32_t kLargestAveragingTime = 65535;
constexpr double kSpacingPoints = 10000;  // the data spacing is the time of this many samples
constexpr double kTenthsOfMetrePerKm = 10000;
constexpr int kDefaultWavelengthIndex = 1;  // 1310 nm stands for an index outside the table

const char* UnitsCode(LengthUnit unit) {
    switch (unit) {
    case LengthUnit::kft:
        return "kf";
    case LengthUnit::mi:
        return "mi";
    case LengthUnit::km:
        break;
    }
    return "km";
}

int ValidWavelengthIndex(int index) {
    return (index >= 0 && index < kWavelengthCount) ? index : kDefaultWavelengthIndex;
}

// Events of the slot; a start event is put in front when the first row is not at sample 0.
void FillEvents(CSorFileRW& image, const TraceRecord& slot, double spacingM, double n) {
    auto timeOf = [&](double sampleIndex) { return KmToTravelTime(sampleIndex * spacingM / 1000, n); };
    const int count = std::min<int>(slot.eventCount, kEventsPerTrace);
    const bool startInFront = count > 0 && slot.events[0].sampleIndex != 0;
    SorKeyEvents& keyEvents = image.keyEvents;
    keyEvents.count = static_cast<int16_t>(count + (startInFront ? 1 : 0));
    image.AllocateEvents();
    size_t next = 0;
    if (startInFront) FillStartEvent(keyEvents.events[next++], spacingM, n);
    for (int r = 0; r < count; ++r) {
        const EventRecord& row = slot.events[r];
        SorEvent& event = keyEvents.events[next++];
        event = SorEvent{};
        event.number = static_cast<uint16_t>(next);
        event.propagationTime = timeOf(row.sampleIndex);
        event.attenuation = RoundedThousandths<int16_t>(row.attenuation);
        event.loss = RoundedThousandths<int16_t>(row.loss);
        event.reflectance = RoundedThousandths<int32_t>(row.reflectance);
        char code[] = "0F9999";  // reflective or not, then end of fiber or found by analysis
        code[0] = (row.type == kEventDown || row.type == kEventUp) ? '0' : '1';
        code[1] = (r == count - 1) ? 'E' : 'F';
        event.code = code;
        for (int j = 0; j < kMarkersPerEvent; ++j) event.markers[j] = timeOf(row.markers[j]);
    }
    if (count > 0) {
        keyEvents.endToEndLoss = RoundedThousandths<int32_t>(slot.events[count - 1].cumulativeLoss);
        keyEvents.endToEndMarkers = {0, keyEvents.events.back().propagationTime};
    }
}

// The wavelength, group index, units, range, averaging and date of the fixed parameters.
void FillAcquisition(CSorFileRW& image, const TraceSet& set, int wavelength, int64_t timeStamp) {
    const TestCondition& condition = set.condition;
    const uint16_t nm = kWavelengthNm[wavelength];
    SorFxdParams& fxd = image.fxdParams;
    image.genParams.nominalWavelength = nm;
    fxd.actualWavelength = static_cast<uint16_t>(nm * kTenthsPerNm);
    fxd.groupIndex = StoredGroupIndex(set.groupIndexTable[wavelength]);
    fxd.unitsOfDistance = UnitsCode(condition.lengthUnit);
    // The range is the same time in every file of one save, so that the files group again when
    // opened: it is taken at the test condition's wavelength, not at each slot's group index.
    const int conditionWavelength = ValidWavelengthIndex(condition.wavelengthIndex);
    const double rangeSpacingM = SpacingForRange(set.groupIndexTable, condition.rangeIndex, conditionWavelength);
    fxd.acquisitionRange = static_cast<uint32_t>(
        KmToTravelTime(kSamplesPerTrace * rangeSpacingM / 1000, set.groupIndexTable[conditionWavelength]));
    fxd.acquisitionRangeDistance = 0;
    fxd.averageCount = AveragingTimeOf(condition);
    fxd.averagingTime =
        static_cast<uint16_t>(std::min<uint32_t>(fxd.averageCount * kTenthsPerSecond, kLargestAveragingTime));
    fxd.dateTimeStamp = static_cast<uint32_t>(timeStamp);
}

// One pulse width with its data spacing: the travel time of kSpacingPoints samples.
void FillPulseAndSpacing(SorFxdParams& fxd, uint16_t pulseWidthNs, double spacingM, double n) {
    fxd.pulseWidthCount = 1;
    fxd.pulseWidths.assign(1, pulseWidthNs);
    fxd.dataSpacing.assign(1, static_cast<uint32_t>(KmToTravelTime(spacingM / 1000 * kSpacingPoints, n)));
    fxd.pointsPerPulse.assign(1, kSamplesPerTrace);
}

// Rounded, not truncated: 0.02 dB is 0.0199999996 as a float, and must stay 20 through any number
// of save and load cycles.
void FillThresholds(SorFxdParams& fxd, const AnalysisThresholds& thresholds) {
    fxd.lossThreshold = RoundedThousandths<uint16_t>(thresholds.lossDb);
    fxd.reflectanceThreshold = RoundedThousandths<uint16_t>(thresholds.returnLossDb);
    fxd.endOfFiberThreshold = RoundedThousandths<uint16_t>(thresholds.endLossDb);
}

// The own-brand values: the test condition's modes, the markers, and the first slot's receive fiber
// and reserved values, distances in tenths of a metre at the file's group index.
void FillOwnValues(CSorFileRW& image, const TraceSet& set) {
    const TestCondition& condition = set.condition;
    const TraceRecord& first = set.slots[0];
    const uint32_t groupIndex = image.fxdParams.groupIndex;
    SorOwnValues& values = image.spclProprietary.own;
    values.testMode = condition.testMode;
    values.abDisplayMode = condition.abDisplayMode;
    values.resolutionMode = condition.resolutionMode;
    values.unused = 0;
    values.auxMode = condition.auxMode;
    values.markerA = set.markerA;
    values.markerB = set.markerB;
    auto tenthsOfMetre = [&](int32_t time) {
        return TruncateTo<int32_t>(TravelTimeToKm(time, groupIndex) * kTenthsOfMetrePerKm + 0.5);
    };
    values.receiveFiberTime = first.fiber.receiveFiberTime;
    values.receiveFiberDistance = tenthsOfMetre(first.fiber.receiveFiberTime);
    values.reservedTime = first.reservedTime;
    values.reservedDistance = tenthsOfMetre(first.reservedTime);
    values.reservedWord1 = first.reservedWord1;
    values.reservedWord2 = first.reservedWord2;
}

// The language code and the slot's fiber texts.
void FillGeneralTexts(CSorFileRW& image, const FiberInformation& fiber) {
    SorGenParams& gen = image.genParams;
    gen.languageCode = image.Text().Chinese() ? "CH" : "EN";
    gen.cableId = fiber.cableId;
    gen.fiberId = fiber.fiberId;
    gen.fiberType = fiber.fiberType;
    gen.originatingLocation = fiber.startLocation;
    gen.terminatingLocation = fiber.endLocation;
    gen.cableCode = fiber.cableCode;
    gen.dataFlag = fiber.dataFlag;
    gen.userOffset = fiber.launchFiberTime;
    gen.userOffsetDistance = fiber.launchFiberDistance;
    gen.operatorName = fiber.operatorName;
    gen.comment = fiber.comment;
}

}  // namespace

void FillSupplierBlock(SorSupParams& sup, const SupplierInfo& supplier) {
    sup.supplierName = supplier.supplierName;
    sup.mainframeId = supplier.mainframeId;
    sup.mainframeSerial = supplier.mainframeSerial;
    sup.moduleId = supplier.moduleId;
    sup.moduleSerial = supplier.moduleSerial;
    sup.softwareRevision = supplier.softwareRevision;
    sup.other = supplier.other;
}

void FillStartEvent(SorEvent& start, double spacingM, double n) {
    auto timeOf = [&](double sampleIndex) { return KmToTravelTime(sampleIndex * spacingM / 1000, n); };
    start = SorEvent{};
    start.number = 1;
    start.code = "0M9999";
    start.markers = {0, 0, timeOf(40), timeOf(80), timeOf(20)};
}

void FillImageFromSlot(CSorFileRW& image, const TraceSet& set, int slotIndex, int wavelengthIndex, int64_t timeStamp) {
    const TraceRecord& slot = set.slots[slotIndex];
    FillSupplierBlock(image.supParams, set.supplier);
    const bool own = image.IsOwnSupplier();

    const int wavelength = ValidWavelengthIndex(wavelengthIndex);
    const double n = set.groupIndexTable[wavelength];
    FillAcquisition(image, set, wavelength, timeStamp);
    // A set read from a file keeps the file's spacing; one measured here has its range's.
    const double spacingM = set.sorLoaded
                                ? slot.sampleSpacing
                                : SpacingForRange(set.groupIndexTable, set.condition.rangeIndex, slot.wavelengthIndex);
    FillPulseAndSpacing(image.fxdParams, set.condition.pulseWidthNs, spacingM, n);
    if (own) FillThresholds(image.fxdParams, set.thresholds);
    FillEvents(image, slot, spacingM, n);
    if (own) FillOwnValues(image, set);
    FillGeneralTexts(image, slot.fiber);

    image.PrepareBlocks(slot.eventCount);
    image.ComputeSizes();
}

FileWriteResult WriteSlot(CSorFileRW& image, const TraceSet& set, int slot, int64_t timeStamp,
                          const std::string& path) {
    image.Clear();
    image.SetSamples(set.slots[slot].samples.data(), kSamplesPerTrace);
    FillImageFromSlot(image, set, slot, set.slots[slot].wavelengthIndex, timeStamp);
    return image.Write(path);
}

}  // namespace lumetra
