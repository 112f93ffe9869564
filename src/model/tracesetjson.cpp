#include "model/tracesetjson.h"

#include <algorithm>

#include "model/tables.h"

namespace lumetra {

namespace {

using Json = nlohmann::ordered_json;

Json ConditionToJson(const TestCondition& c) {
    return {{"wavelengthIndex", c.wavelengthIndex}, {"rangeIndex", c.rangeIndex},
            {"pulseWidthNs", c.pulseWidthNs},       {"testMode", c.testMode},
            {"autoTestTime", c.autoTestTime},       {"averageTestTime", c.averageTestTime},
            {"resolutionMode", c.resolutionMode},   {"lengthUnit", static_cast<int>(c.lengthUnit)},
            {"helixFactor", c.helixFactor},         {"sampleSpacing", c.sampleSpacing},
            {"abDisplayMode", c.abDisplayMode},     {"auxMode", c.auxMode}};
}

Json SupplierToJson(const SupplierInfo& s) {
    return {{"supplierName", s.supplierName},
            {"mainframeId", s.mainframeId},
            {"mainframeSerial", s.mainframeSerial},
            {"moduleId", s.moduleId},
            {"moduleSerial", s.moduleSerial},
            {"softwareRevision", s.softwareRevision},
            {"other", s.other}};
}

Json FiberToJson(const FiberInformation& f) {
    return {{"cableId", f.cableId},
            {"fiberId", f.fiberId},
            {"fiberType", f.fiberType},
            {"startLocation", f.startLocation},
            {"endLocation", f.endLocation},
            {"cableCode", f.cableCode},
            {"dataFlag", f.dataFlag},
            {"launchFiberTime", f.launchFiberTime},
            {"launchFiberDistance", f.launchFiberDistance},
            {"receiveFiberTime", f.receiveFiberTime},
            {"receiveFiberDistance", f.receiveFiberDistance},
            {"operatorName", f.operatorName},
            {"comment", f.comment},
            {"user", f.user},
            {"deviceName", f.deviceName},
            {"taskId", f.taskId}};
}

}  // namespace

const char* ChecksumStateName(ChecksumState state) {
    switch (state) {
    case ChecksumState::kValid:
        return "valid";
    case ChecksumState::kInvalid:
        return "invalid";
    case ChecksumState::kZero:
        return "zero";
    case ChecksumState::kAbsent:
        break;
    }
    return "absent";
}

namespace {

Json SlotToJson(const TraceRecord& slot) {
    Json events = Json::array();
    const int count = std::min<int>(slot.eventCount, kEventsPerTrace);
    for (int i = 0; i < count; ++i) events.push_back(EventToJson(slot.events[i]));
    uint16_t low = 65535;
    uint16_t high = 0;
    uint64_t sum = 0;
    for (const uint16_t sample : slot.samples) {
        low = std::min(low, sample);
        high = std::max(high, sample);
        sum += sample;
    }
    return {{"fileName", slot.fileName},
            {"folder", slot.folder},
            {"wavelengthIndex", slot.wavelengthIndex},
            {"wavelengthNm", WavelengthNmOf(slot.wavelengthIndex)},
            {"groupIndex", slot.groupIndex},
            {"sampleSpacing", slot.sampleSpacing},
            {"acquiredAt", slot.acquiredAt},
            {"hasKeyEvents", slot.hasKeyEvents ? 1 : 0},
            {"eventCount", slot.eventCount},
            {"fiber", FiberToJson(slot.fiber)},
            {"events", events},
            {"samples", {{"min", low}, {"max", high}, {"sum", sum}}},
            {"checksum", ChecksumStateName(slot.checksum)}};
}

}  // namespace

Json EventToJson(const EventRecord& e) {
    return {{"sampleIndex", e.sampleIndex},       {"type", e.type},      {"position", e.position},
            {"attenuation", e.attenuation},       {"loss", e.loss},      {"reflectance", e.reflectance},
            {"cumulativeLoss", e.cumulativeLoss}, {"markers", e.markers}};
}

Json TraceSetToJson(const TraceSet& set) {
    Json slots = Json::array();
    for (int k = 0; k < std::min<int>(set.traceCount, kSlotCount); ++k) slots.push_back(SlotToJson(set.slots[k]));
    return {{"traceCount", set.traceCount},
            {"sorLoaded", set.sorLoaded ? 1 : 0},
            {"ownSupplier", set.ownSupplier ? 1 : 0},
            {"currentSlot", set.currentSlot},
            {"markerA", set.markerA},
            {"markerB", set.markerB},
            {"launchFiberKm", set.launchFiberKm},
            {"receiveFiberKm", set.receiveFiberKm},
            {"condition", ConditionToJson(set.condition)},
            {"thresholds",
             {{"lossDb", set.thresholds.lossDb},
              {"returnLossDb", set.thresholds.returnLossDb},
              {"endLossDb", set.thresholds.endLossDb}}},
            {"supplier", SupplierToJson(set.supplier)},
            {"slots", slots}};
}

}  // namespace lumetra
