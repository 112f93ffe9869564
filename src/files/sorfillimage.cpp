#include "files/sorfillimage.h"

#include <algorithm>

#include "model/conversions.h"
#include "model/numeric.h"
#include "model/tables.h"
#include "text/language.h"

namespace lumetra {

namespace {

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
    return (index >= 0 && index < kWavelengthCount) ? index : 1;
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
    const TestCondition& condition = set.condition;
    const SupplierInfo& supplier = set.supplier;
    FillSupplierBlock(image.supParams, supplier);
    const bool own = image.IsOwnSupplier();

    const int wavelength = ValidWavelengthIndex(wavelengthIndex);
    const uint16_t nm = kWavelengthNm[wavelength];
    SorFxdParams& fxd = image.fxdParams;
    SorGenParams& gen = image.genParams;
    gen.nominalWavelength = nm;
    fxd.actualWavelength = static_cast<uint16_t>(nm * 10);

    const double n = set.groupIndexTable[wavelength];
    fxd.groupIndex = StoredGroupIndex(n);
    fxd.unitsOfDistance = UnitsCode(condition.lengthUnit);
    // The range is the same time in every file of one save, so that the files group again when
    // opened: it is taken at the test condition's wavelength, not at each slot's group index.
    const int conditionWavelength = ValidWavelengthIndex(condition.wavelengthIndex);
    const double rangeSpacingM = SpacingForRange(set.groupIndexTable, condition.rangeIndex, conditionWavelength);
    fxd.acquisitionRange = static_cast<uint32_t>(
        KmToTravelTime(kSamplesPerTrace * rangeSpacingM / 1000, set.groupIndexTable[conditionWavelength]));
    fxd.acquisitionRangeDistance = 0;
    fxd.averageCount = AveragingTimeOf(condition);
    fxd.averagingTime = static_cast<uint16_t>(std::min<uint32_t>(fxd.averageCount * 10, 65535));
    fxd.dateTimeStamp = static_cast<uint32_t>(timeStamp);

    const double spacingM = set.sorLoaded
                                ? slot.sampleSpacing
                                : SpacingForRange(set.groupIndexTable, condition.rangeIndex, slot.wavelengthIndex);
    fxd.pulseWidthCount = 1;
    fxd.pulseWidths.assign(1, condition.pulseWidthNs);
    fxd.dataSpacing.assign(1, static_cast<uint32_t>(KmToTravelTime(spacingM / 1000 * 10000, n)));
    fxd.pointsPerPulse.assign(1, kSamplesPerTrace);

    if (own) {
        // Rounded, not truncated: 0.02 dB is 0.0199999996 as a float, and must stay 20 through
        // any number of save and load cycles.
        fxd.lossThreshold = RoundedThousandths<uint16_t>(set.thresholds.lossDb);
        fxd.reflectanceThreshold = RoundedThousandths<uint16_t>(set.thresholds.returnLossDb);
        fxd.endOfFiberThreshold = RoundedThousandths<uint16_t>(set.thresholds.endLossDb);
    }

    FillEvents(image, slot, spacingM, n);

    if (own) {
        const TraceRecord& first = set.slots[0];
        SorOwnValues& values = image.spclProprietary.own;
        values.testMode = condition.testMode;
        values.abDisplayMode = condition.abDisplayMode;
        values.resolutionMode = condition.resolutionMode;
        values.unused = 0;
        values.auxMode = condition.auxMode;
        values.markerA = set.markerA;
        values.markerB = set.markerB;
        auto tenthsOfMetre = [&](int32_t time) {
            return TruncateTo<int32_t>(TravelTimeToKm(time, fxd.groupIndex) * 10000 + 0.5);
        };
        values.receiveFiberTime = first.fiber.receiveFiberTime;
        values.receiveFiberDistance = tenthsOfMetre(first.fiber.receiveFiberTime);
        values.reservedTime = first.reservedTime;
        values.reservedDistance = tenthsOfMetre(first.reservedTime);
        values.reservedWord1 = first.reservedWord1;
        values.reservedWord2 = first.reservedWord2;
    }

    gen.languageCode = image.Text().Chinese() ? "CH" : "EN";
    const FiberInformation& fiber = slot.fiber;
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

    image.PrepareBlocks(slot.eventCount);
    image.ComputeSizes();
}

FileWriteResult WriteSlot(CSorFileRW& image, const TraceSet& set, int slot, int64_t timeStamp, const std::string& path) {
    image.Clear();
    image.SetSamples(set.slots[slot].samples.data(), kSamplesPerTrace);
    FillImageFromSlot(image, set, slot, set.slots[slot].wavelengthIndex, timeStamp);
    return image.Write(path);
}

}  // namespace lumetra
