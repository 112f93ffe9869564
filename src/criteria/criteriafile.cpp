#include "criteria/criteriafile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "files/filebytes.h"
#include "text/format.h"

namespace lumetra {

namespace {

using nlohmann::json;

constexpr double kMaxLossDb = 20;
constexpr double kMaxReturnLossDb = 100;
constexpr double kMaxDbPerKm = 10;

// Reads the members of one object, remembering which keys it knew; the first fault is kept.
class FieldReader {
public:
    FieldReader(const json& object, std::string prefix) : object_(object), prefix_(std::move(prefix)) {}

    // A number in [low, high]; an absent member or null leaves the value absent.
    void OptionalNumber(const char* key, std::optional<double>& value, double low, double high) {
        const json* member = Member(key);
        if (member == nullptr || member->is_null()) return;
        double v = 0;
        if (ReadNumber(key, *member, low, high, v)) value = v;
    }
    // A number in [low, high]; an absent member keeps the default.
    void Number(const char* key, double& value, double low, double high) {
        const json* member = Member(key);
        if (member != nullptr) ReadNumber(key, *member, low, high, value);
    }
    void Text(const char* key, std::string& value, bool required) {
        const json* member = Member(key);
        if (member == nullptr) {
            if (required) Fail(key, "is missing");
        } else if (!member->is_string()) {
            Fail(key, "must be a text");
        } else {
            value = member->get<std::string>();
        }
    }
    void Flag(const char* key, bool& value) {
        const json* member = Member(key);
        if (member == nullptr) return;
        if (!member->is_boolean()) return Fail(key, "must be true or false");
        value = member->get<bool>();
    }
    const json* Member(const char* key) {
        known_.emplace_back(key);
        const auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }
    void CheckUnknownKeys() {
        for (const auto& item : object_.items()) {
            if (std::find(known_.begin(), known_.end(), item.key()) == known_.end())
                return Fail(item.key(), "is not a field of a criteria set");
        }
    }
    void Fail(const std::string& key, const std::string& what) {
        if (error.empty()) error = prefix_ + key + ": " + what;
    }

    std::string error;

private:
    bool ReadNumber(const char* key, const json& member, double low, double high, double& value) {
        if (!member.is_number() || !(member.get<double>() >= low && member.get<double>() <= high)) {
            Fail(key, FormatText("must be a number from %g to %g", low, high));
            return false;
        }
        value = member.get<double>();
        return true;
    }

    const json& object_;
    const std::string prefix_;
    std::vector<std::string> known_;
};

void ReadAttenuation(FieldReader& reader, std::vector<WavelengthLimit>& limits) {
    const json* member = reader.Member("maxAttenuationDbPerKm");
    if (member == nullptr || member->is_null()) return;
    if (!member->is_object()) return reader.Fail("maxAttenuationDbPerKm", "must map wavelengths in nm to dB/km");
    for (const auto& item : member->items()) {
        const std::string& key = item.key();
        const bool digits = !key.empty() && key.size() <= 4 &&
                            std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
        const int nm = digits ? std::stoi(key) : 0;
        if (nm < 600 || nm > 1700)
            return reader.Fail("maxAttenuationDbPerKm." + key, "names no wavelength from 600 to 1700 nm");
        const json& value = item.value();
        if (!value.is_number() || !(value.get<double>() >= 0 && value.get<double>() <= kMaxDbPerKm))
            return reader.Fail("maxAttenuationDbPerKm." + key,
                               FormatText("must be a number from 0 to %g", kMaxDbPerKm));
        limits.push_back({nm, value.get<double>()});
    }
}

void ReadBudget(FieldReader& reader, std::optional<LinkBudget>& budget) {
    const json* member = reader.Member("linkBudget");
    if (member == nullptr || member->is_null()) return;
    if (!member->is_object()) return reader.Fail("linkBudget", "must be an object");
    FieldReader inner(*member, "linkBudget.");
    LinkBudget b;
    inner.Number("connectorDb", b.connectorDb, 0, kMaxLossDb);
    inner.Number("spliceDb", b.spliceDb, 0, kMaxLossDb);
    inner.Number("fixedDb", b.fixedDb, 0, 100);
    inner.CheckUnknownKeys();
    if (!inner.error.empty()) {
        if (reader.error.empty()) reader.error = inner.error;
        return;
    }
    budget = b;
}

}  // namespace

bool ParseCriteriaJson(std::string_view text, CriteriaSet& set, std::string& error) {
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    if (!root.is_object()) {
        error = "must be a JSON object";
        return false;
    }
    CriteriaSet s;
    FieldReader reader(root, "");
    reader.Text("name", s.name, true);
    reader.Text("description", s.description, false);
    reader.OptionalNumber("maxConnectorLossDb", s.maxConnectorLossDb, 0, kMaxLossDb);
    reader.OptionalNumber("maxSpliceLossDb", s.maxSpliceLossDb, 0, kMaxLossDb);
    reader.OptionalNumber("minConnectorReturnLossDb", s.minConnectorReturnLossDb, 0, kMaxReturnLossDb);
    ReadAttenuation(reader, s.maxAttenuation);
    ReadBudget(reader, s.linkBudget);
    reader.Number("minSectionKm", s.minSectionKm, 0, 1000);
    reader.Number("bendMarginDb", s.bendMarginDb, 0, kMaxLossDb);
    reader.Number("sectionBendMarginDbPerKm", s.sectionBendMarginDbPerKm, 0, kMaxDbPerKm);
    reader.Flag("bendsFailLink", s.bendsFailLink);
    reader.CheckUnknownKeys();
    if (reader.error.empty() && s.name.empty()) reader.Fail("name", "must not be empty");
    if (!reader.error.empty()) {
        error = reader.error;
        return false;
    }
    set = std::move(s);
    return true;
}

bool LoadCriteria(const std::string& nameOrFile, CriteriaSet& set, std::string& error) {
    const bool isFile = nameOrFile.size() > 5 && nameOrFile.compare(nameOrFile.size() - 5, 5, ".json") == 0;
    if (!isFile) {
        if (const CriteriaSet* builtIn = FindBuiltInCriteriaSet(nameOrFile)) {
            set = *builtIn;
            return true;
        }
        error = "no criteria set is named \"" + nameOrFile + "\"; the built-in sets are";
        for (const CriteriaSet& s : BuiltInCriteriaSets()) error += " \"" + s.name + "\"";
        return false;
    }
    std::vector<uint8_t> bytes;
    const FileReadResult read = ReadFileInto(nameOrFile, bytes, kMaxCriteriaFileBytes);
    if (!read.Ok()) {
        error = nameOrFile + ": " + read.Reason();
        return false;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!ParseCriteriaJson(text, set, error)) {
        error = nameOrFile + ": " + error;
        return false;
    }
    return true;
}

}  // namespace lumetra
