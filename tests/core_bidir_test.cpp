// The bidirectional analysis: pairing and its refusals, event matching, the averaged table of
// simulated pairs whose sections backscatter differently, one-sided events and the result files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "bidir/bidirrows.h"
#include "bidir/eventmatching.h"
#include "bidir/pairing.h"
#include "bidir/reversedview.h"
#include "bidirfixture.h"
#include "session/session.h"
#include "sorfixture.h"

namespace lumetra {
namespace {

std::string TextOf(const std::string& path) {
    const std::vector<uint8_t> bytes = test::ReadWholeFile(path);
    return std::string(bytes.begin(), bytes.end());
}

// A direction whose events lie at the given positions (the last one the fiber end), at a wavelength.
struct HandMadeDirection {
    TraceRecord slot;
    DirectionTrace direction;

    HandMadeDirection(int wavelengthIndex, std::initializer_list<double> positionsKm) {
        slot.wavelengthIndex = static_cast<int16_t>(wavelengthIndex);
        for (const double km : positionsKm) slot.events[slot.eventCount++].position = static_cast<float>(km);
        direction.slot = &slot;
        direction.spacingM = 1;
        direction.pulseWidthNs = 100;
    }
};

TEST(BidirPairing, RefusesOtherWavelengthsAndLengthsBeyondOnePercentOrFiftyMetres) {
    struct Case {
        int wavelengthIndexB;
        double lengthAKm, lengthBKm;
        const char* refusalContains;  // nullptr: a pair
    };
    const Case cases[] = {
        {6, 6.0, 6.059, nullptr},                   // 59 m < 1 % of 6.059 km
        {6, 6.0, 6.07, "6.0000 km and 6.0700 km"},  // 70 m > 60.7 m
        {6, 0.3, 0.349, nullptr},                   // 49 m < 50 m
        {6, 0.3, 0.36, "at most 0.0500 km"},        // 60 m > 50 m
        {1, 6.0, 6.0, "different wavelengths (1550 nm and 1310 nm)"},
    };
    for (const Case& c : cases) {
        const HandMadeDirection a(6, {0, 1, c.lengthAKm});
        const HandMadeDirection b(c.wavelengthIndexB, {0, 2, c.lengthBKm});
        const auto refusal = PairRefusal(a.direction, b.direction, kLanguageEnglish);
        if (!c.refusalContains) {
            EXPECT_FALSE(refusal) << *refusal;
            continue;
        }
        ASSERT_TRUE(refusal) << c.lengthBKm;
        EXPECT_NE(refusal->find(c.refusalContains), std::string::npos) << *refusal;
    }
    const HandMadeDirection noEnd(6, {0});
    const auto refusal =
        PairRefusal(HandMadeDirection(6, {0, 6}).direction, noEnd.direction, kLanguageSimplifiedChinese);
    ASSERT_TRUE(refusal);
    EXPECT_NE(refusal->find("B"), std::string::npos);
}

TEST(BidirMatching, PairsNearestEventsWithinToleranceAndKeepsTheRestOneSided) {
    // B's 1.004 belongs to A's 1.0 rather than to 1.010; B's 2.5 and A's 2.0 have no partner.
    const std::vector<double> a = {0, 1.0, 1.010, 2.0, 5.0};
    const std::vector<double> b = {0.002, 1.008, 2.5, 4.995};
    const std::vector<EventMatch> matches = MatchEvents(a, b, 0.012);
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {1, -1}, {2, 1}, {3, -1}, {-1, 2}, {4, 3}};
    ASSERT_EQ(matches.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(matches[k].eventA, expected[k].first) << k;
        EXPECT_EQ(matches[k].eventB, expected[k].second) << k;
    }
    // B's axis runs the other way, scaled by the ratio of the measured lengths.
    EXPECT_DOUBLE_EQ(ReversedOntoA(0, 6.0, 6.03), 6.0);
    EXPECT_DOUBLE_EQ(ReversedOntoA(6.03, 6.0, 6.03), 0.0);
    EXPECT_NEAR(ReversedOntoA(2.01, 6.0, 6.03), 4.0, 1e-12);
}

class BidirSimulated : public ::testing::Test {
protected:
    // Analyses the pair of the scenario (A from its front end, B reversed) in a session.
    const BidirResult& AnalysePair(const std::string& scenarioFile) {
        scenario_ = test::BidirScenario(LUMETRA_TEST_DATA_DIR, scenarioFile);
        test::WriteSimulatedPair(scenario_, scenario_.seed, folder_.Path("a.sor"), folder_.Path("b.sor"));
        EXPECT_TRUE(session_.Load(folder_.Path("a.sor")).tracesReplaced);
        const SessionOutcome outcome = session_.AnalyseBidirectional(folder_.Path("b.sor"));
        EXPECT_FALSE(outcome.refused) << (outcome.messages.empty() ? "" : outcome.messages[0]);
        EXPECT_NE(session_.Bidirectional(), nullptr);
        return *session_.Bidirectional();
    }
    const BidirEvent* EventAt(const BidirResult& result, double positionKm) const {
        for (const BidirEvent& event : result.events) {
            if (std::fabs(event.positionKm - positionKm) <= result.toleranceKm) return &event;
        }
        return nullptr;
    }
    test::TempFolder folder_;
    sim::Scenario scenario_;
    Session session_{TextSettings{}, SessionKind::kFiles};
};

TEST_F(BidirSimulated, MeanOfBothEndsGivesTheTrueLossWhereEachEndAloneIsFarOff) {
    const BidirResult& result = AnalysePair("gainer-1550.json");
    EXPECT_EQ(result.wavelengthNm, 1550);
    EXPECT_NEAR(result.lengthAKm, 6.0, 0.01);
    EXPECT_NEAR(result.lengthBKm, 6.0, 0.01);
    int joints = 0;
    for (const sim::SimEvent& truth : scenario_.events) {
        if (truth.kind == sim::SimEventKind::end) continue;
        ++joints;
        const BidirEvent* event = EventAt(result, truth.positionKm);
        ASSERT_NE(event, nullptr) << truth.positionKm;
        EXPECT_EQ(event->seen, BidirSeen::kBoth) << truth.positionKm;
        ASSERT_TRUE(event->lossDb.aToB && event->lossDb.bToA) << truth.positionKm;
        // Each end sees the loss shifted by the backscatter step, the mean cancels it.
        EXPECT_NEAR(*event->lossDb.aToB, truth.lossDb - truth.backscatterStepDb, 0.06) << truth.positionKm;
        EXPECT_NEAR(*event->lossDb.bToA, truth.lossDb + truth.backscatterStepDb, 0.06) << truth.positionKm;
        EXPECT_NEAR(*event->lossDb.Mean(), truth.lossDb, 0.03) << truth.positionKm;
    }
    EXPECT_EQ(joints, 4);
    // The splice at 1.2 km looks like a gain from A.
    EXPECT_LT(*EventAt(result, 1.2)->lossDb.aToB, 0);
    // The connector's reflectance from both ends; the sections' attenuation near the fiber's 0.19 dB/km.
    EXPECT_TRUE(EventAt(result, 4.7)->reflectanceDb.aToB && EventAt(result, 4.7)->reflectanceDb.bToA);
    ASSERT_EQ(result.sections.size(), result.events.size() - 1);
    const auto& middle = result.sections[result.sections.size() / 2].attenuationDbPerKm;
    ASSERT_TRUE(middle.Mean());
    EXPECT_NEAR(*middle.Mean(), 0.19, 0.03);
    ASSERT_TRUE(result.linkLossDb.aToB && result.linkLossDb.bToA);
    EXPECT_NEAR(*result.linkLossDb.Mean(), (*result.linkLossDb.aToB + *result.linkLossDb.bToA) / 2, 1e-9);
}

TEST_F(BidirSimulated, EventSeenFromOneEndKeepsItsOneSidedValue) {
    const BidirResult& result = AnalysePair("onesided-1550.json");
    const BidirEvent* hidden = EventAt(result, 2.0);
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->seen, BidirSeen::kAOnly);
    ASSERT_TRUE(hidden->lossDb.aToB);
    EXPECT_FALSE(hidden->lossDb.bToA);
    EXPECT_EQ(hidden->lossDb.Mean(), hidden->lossDb.aToB);
    EXPECT_NEAR(*hidden->lossDb.aToB, 0.25, 0.06);
    EXPECT_EQ(EventAt(result, 4.0)->seen, BidirSeen::kBoth);

    const std::vector<BidirTableRow> rows = BidirTableRows(result, kLanguageEnglish);
    const auto row =
        std::find_if(rows.begin(), rows.end(), [](const BidirTableRow& r) { return r.cells[2] == "A only"; });
    ASSERT_NE(row, rows.end());
    EXPECT_EQ(row->cells[5], "------");
    EXPECT_EQ(row->cells[6], row->cells[4]);

    // The result file: JSON with null for the value B did not measure, CSV with the table.
    ASSERT_FALSE(session_.SaveBidirectional(folder_.Path("pair.json")).refused);
    const auto json = nlohmann::json::parse(TextOf(folder_.Path("pair.json")));
    const auto& events = json["pairs"][0]["events"];
    const auto one = std::find_if(events.begin(), events.end(), [](const auto& e) { return e["seen"] == "A"; });
    ASSERT_NE(one, events.end());
    EXPECT_TRUE((*one)["lossBtoADb"].is_null());
    EXPECT_EQ((*one)["lossMeanDb"], (*one)["lossAtoBDb"]);
    ASSERT_FALSE(session_.SaveBidirectional(folder_.Path("pair.csv")).refused);
    EXPECT_NE(TextOf(folder_.Path("pair.csv")).find("1550,"), std::string::npos);
}

// A changed trace A is averaged again with B: an event deleted from A is then seen from B only,
// and undoing the deletion brings the pair back as it was.
TEST_F(BidirSimulated, EditingTraceAAveragesThePairAgain) {
    const size_t events = AnalysePair("gainer-1550.json").events.size();
    const std::vector<EventTableRow> rows = session_.EventRows();
    const auto splice = std::find_if(rows.begin(), rows.end(), [&](const EventTableRow& row) {
        const EventRecord& event = session_.Traces().Current().events[row.event];
        return !row.section && std::fabs(event.position - 2.5) < 0.05;
    });
    ASSERT_NE(splice, rows.end());
    ASSERT_FALSE(session_.DeleteEvent(static_cast<int>(splice - rows.begin())).refused);
    ASSERT_NE(session_.Bidirectional(), nullptr);
    EXPECT_EQ(session_.Bidirectional()->events.size(), events);
    EXPECT_EQ(EventAt(*session_.Bidirectional(), 2.5)->seen, BidirSeen::kBOnly);

    session_.Undo();
    ASSERT_NE(session_.Bidirectional(), nullptr);
    EXPECT_EQ(EventAt(*session_.Bidirectional(), 2.5)->seen, BidirSeen::kBoth);
}

// The averaged table judged: the mean losses against the limits, failures numbered as its rows.
TEST_F(BidirSimulated, CriteriaJudgeTheMeanValues) {
    const BidirResult& result = AnalysePair("gainer-1550.json");
    EXPECT_FALSE(session_.BidirectionalJudgement());
    CriteriaSet contract;
    contract.name = "Contract";
    contract.maxSpliceLossDb = 0.25;
    session_.UseCriteria(contract);
    const std::optional<LinkJudgement> judgement = session_.BidirectionalJudgement();
    ASSERT_TRUE(judgement);
    // The 0.3 dB splice at 2.5 km fails on its mean although A alone shows 0.45 dB and B 0.15 dB;
    // the gainer at 1.2 km (a gain from A) passes on its 0.1 dB mean.
    ASSERT_EQ(judgement->failures.size(), 1u);
    const int row = judgement->failures[0].number;
    EXPECT_NEAR(result.events[row].positionKm, 2.5, 0.05);
    EXPECT_NEAR(judgement->failures[0].check.measured, *result.events[row].lossDb.Mean(), 1e-6);
    EXPECT_EQ(session_.BidirectionalJudgements().size(), 1u);
}

TEST_F(BidirSimulated, ReversedViewPutsBsFrontPanelAtAsFiberEnd) {
    const BidirResult& result = AnalysePair("gainer-1550.json");
    const DirectionTrace a = DirectionOf(session_.Traces(), 0);
    const DirectionTrace b = session_.PartnerDirection();
    auto reversed = std::make_unique<SampleArray>();
    ReverseOntoA(a, b, result.lengthAKm, result.lengthBKm, *reversed);
    // Near A's front B has crossed the whole fiber: lower than A there; near A's end B is at its launch level.
    const int nearFront = static_cast<int>(100 / a.spacingM);
    const int nearEnd = static_cast<int>((result.lengthAKm * 1000 - 100) / a.spacingM);
    EXPECT_LT((*reversed)[nearFront], a.slot->samples[nearFront]);
    EXPECT_GT((*reversed)[nearEnd], a.slot->samples[nearEnd]);
    EXPECT_EQ((*reversed)[static_cast<int>(result.lengthAKm * 1000 / a.spacingM) + 50], 0);
}

TEST(BidirSession, RefusesPairsOfAnotherWavelengthOrLengthWithTheReason) {
    test::TempFolder folder;
    const auto gainer = test::BidirScenario(LUMETRA_TEST_DATA_DIR, "gainer-1550.json");
    test::WriteSimulatedTrace(gainer, 1, folder.Path("a.sor"));
    struct Case {
        const char* scenarioB;
        const char* reason;
    };
    for (const Case& c :
         {Case{"gainer-1310.json", "1550 nm and 1310 nm"}, Case{"longer-1550.json", "differ too much"}}) {
        test::WriteSimulatedTrace(sim::ReversedScenario(test::BidirScenario(LUMETRA_TEST_DATA_DIR, c.scenarioB)), 2,
                                  folder.Path("b.sor"));
        Session session(TextSettings{}, SessionKind::kFiles);
        ASSERT_TRUE(session.Load(folder.Path("a.sor")).tracesReplaced);
        const SessionOutcome outcome = session.AnalyseBidirectional(folder.Path("b.sor"));
        EXPECT_TRUE(outcome.refused) << c.scenarioB;
        ASSERT_FALSE(outcome.messages.empty());
        EXPECT_NE(outcome.messages.back().find(c.reason), std::string::npos) << outcome.messages.back();
        EXPECT_EQ(session.Bidirectional(), nullptr);
        EXPECT_TRUE(session.SaveBidirectional(folder.Path("none.json")).refused);
    }
}

}  // namespace
}  // namespace lumetra
