#include "files/sorslot.h"

#include <algorithm>
#include <array>

#include "files/samplespread.h"
#include "model/conversions.h"
#include "model/numeric.h"
#include "model/tables.h"

namespace lumetra {

namespace {

constexpr uint32_t kDefaultGroupIndex = 147200;

uint16_t PulseWidthOf(const SorFxdParams& fxd) {
    const uint16_t width = fxd.pulseWidths.empty() ? 0 : fxd.pulseWidths[0];
    return (width == 0 || width > 50000) ? 320 : width;
}

uint16_t EventTypeOf(const std::string& code, float loss) {
    if (!code.empty() && code[0] == '0') return loss < 0 ? kEventUp : kEventDown;
    if (!code.empty() && code[0] == '1') return kEventReflect;
    return kEventDown;
}

}  // namespace

void LoadFiberInformation(const SorGenParams& gen, FiberInformation& fiber) {
    if (gen.present) {
        fiber.cableId = gen.cableId;
        fiber.fiberId = gen.fiberId;
        fiber.fiberType = gen.fiberType;
        fiber.startLocation = gen.originatingLocation;
        fiber.endLocation = gen.terminatingLocation;
        fiber.cableCode = gen.cableCode;
        fiber.dataFlag = gen.dataFlag;
        fiber.launchFiberTime = gen.userOffset;
        fiber.launchFiberDistance = gen.userOffsetDistance;
        fiber.operatorName = gen.operatorName;
        fiber.comment = gen.comment;
    } else {
        fiber = FiberInformation{};
    }
    fiber.user.clear();
    fiber.deviceName.clear();
    fiber.taskId.clear();
}

LengthUnit LengthUnitOf(const std::string& units) {
    if (units == "ft" || units == "kf") return LengthUnit::kft;
    if (units == "mi") return LengthUnit::mi;
    return LengthUnit::km;
}

// Spreads the file's points over the 16,384 slot samples: every F-th point, F = N / 16,384, group
// by group. A group of n points gives truncate(n / F) samples, sample u from point truncate(u x F).
// Both are computed exactly in integers, since F's denominator is a power of two. Positions the
// points do not reach keep their contents.
void LoadSamples(const SorDataPts& data, SampleArray& samples) {
    if (!data.present || data.pointCount == 0) return;
    const uint64_t total = data.pointCount;
    size_t position = 0;
    for (const SorDataGroup& group : data.groups) {
        if (position >= kSamplesPerTrace) break;
        const uint64_t count = group.count;
        const size_t produced = std::min<uint64_t>(count * kSamplesPerTrace / total, kSamplesPerTrace - position);
        const uint8_t* points = data.points.Bytes().data() + 2 * group.first;
        uint16_t* out = samples.data() + position;
        const int32_t scale = group.scaleFactor;
        if (scale <= 0) {
            // w = point x scale / 1,000 <= 0: the top of the scale.
            std::fill(out, out + produced, uint16_t{65535});
        } else {
            SpreadScaledComplements(points, count, total, produced, static_cast<uint32_t>(scale), out);
        }
        position += produced;
    }
}

// Stored events as slot rows; q is km per slot sample.
void LoadEvents(const SorKeyEvents& keyEvents, uint32_t fileGroupIndex, double q, TraceRecord& slot) {
    const int count = static_cast<int>(keyEvents.events.size());
    slot.eventCount = static_cast<uint16_t>(count);
    const TravelTimeScale scale(fileGroupIndex);
    auto kmToSample = [&](double km) { return TruncateTo<int32_t>(km / q + 0.5); };
    double previousKm = 0;
    double cumulative = 0;
    for (int i = 0; i < count; ++i) {
        const SorEvent& stored = keyEvents.events[i];
        EventRecord& row = slot.events[i];
        const double km = scale.Km(stored.propagationTime);
        row.position = static_cast<float>(km);
        row.sampleIndex = static_cast<uint16_t>(std::clamp(kmToSample(km), 0, kSamplesPerTrace - 1));
        const double attenuation = stored.attenuation / 1000.0;
        const double loss = stored.loss / 1000.0;
        row.attenuation = static_cast<float>(attenuation);
        row.loss = static_cast<float>(loss);
        row.reflectance = static_cast<float>(stored.reflectance / 1000.0);
        row.type = EventTypeOf(stored.code, row.loss);
        // The fiber end's own loss is not part of the loss up to it.
        const bool last = i > 0 && i == count - 1;
        cumulative += attenuation * (km - previousKm) + (last ? 0 : loss);
        row.cumulativeLoss = static_cast<float>(cumulative);
        previousKm = km;
        for (int j = 0; j < kMarkersPerEvent; ++j) row.markers[j] = kmToSample(scale.Km(stored.markers[j]));
    }
}

double AcquisitionRangeKm(const SorFxdParams& fxd) {
    double r = TravelTimeToKm(TruncateTo<int32_t>(fxd.acquisitionRange), fxd.groupIndex);
    const double d = fxd.acquisitionRangeDistance;
    if ((r < 0.1 || r > 600) && d > 0) {
        const std::string& units = fxd.unitsOfDistance;
        if (units == "mt") {
            r = d / 10 / 1000;
        } else if (units == "ft") {
            r = d / 10 / kKftPerKm / 1000;
        } else if (units == "kf") {
            r = d / 10 / kKftPerKm;
        } else if (units == "mi") {
            r = d / 10 * kKmPerMile;
        } else {
            r = d / 10;
        }
    }
    return r;
}

double KmPerSampleOf(const CSorFileRW& image) {
    const SorFxdParams& fxd = image.fxdParams;
    const uint32_t pointCount = image.dataPts.present ? image.dataPts.pointCount : 0;
    const double kmPerPoint =
        fxd.dataSpacing.empty() ? 0 : TravelTimeToKm(TruncateTo<int32_t>(fxd.dataSpacing[0]), fxd.groupIndex) / 10000;
    return kmPerPoint * pointCount / kSamplesPerTrace;
}

void LoadImageIntoSlot(const CSorFileRW& image, TraceSet& set, int k) {
    TraceRecord& slot = set.slots[k];
    const SorFxdParams& fxd = image.fxdParams;
    LoadSamples(image.dataPts, slot.samples);

    slot.wavelengthIndex = static_cast<int16_t>(WavelengthIndexOf(image.genParams.nominalWavelength * 10u));
    set.condition.wavelengthIndex = static_cast<uint16_t>(slot.wavelengthIndex);

    const bool plausible = fxd.groupIndex >= 100000 && fxd.groupIndex <= 200000;
    slot.groupIndex = plausible ? fxd.groupIndex : kDefaultGroupIndex;
    set.groupIndexTable[slot.wavelengthIndex] = static_cast<float>(slot.groupIndex * 0.00001);

    set.condition.rangeIndex = RangeIndexOf(AcquisitionRangeKm(fxd));
    set.condition.pulseWidthNs = PulseWidthOf(fxd);

    slot.backscatterCoefficient = fxd.present ? fxd.backscatterCoefficient : 0;

    const double q = KmPerSampleOf(image);
    slot.sampleSpacing = q * 1000;

    slot.hasKeyEvents = image.HasKeyEvents();
    slot.eventCount = 0;
    if (slot.hasKeyEvents) LoadEvents(image.keyEvents, fxd.groupIndex, q, slot);
    // LoadEvents writes every field of its rows; the rows after them are cleared, copied from blank
    // rows (a block copy, where filling row by row is a loop of small stores).
    static const std::array<EventRecord, kEventsPerTrace> kBlankRows{};
    std::copy(kBlankRows.begin() + slot.eventCount, kBlankRows.end(), slot.events.begin() + slot.eventCount);

    if (fxd.present && fxd.lossThreshold != 0 && fxd.reflectanceThreshold != 0 && fxd.endOfFiberThreshold != 0) {
        set.thresholds.lossDb = static_cast<float>(fxd.lossThreshold * 0.001);
        set.thresholds.returnLossDb = static_cast<float>(fxd.reflectanceThreshold * 0.001);
        set.thresholds.endLossDb = static_cast<float>(fxd.endOfFiberThreshold * 0.001);
    }

    const SorSupParams& sup = image.supParams;
    set.supplier = sup.present ? SupplierInfo{sup.supplierName, sup.mainframeId,  sup.mainframeSerial,
                                              sup.moduleId,     sup.moduleSerial, sup.softwareRevision,
                                              sup.other}
                               : SupplierInfo{};

    LoadFiberInformation(image.genParams, slot.fiber);
    slot.checksum = image.Checksum();

    set.ownSupplier = image.IsOwnSupplier();
    const SorOwnValues own = set.ownSupplier ? image.spclProprietary.own : SorOwnValues{};
    const bool ownValues = set.ownSupplier && image.spclProprietary.present;
    slot.fiber.receiveFiberTime = ownValues ? own.receiveFiberTime : 0;
    slot.fiber.receiveFiberDistance = ownValues ? own.receiveFiberDistance : 0;
    slot.reservedTime = ownValues ? own.reservedTime : 0;
    slot.reservedDistance = ownValues ? own.reservedDistance : 0;
    slot.reservedWord1 = ownValues ? own.reservedWord1 : 0;
    slot.reservedWord2 = ownValues ? own.reservedWord2 : 0;
}

void ApplyGroupSteps(const CSorFileRW& image, TraceSet& set, int count) {
    const SorFxdParams& fxd = image.fxdParams;
    TestCondition& condition = set.condition;
    set.traceCount = static_cast<uint16_t>(count);
    set.currentSlot = 0;
    set.sorLoaded = true;
    condition.wavelengthIndex = static_cast<uint16_t>(set.slots[0].wavelengthIndex);
    StoreCurrentSpacing(set);
    UpdateFiberLengthsFromSlot0(set);

    condition.lengthUnit = LengthUnitOf(fxd.unitsOfDistance);
    condition.rangeIndex = RangeIndexOf(AcquisitionRangeKm(fxd));
    condition.pulseWidthNs = PulseWidthOf(fxd);
    for (int k = 0; k < count; ++k) set.slots[k].acquiredAt = fxd.dateTimeStamp;

    const TraceRecord& first = set.slots[0];
    if (set.ownSupplier && image.spclProprietary.present) {
        // Own files carry the instrument settings and the markers; out-of-range values get the
        // replacements the model defines.
        const SorOwnValues& own = image.spclProprietary.own;
        condition.testMode = own.testMode > 2 ? 2 : own.testMode;
        condition.abDisplayMode = own.abDisplayMode > 2 ? 0 : own.abDisplayMode;
        condition.resolutionMode = own.resolutionMode > 2 ? 0 : own.resolutionMode;
        condition.auxMode = own.auxMode > 4 ? 2 : own.auxMode;
        const uint16_t averages = static_cast<uint16_t>(fxd.averageCount);
        if (condition.testMode == 0 && averages >= 1 && averages <= 100) condition.autoTestTime = averages;
        if (condition.testMode == 2 && averages >= 1 && averages <= 3000) condition.averageTestTime = averages;
        set.markerA = own.markerA < kSamplesPerTrace ? own.markerA : 1000;
        set.markerB = own.markerB < kSamplesPerTrace ? own.markerB : 7000;
    } else {
        condition.testMode = 2;
        condition.averageTestTime = static_cast<uint16_t>(fxd.averageCount);
        condition.abDisplayMode = 0;
        set.markerA = 0;
        set.markerB = first.eventCount > 0 ? first.events[first.eventCount - 1].sampleIndex : kSamplesPerTrace / 2;
        // Another supplier's group carries no receive fiber: an own-brand file beside it in the
        // group must not bring its receive and reserved values along.
        for (TraceRecord& slot : set.slots) {
            slot.fiber.receiveFiberTime = 0;
            slot.fiber.receiveFiberDistance = 0;
            slot.reservedTime = 0;
            slot.reservedDistance = 0;
            slot.reservedWord1 = 0;
            slot.reservedWord2 = 0;
        }
    }
}

}  // namespace lumetra
