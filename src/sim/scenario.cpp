/*
 * Parses a scenario from JSON into a Scenario, checking every member's type and range and
 * rejecting keys it does not know, and builds the same fiber seen from its other end.
 * ParseScenario reads the top-level settings through a Reader in a fixed order, because later
 * defaults and ranges depend on earlier values. The wavelength sets the default group index and
 * attenuation, and the launch level bounds the noise floor and the saturation. Each array item
 * goes through ParseEvent, checked against the fiber length. A fiber end is then added if none was
 * given, and the events are sorted by position. The kKinds table maps kind names in both
 * directions for ParseEvent and KindName.
 */
#include "sim/scenario.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "analysis/canalyse.h"
#include "model/conversions.h"

namespace lumetra::sim {
namespace {

using nlohmann::json;

struct KindEntry {
    std::string_view name;
    SimEventKind kind;
};
// One entry per SimEventKind; ParseEvent searches it by name and KindName by kind, so a new kind
// needs an entry here and in ParseEvent's error text.
constexpr KindEntry kKinds[] = {
    {"connector", SimEventKind::connector}, {"splice", SimEventKind::splice}, {"bend", SimEventKind::bend},
    {"gain", SimEventKind::gain},           {"end", SimEventKind::end},       {"echo", SimEventKind::echo}};

// Reads the JSON members of one object, checking types, ranges and unknown keys.
class Reader {
public:
    // Holds a reference to the object, so the JSON must outlive the Reader.
    Reader(const json& object, std::string where) : object(object), where(std::move(where)) {}

    // The key is marked seen even when absent, so NoUnknownKeys accepts it; an absent optional key
    // returns true and leaves value at the caller's default, while an absent required one fails
    // through Fail.
    bool Number(const char* key, double& value, double low, double high, bool required = false) {
        seen.push_back(key);
        const auto it = object.find(key);
        if (it == object.end()) return !required || Fail(std::string("\"") + key + "\" is missing");
        if (!it->is_number()) return Fail(std::string("\"") + key + "\" must be a number");
        const double v = it->get<double>();
        if (!(v >= low && v <= high)) {
            return Fail(std::string("\"") + key + "\" must lie between " + Format(low) + " and " + Format(high));
        }
        value = v;
        return true;
    }

    // The current value goes in as the default, so a missing key keeps it; the range is checked
    // before the cast, so the caller's bounds keep the cast in range, e.g. seed up to 4294967295
    // for a uint32_t.
    template <class Int>
    bool Integer(const char* key, Int& value, double low, double high, bool required = false) {
        double v = value;
        if (!Number(key, v, low, high, required)) return false;
        if (v != std::floor(v)) return Fail(std::string("\"") + key + "\" must be a whole number");
        value = static_cast<Int>(v);
        return true;
    }

    // A number, or null for "none".
    bool OptionalNumber(const char* key, std::optional<double>& value, double low, double high) {
        // Three cases: null clears the value, an absent key only marks it seen and keeps the
        // default (set or empty), and a present number is range-checked and assigned.
        const auto it = object.find(key);
        if (it != object.end() && it->is_null()) {
            seen.push_back(key);
            value.reset();
            return true;
        }
        double v = value.value_or(0);
        if (it == object.end()) return Number(key, v, low, high);
        if (!Number(key, v, low, high)) return false;
        value = v;
        return true;
    }

    // An absent key leaves value as it was.
    bool Text(const char* key, std::string& value) {
        seen.push_back(key);
        const auto it = object.find(key);
        if (it == object.end()) return true;
        if (!it->is_string()) return Fail(std::string("\"") + key + "\" must be a text");
        value = it->get<std::string>();
        return true;
    }

    bool Has(const char* key) const { return object.contains(key); }

    // A key read by other means.
    void Known(const char* key) { seen.push_back(key); }

    // Only keys read before this call are known, so it must come after every read; it reports the
    // first unknown key met while iterating the object.
    bool NoUnknownKeys() {
        for (const auto& [key, value] : object.items()) {
            if (std::find(seen.begin(), seen.end(), key) == seen.end()) return Fail("unknown key \"" + key + "\"");
        }
        return true;
    }

    // Always returns false, so it can end an && chain; each call overwrites error with the
    // location prefix.
    bool Fail(const std::string& message) {
        error = where + ": " + message;
        return false;
    }

    std::string error;

private:
    // to_string gives six decimals, which are trimmed: 65.535 gives "65.535000" and then "65.535",
    // while 400 gives "400.000000", then "400." and finally "400".
    static std::string Format(double v) {
        std::string text = std::to_string(v);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
        return text;
    }

    const json& object;
    const std::string where;
    std::vector<std::string> seen;
};

// number is the 1-based place in the events array and is used only in messages; the fail lambda
// copies the error at once for early exits, and later checks copy it at the end.
bool ParseEvent(const json& object, int number, double fiberKm, SimEvent& event, std::string& error) {
    Reader r(object, "event " + std::to_string(number));
    const auto fail = [&](const std::string& message) {
        r.Fail(message);
        error = r.error;
        return false;
    };
    if (!object.is_object()) return fail("must be an object");
    std::string kindName;
    if (!r.Text("kind", kindName)) return fail("\"kind\" must be a text");
    const auto entry =
        std::find_if(std::begin(kKinds), std::end(kKinds), [&](const KindEntry& k) { return k.name == kindName; });
    if (entry == std::end(kKinds)) return fail("\"kind\" must be connector, splice, bend, gain, end or echo");
    event.kind = entry->kind;
    // An end defaults to the fiber length and needs no position; an echo may lie up to 1000 km,
    // beyond the fiber, and every other kind lies within 0 to fiberKm.
    const bool isEnd = event.kind == SimEventKind::end;
    const bool reflective = event.kind == SimEventKind::connector || event.kind == SimEventKind::echo || isEnd;
    event.positionKm = isEnd ? fiberKm : 0;
    const double farthest = event.kind == SimEventKind::echo ? 1000.0 : fiberKm;
    bool ok = r.Number("positionKm", event.positionKm, 0, farthest, !isEnd);
    // Number already rejects an end beyond fiberKm, so this catches ends short of it by more than
    // 0.5 m: with a 10 km fiber, 9.9996 passes and 9.999 fails.
    if (ok && isEnd && std::fabs(event.positionKm - fiberKm) > 0.0005)
        ok = r.Fail("the fiber end must lie at fiberLengthKm");
    // A gain is required and is written positive, so 2 dB is stored as lossDb -2; end and echo
    // read no loss and keep the lossDb the caller passed.
    if (ok && event.kind == SimEventKind::gain) {
        double gain = 0;
        ok = r.Number("gainDb", gain, 0, 10, true);
        event.lossDb = -gain;
    } else if (ok && (event.kind == SimEventKind::connector || event.kind == SimEventKind::splice ||
                      event.kind == SimEventKind::bend)) {
        ok = r.Number("lossDb", event.lossDb, 0, 40);
    }
    // End and echo do not read this key, so giving it for them is rejected as unknown.
    if (ok && event.kind != SimEventKind::end && event.kind != SimEventKind::echo)
        ok = r.Number("backscatterStepDb", event.backscatterStepDb, -5, 5);
    // A connector defaults to -45 dB, while end and echo default to none; an explicit null removes
    // a connector's reflectance, but an echo must end up with one.
    if (ok && reflective) {
        event.reflectanceDb = event.kind == SimEventKind::connector ? std::optional<double>(-45.0) : std::nullopt;
        ok = r.OptionalNumber("reflectanceDb", event.reflectanceDb, -100, 0);
        if (ok && event.kind == SimEventKind::echo && !event.reflectanceDb)
            ok = r.Fail("an echo needs \"reflectanceDb\"");
    }
    ok = ok && r.NoUnknownKeys();
    if (!ok) error = r.error;
    return ok;
}

}  // namespace

// Falls back to "splice" for a value that has no entry in kKinds.
std::string_view KindName(SimEventKind kind) {
    for (const KindEntry& entry : kKinds) {
        if (entry.kind == kind) return entry.name;
    }
    return "splice";
}

// Walking backwards turns positions that rise into positions that rise again after mirroring: with
// a 10 km fiber, a splice at 3 km with a step of +0.2 dB becomes one at 7 km with -0.2 dB. The end
// is appended last, unchanged, or created at the fiber length if none exists.
Scenario ReversedScenario(const Scenario& scenario) {
    Scenario reversed = scenario;
    reversed.events.clear();
    const SimEvent* end = nullptr;
    for (auto it = scenario.events.rbegin(); it != scenario.events.rend(); ++it) {
        if (it->kind == SimEventKind::end) end = &*it;
        if (it->kind == SimEventKind::end || it->kind == SimEventKind::echo) continue;
        SimEvent event = *it;
        event.positionKm = std::max(0.0, scenario.fiberLengthKm - it->positionKm);
        event.backscatterStepDb = -it->backscatterStepDb;
        reversed.events.push_back(event);
    }
    reversed.events.push_back(end ? *end : SimEvent{SimEventKind::end, scenario.fiberLengthKm, 0, std::nullopt});
    return reversed;
}

// Works on a local Scenario and assigns it only on success, so the caller's scenario is untouched
// on every failure; parsing with exceptions off makes bad JSON come back as a discarded value.
bool ParseScenario(std::string_view text, Scenario& scenario, std::string& error) {
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        error = "the scenario is not valid JSON";
        return false;
    }
    if (!root.is_object()) {
        error = "the scenario must be a JSON object";
        return false;
    }
    Scenario s;
    Reader r(root, "scenario");
    // The && chain stops at the first bad key, so error names only that key.
    bool ok = r.Text("name", s.name) && r.Text("description", s.description) &&
              r.Integer("rangeIndex", s.rangeIndex, 0, 9, true) &&
              r.Integer("pulseWidthNs", s.pulseWidthNs, 1, 50000, true) &&
              r.Integer("wavelengthNm", s.wavelengthNm, 800, 1700, true) &&
              r.Number("fiberLengthKm", s.fiberLengthKm, 0.001, 400, true);
    if (ok) {
        // Defaults are filled here, before their keys are read, so they apply only when the JSON
        // omits groupIndex or attenuationDbPerKm.
        const int wavelengthIndex = WavelengthIndexOf(s.wavelengthNm * 10u);
        s.groupIndex = wavelengthIndex == 6 ? 1.468 : 1.46;
        s.attenuationDbPerKm = TypicalAttenuation[wavelengthIndex];
        ok = r.Number("groupIndex", s.groupIndex, 1.2, 1.8) &&
             r.Number("attenuationDbPerKm", s.attenuationDbPerKm, 0, 10) &&
             r.Number("launchLevelDb", s.launchLevelDb, 1, 65.535) &&
             r.Number("noiseFloorDb", s.noiseFloorDb, 0, s.launchLevelDb - 1) &&
             r.Number("noiseDb", s.noiseDb, 0, 10) && r.Number("signalNoiseDb", s.signalNoiseDb, 0, 1);
    }
    if (ok) {
        // The default is 12 dB over the launch level, capped at 65.535: a launch level of 45 gives
        // 57, and one of 60 gives 65.535.
        s.saturationDb = std::min(s.launchLevelDb + 12, 65.535);
        ok = r.Number("saturationDb", s.saturationDb, s.launchLevelDb, 65.535) &&
             r.OptionalNumber("frontReflectanceDb", s.frontReflectanceDb, -100, 0) &&
             r.OptionalNumber("receiverNs", s.receiverNs, 0.1, 1e6) &&
             r.Number("recoveryFraction", s.recoveryFraction, 0, 1) && r.Number("recoveryNs", s.recoveryNs, 1, 1e6) &&
             r.Number("frontPanelOffsetKm", s.frontPanelOffsetKm, 0, 50) &&
             r.Integer("seed", s.seed, 0, 4294967295.0) && r.Text("supplier", s.supplier);
    }
    // Only the type is checked here; items are parsed after the unknown-key check, and Known marks
    // "events" because no Reader method read it.
    if (ok && r.Has("events") && !root["events"].is_array()) ok = r.Fail("\"events\" must be an array");
    if (!ok) {
        error = r.error;
        return false;
    }
    r.Known("events");
    if (!r.NoUnknownKeys()) {
        error = r.error;
        return false;
    }

    bool hasEnd = false;
    int number = 0;
    // A missing "events" iterates an empty array; number counts from 1.
    for (const json& item : root.value("events", json::array())) {
        SimEvent event;
        if (!ParseEvent(item, ++number, s.fiberLengthKm, event, error)) return false;
        if (event.kind == SimEventKind::end) {
            if (hasEnd) {
                error = "event " + std::to_string(number) + ": the fiber has only one end";
                return false;
            }
            hasEnd = true;
        }
        s.events.push_back(event);
    }
    // Added before sorting, so the end takes its place by position, and echoes beyond the fiber
    // still follow it.
    if (!hasEnd) s.events.push_back({SimEventKind::end, s.fiberLengthKm, 0, std::nullopt});
    // The stable sort keeps JSON order among events at the same position.
    std::stable_sort(s.events.begin(), s.events.end(),
                     [](const SimEvent& a, const SimEvent& b) { return a.positionKm < b.positionKm; });
    scenario = std::move(s);
    return true;
}

}  // namespace lumetra::sim
