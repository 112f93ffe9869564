// Judging a link against criteria sets, criteria files, and bends across a group's wavelengths.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "criteria/bends.h"
#include "criteria/criteriafile.h"
#include "criteria/judgement.h"
#include "criteria/judgementjson.h"
#include "criteria/judgementtexts.h"
#include "session/session.h"
#include "sim/scenariolibrary.h"
#include "sim/scenariowavelength.h"
#include "sim/simulator.h"

namespace lumetra {
namespace {

EventRecord Event(uint16_t type, float positionKm, float lossDb, float returnLossDb, float attenuationDbPerKm) {
    EventRecord e;
    e.type = type;
    e.position = positionKm;
    e.sampleIndex = static_cast<uint16_t>(positionKm * 1000);
    e.loss = lossDb;
    e.reflectance = returnLossDb;
    e.attenuation = attenuationDbPerKm;
    return e;
}

// A link of 8 km without launch or receive fiber: the front panel, a connector at 2 km, a splice at
// 5 km and the fiber end, every section with the same attenuation.
std::vector<EventRecord> Link(float connectorDb, float spliceDb, float returnLossDb, float attenuation) {
    return {Event(kEventReflect, 0, 0, 55, 0), Event(kEventReflect, 2, connectorDb, returnLossDb, attenuation),
            Event(kEventDown, 5, spliceDb, 0, attenuation), Event(kEventReflect, 8, 0, 30, attenuation)};
}

// The failed checks in the order of the link, by name ("spliceLoss,linkLoss"); empty for a pass.
std::string Failures(const LinkJudgement& judgement) {
    std::string names;
    for (const LinkFailure& f : judgement.failures)
        names += (names.empty() ? "" : ",") + std::string(LimitKindName(f.check.kind));
    return names;
}

struct LimitCase {
    const char* set;
    int wavelengthNm;
    float connectorDb, spliceDb, returnLossDb, attenuation;
    const char* failures;
};

// Hand-computed: TIA-568 OSP at 1310 nm allows 0.75 dB per connector, 0.3 dB per splice, 35 dB
// return loss, 0.5 dB/km, and over 8 km with one connector and one splice 0.5 x 8 + 0.75 + 0.3 =
// 5.05 dB; ISO/IEC 11801 OS2 0.4 dB/km and 0.4 x 8 + 1.05 = 4.25 dB; G.652.D 0.3 dB/km at 1550 nm
// and nothing else; TIA-568 multimode 3.5 dB/km at 850 nm and 20 dB return loss.
constexpr LimitCase kLimitCases[] = {
    {"TIA-568 OSP", 1310, 0.75f, 0.30f, 35.0f, 0.35f, ""},
    {"TIA-568 OSP", 1310, 0.76f, 0.30f, 35.0f, 0.35f, "connectorLoss"},
    {"TIA-568 OSP", 1310, 0.75f, 0.31f, 35.0f, 0.35f, "spliceLoss"},
    {"TIA-568 OSP", 1310, 0.75f, 0.30f, 34.9f, 0.35f, "returnLoss"},
    {"TIA-568 OSP", 1310, 0.75f, 0.30f, 35.0f, 0.50f, ""},
    {"TIA-568 OSP", 1310, 0.75f, 0.30f, 35.0f, 0.51f, "attenuation,attenuation,attenuation,linkLoss"},
    // Unmeasured values are not held against a limit: a loss beyond the table's range, no reflection.
    {"TIA-568 OSP", 1310, 60.0f, 0.30f, 0.0f, 0.35f, ""},
    // The standard fixes no attenuation at 1625 nm: neither sections nor the budget are checked.
    {"TIA-568 OSP", 1625, 0.75f, 0.30f, 35.0f, 0.90f, ""},
    {"TIA-568 premises singlemode", 1550, 0.75f, 0.30f, 35.0f, 1.00f, ""},
    {"TIA-568 premises singlemode", 1550, 0.75f, 0.30f, 35.0f, 1.01f, "attenuation,attenuation,attenuation,linkLoss"},
    {"ISO/IEC 11801 premises OS2", 1310, 0.75f, 0.30f, 35.0f, 0.40f, ""},
    {"ISO/IEC 11801 premises OS2", 1383, 0.75f, 0.30f, 35.0f, 0.41f, "attenuation,attenuation,attenuation,linkLoss"},
    {"ISO/IEC 11801 premises OS2", 1310, 0.80f, 0.20f, 35.0f, 0.40f, "connectorLoss"},
    {"ISO/IEC 11801 premises OS1a", 1550, 0.75f, 0.30f, 35.0f, 1.00f, ""},
    {"ISO/IEC 11801 premises OS1a", 1310, 0.75f, 0.32f, 30.0f, 0.30f, "returnLoss,spliceLoss"},
    // G.652.D judges the fiber only: a 5 dB connector passes, 0.31 dB/km at 1550 nm does not.
    {"ITU-T G.652.D cable attenuation", 1550, 5.0f, 2.0f, 10.0f, 0.30f, ""},
    {"ITU-T G.652.D cable attenuation", 1550, 0.1f, 0.1f, 50.0f, 0.31f, "attenuation,attenuation,attenuation"},
    {"ITU-T G.652.D cable attenuation", 1625, 0.1f, 0.1f, 50.0f, 0.40f, ""},
    {"TIA-568 multimode", 850, 0.75f, 0.30f, 20.0f, 3.50f, ""},
    {"TIA-568 multimode", 850, 0.75f, 0.30f, 19.9f, 3.50f, "returnLoss"},
    {"TIA-568 multimode", 1300, 0.75f, 0.30f, 25.0f, 1.51f, "attenuation,attenuation,attenuation,linkLoss"},
};

TEST(Criteria, EachLimitOfEveryBuiltInSetJustPassedAndJustFailed) {
    for (const LimitCase& c : kLimitCases) {
        const CriteriaSet* set = FindBuiltInCriteriaSet(c.set);
        ASSERT_NE(set, nullptr) << c.set;
        const auto events = Link(c.connectorDb, c.spliceDb, c.returnLossDb, c.attenuation);
        const LinkJudgement judgement = JudgeLink(events, {0, 0, 1.0}, c.wavelengthNm, *set);
        EXPECT_EQ(Failures(judgement), c.failures)
            << c.set << " at " << c.wavelengthNm << " nm, connector " << c.connectorDb << ", splice " << c.spliceDb
            << ", return loss " << c.returnLossDb << ", attenuation " << c.attenuation;
        EXPECT_EQ(judgement.Pass(), std::string(c.failures).empty());
    }
}

TEST(Criteria, TheLinkRunsFromTheLaunchFiberEndToTheReceiveFiberStart) {
    // Launch fiber to 1 km, receive fiber from 5 km to the end at 6 km.
    const std::vector<EventRecord> events = {
        Event(kEventReflect, 0, 0, 55, 0), Event(kEventReflect, 1, 0.5f, 50, 0.3f), Event(kEventDown, 3, 0.2f, 0, 0.3f),
        Event(kEventReflect, 5, 0.5f, 50, 0.3f), Event(kEventReflect, 6, 9.0f, 14, 0.3f)};
    const LinkJudgement judgement = JudgeLink(events, {1.0, 1.0, 1.0}, 1310, *FindBuiltInCriteriaSet("TIA-568 OSP"));
    EXPECT_FALSE(judgement.events[0].judged);
    EXPECT_TRUE(judgement.events[1].judged && judgement.events[2].judged && judgement.events[3].judged);
    EXPECT_FALSE(judgement.events[4].judged);  // inside the receive fiber: its 14 dB return loss is not judged
    EXPECT_EQ(judgement.connectors, 2);
    EXPECT_EQ(judgement.splices, 1);
    EXPECT_NEAR(judgement.linkLengthKm, 4.0, 1e-6);
    EXPECT_NEAR(judgement.linkLossDb, 0.5 + 0.2 + 0.5 + 0.3 * 4, 1e-5);
    ASSERT_TRUE(judgement.linkLoss);
    EXPECT_NEAR(judgement.linkLoss->limit, 0.5 * 4 + 2 * 0.75 + 0.3, 1e-9);
    EXPECT_TRUE(judgement.Pass());
}

TEST(Criteria, ShortSectionsAreNotHeldAgainstTheAttenuationLimit) {
    const std::vector<EventRecord> events = {Event(kEventReflect, 0, 0, 55, 0), Event(kEventDown, 0.3f, 0.1f, 0, 2.0f),
                                             Event(kEventReflect, 3.3f, 0, 30, 0.3f)};
    const LinkJudgement judgement = JudgeLink(events, {0, 0, 1.0}, 1310, *FindBuiltInCriteriaSet("TIA-568 OSP"));
    EXPECT_TRUE(judgement.sections[0].checks.empty());
    EXPECT_EQ(judgement.sections[1].checks.size(), 1u);
}

TEST(Criteria, VerdictAndRowMarksNameTheFailure) {
    const auto events = Link(0.9f, 0.2f, 40, 0.3f);
    TraceRecord slot;
    const LinkJudgement judgement = JudgeLink(events, {0, 0, 1.0}, 1310, *FindBuiltInCriteriaSet("TIA-568 OSP"));
    EXPECT_EQ(VerdictLine(judgement, kLanguageEnglish),
              "TIA-568 OSP: FAIL (event 1: connector loss 0.900 dB > 0.750 dB)");
    EXPECT_EQ(VerdictLine(judgement, kLanguageSimplifiedChinese),
              "TIA-568 OSP: 不合格 (事件 1: 连接器损耗 0.900 dB > 0.750 dB)");

    std::copy(events.begin(), events.end(), slot.events.begin());
    slot.eventCount = static_cast<uint16_t>(events.size());
    auto rows = EventTableRows(slot, 0, 0, 1.0, LengthUnit::km, kLanguageEnglish);
    MarkJudgedRows(rows, judgement, kLanguageEnglish);
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_TRUE(rows[2].failing[4]);  // the connector's loss cell
    EXPECT_FALSE(rows[2].failing[5]);
    EXPECT_EQ(rows[2].result, "FAIL");
    EXPECT_EQ(rows[2].limits, "connector loss <= 0.750 dB, return loss >= 35.000 dB");
    EXPECT_EQ(rows[4].result, "pass");
    EXPECT_EQ(rows[0].result, "");  // the front panel is not judged
}

struct FileCase {
    const char* json;
    const char* error;  // empty: accepted
};

constexpr FileCase kFileCases[] = {
    {R"({"name": "Contract A", "maxConnectorLossDb": 0.5, "maxSpliceLossDb": 0.1, "minConnectorReturnLossDb": 45,
        "maxAttenuationDbPerKm": {"1310": 0.35, "1550": 0.25}, "linkBudget": {"connectorDb": 0.5, "spliceDb": 0.1},
        "bendMarginDb": 0.3, "bendsFailLink": true})",
     ""},
    {R"({"name": "fiber only", "maxConnectorLossDb": null})", ""},
    {R"({"maxSpliceLossDb": 0.1})", "name: is missing"},
    {R"({"name": ""})", "name: must not be empty"},
    {R"({"name": "x", "maxSpliceLossDb": "0.1"})", "maxSpliceLossDb: must be a number from 0 to 20"},
    {R"({"name": "x", "minConnectorReturnLossDb": -5})", "minConnectorReturnLossDb: must be a number from 0 to 100"},
    {R"({"name": "x", "maxAttenuationDbPerKm": {"1310nm": 0.3}})",
     "maxAttenuationDbPerKm.1310nm: names no wavelength from 600 to 1700 nm"},
    {R"({"name": "x", "maxAttenuationDbPerKm": {"1550": 11}})",
     "maxAttenuationDbPerKm.1550: must be a number from 0 to 10"},
    {R"({"name": "x", "linkBudget": {"connectorDb": 0.75, "perKm": 1}})", "linkBudget.perKm: is not a field"},
    {R"({"name": "x", "bendsFailLink": 1})", "bendsFailLink: must be true or false"},
    {R"({"name": "x", "maxConectorLossDb": 0.5})", "maxConectorLossDb: is not a field"},
    {R"({"name": "x",)", "not valid JSON"},
    {R"([1, 2])", "must be a JSON object"},
};

TEST(CriteriaFile, FieldsAreCheckedAndAFaultNamesItsField) {
    for (const FileCase& c : kFileCases) {
        CriteriaSet set;
        std::string error;
        const bool ok = ParseCriteriaJson(c.json, set, error);
        EXPECT_EQ(ok, std::string(c.error).empty()) << c.json << " -> " << error;
        if (!ok) {
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        }
    }
    CriteriaSet set;
    std::string error;
    ASSERT_TRUE(ParseCriteriaJson(kFileCases[0].json, set, error));
    EXPECT_EQ(set.MaxAttenuationAt(1550), 0.25);
    EXPECT_FALSE(set.MaxAttenuationAt(1625));
    EXPECT_TRUE(set.bendsFailLink);
    EXPECT_DOUBLE_EQ(set.linkBudget->spliceDb, 0.1);
}

TEST(CriteriaFile, ChosenByNameOrFileWithTheReasonWhenNeitherGivesASet) {
    CriteriaSet set;
    std::string error;
    EXPECT_TRUE(LoadCriteria("ISO/IEC 11801 premises OS2", set, error));
    EXPECT_FALSE(LoadCriteria("TIA 568", set, error));
    EXPECT_NE(error.find("\"TIA-568 OSP\""), std::string::npos) << error;
    const std::string path = testing::TempDir() + "/criteria contract.json";
    std::ofstream(path) << R"({"name": "x", "maxSpliceLossDb": 99})";
    EXPECT_FALSE(LoadCriteria(path, set, error));
    EXPECT_EQ(error, path + ": maxSpliceLossDb: must be a number from 0 to 20");
    EXPECT_FALSE(LoadCriteria(testing::TempDir() + "/absent.json", set, error));
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

// Two slots of one fiber: 1310 nm in slot 0 and 1550 nm in slot 1.
std::unique_ptr<TraceSet> TwoWavelengths(const std::vector<EventRecord>& at1310,
                                         const std::vector<EventRecord>& at1550) {
    auto set = std::make_unique<TraceSet>();
    set->traceCount = 2;
    set->condition.pulseWidthNs = 100;
    set->condition.sampleSpacing = 1.0;
    const std::vector<EventRecord>* lists[] = {&at1310, &at1550};
    const int16_t indices[] = {1, 6};
    for (int s = 0; s < 2; ++s) {
        TraceRecord& slot = set->slots[s];
        slot.wavelengthIndex = indices[s];
        slot.sampleSpacing = 1.0;
        std::copy(lists[s]->begin(), lists[s]->end(), slot.events.begin());
        slot.eventCount = static_cast<uint16_t>(lists[s]->size());
    }
    return set;
}

TEST(Bends, MoreLossAtTheLongerWavelengthMarksABendAndSparesSplices) {
    const auto set =
        TwoWavelengths({Event(kEventReflect, 0, 0, 55, 0), Event(kEventDown, 2.0f, 0.30f, 0, 0.33f),
                        Event(kEventDown, 4.0f, 0.15f, 0, 0.33f), Event(kEventReflect, 9.0f, 0, 30, 0.33f)},
                       // The splice a little off in distance and loss; a bend seen at 1550 nm only; the last
                       // section attenuates more than at 1310 nm.
                       {Event(kEventReflect, 0, 0, 55, 0), Event(kEventDown, 2.01f, 0.35f, 0, 0.19f),
                        Event(kEventDown, 3.0f, 0.70f, 0, 0.19f), Event(kEventDown, 4.0f, 0.66f, 0, 0.19f),
                        Event(kEventReflect, 9.0f, 0, 30, 0.40f)});
    const auto marks = DetectBends(*set, {});
    EXPECT_EQ(marks[1].events, (std::vector<bool>{false, false, true, true, false}));
    EXPECT_EQ(marks[0].events, (std::vector<bool>{false, false, true, false}));
    EXPECT_NEAR(marks[1].extraLossDb[3], 0.51, 1e-6);
    EXPECT_EQ(marks[1].sections, (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(marks[0].sections, (std::vector<bool>{false, false, true}));

    // The margin decides: at 0.6 dB only the bend without a 1310 nm event stays.
    const auto wider = DetectBends(*set, {0.6, 0.05, 0.5});
    EXPECT_EQ(wider[1].events, (std::vector<bool>{false, false, true, false, false}));
}

TEST(Bends, CountInTheVerdictOnlyWhenTheCriteriaSaySo) {
    auto set = TwoWavelengths({Event(kEventReflect, 0, 0, 55, 0), Event(kEventReflect, 6.0f, 0, 30, 0.33f)},
                              {Event(kEventReflect, 0, 0, 55, 0), Event(kEventDown, 3.0f, 0.8f, 0, 0.19f),
                               Event(kEventReflect, 6.0f, 0, 30, 0.19f)});
    set->currentSlot = 1;
    CriteriaSet criteria = *FindBuiltInCriteriaSet("ITU-T G.652.D cable attenuation");
    LinkJudgement judgement = JudgeCurrentSlot(*set, criteria);
    EXPECT_TRUE(judgement.events[1].bend);
    EXPECT_TRUE(judgement.Pass());
    criteria.bendsFailLink = true;
    judgement = JudgeCurrentSlot(*set, criteria);
    EXPECT_EQ(Failures(judgement), "bend");
    EXPECT_EQ(FailureText(judgement.failures[0], kLanguageEnglish), "event 1: bend");
}

// Simulated groups with ground truth: every bend that loses 0.5 dB or more extra at 1550 nm is
// marked there, and no splice or connector is marked at any wavelength.
TEST(Bends, SimulatedGroupsFlagEveryTrueBendAndNoSplice) {
    const uint16_t wavelengths[] = {1310, 1550, 1625};
    int trueBends = 0, flaggedBends = 0, splices = 0, flaggedSplices = 0;
    for (const char* file : {"bends-splices-1310.json", "splices-only-1310.json"}) {
        sim::Scenario scenario;
        std::string error;
        ASSERT_TRUE(sim::LoadScenario(std::string(LUMETRA_TEST_DATA_DIR) + "/bends/" + file, scenario, error)) << error;
        for (uint32_t seed = 1; seed <= 4; ++seed) {
            Session session({}, sim::SimulateWavelengthGroup(scenario, wavelengths, seed), SessionKind::kFiles);
            session.AnalyseEverySlot();
            const TraceSet& set = session.Traces();
            const auto marks = DetectBends(set, {});
            for (const sim::SimEvent& truth : scenario.events) {
                if (truth.kind == sim::SimEventKind::end) continue;
                const bool bend = truth.kind == sim::SimEventKind::bend;
                for (int s = 0; s < set.traceCount; ++s) {
                    const TraceRecord& slot = set.slots[s];
                    const int nm = WavelengthNmOf(slot);
                    const double extraDb = bend ? sim::BendLossDb(truth.lossDb, 1310, nm) - truth.lossDb : 0;
                    bool marked = false;
                    for (int e = 0; e < slot.eventCount; ++e) {
                        if (std::fabs(slot.events[e].position - truth.positionKm) < 0.05 && marks[s].events[e])
                            marked = true;
                    }
                    if (bend && nm > 1310 && extraDb >= 0.5) {
                        ++trueBends;
                        flaggedBends += marked;
                        EXPECT_TRUE(marked) << file << " seed " << seed << ": bend at " << truth.positionKm << " km, "
                                            << nm << " nm, " << extraDb << " dB extra";
                    }
                    if (!bend) {
                        ++splices;
                        flaggedSplices += marked;
                        EXPECT_FALSE(marked) << file << " seed " << seed << ": " << sim::KindName(truth.kind) << " at "
                                             << truth.positionKm << " km, " << nm << " nm";
                    }
                }
            }
        }
    }
    std::cout << "bends of >= 0.5 dB extra flagged: " << flaggedBends << " of " << trueBends
              << "; splices and connectors flagged as bends: " << flaggedSplices << " of " << splices << '\n';
}

}  // namespace
}  // namespace lumetra
