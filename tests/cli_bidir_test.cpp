// lumetra-cli bidir end to end: a simulated pair in, the averaged table out as text, CSV and JSON,
// the pair's report as a PDF read back with pdftotext, and refusals with their reasons.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "bidirfixture.h"
#include "cli_run.h"
#include "sorfixture.h"

namespace lumetra {
namespace {

class BidirCommand : public ::testing::Test {
protected:
    void SetUp() override {
        const auto scenario = test::BidirScenario(LUMETRA_TEST_DATA_DIR, "gainer-1550.json");
        test::WriteSimulatedPair(scenario, 1, a_, b_);
    }
    test::TempFolder folder_;
    const std::string a_ = folder_.Path("link a.sor");
    const std::string b_ = folder_.Path("link b.sor");
};

TEST_F(BidirCommand, PrintsTheAveragedTableAsTextCsvAndJson) {
    const test::CliRun text = test::RunCli({"bidir", a_, b_});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find("1550 nm: link a.sor / link b.sor"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("Mean link loss: "), std::string::npos);

    const test::CliRun csv = test::RunCli({"bidir", a_, b_, "--csv", "--language", "zh-CN"});
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    EXPECT_EQ(csv.out.rfind("nm,编号,类型,测得方向,", 0), 0u) << csv.out;

    const test::CliRun json = test::RunCli({"bidir", a_, b_, "--json"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const auto root = nlohmann::json::parse(json.out);
    ASSERT_EQ(root["pairs"].size(), 1u);
    const auto& pair = root["pairs"][0];
    EXPECT_EQ(pair["wavelengthNm"], 1550);
    EXPECT_EQ(pair["sections"].size() + 1, pair["events"].size());
    // The splice at 1.2 km: a gain from A, about twice its loss from B, its true 0.10 dB on average.
    for (const auto& event : pair["events"]) {
        if (std::abs(event["positionKm"].get<double>() - 1.2) > 0.02) continue;
        EXPECT_LT(event["lossAtoBDb"].get<double>(), 0);
        EXPECT_NEAR(event["lossMeanDb"].get<double>(), 0.10, 0.03);
    }
}

TEST_F(BidirCommand, RefusesAPairOfTwoWavelengthsWithTheReason) {
    const auto other = test::BidirScenario(LUMETRA_TEST_DATA_DIR, "gainer-1310.json");
    const std::string b1310 = folder_.Path("b1310.sor");
    test::WriteSimulatedTrace(sim::ReversedScenario(other), 2, b1310);
    const test::CliRun run = test::RunCli({"bidir", a_, b1310, "--json"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_NE(run.err.find("different wavelengths (1550 nm and 1310 nm)"), std::string::npos) << run.err;

    EXPECT_EQ(test::RunCli({"bidir", a_}).exitCode, 2);
    EXPECT_EQ(test::RunCli({"bidir", a_, b_, "--json", "--csv"}).exitCode, 2);
}

// A contract stricter than the averaged 0.10, 0.30 and 0.20 dB splices (0.05 dB) fails each of them on its
// mean (the gainer at 1.2 km too, although A alone shows a gain), and the outputs carry it.
TEST_F(BidirCommand, CriteriaJudgeTheAveragedTableInEveryOutput) {
    const std::string contract = folder_.Path("contract.json");
    std::ofstream(contract) << R"({"name": "Contract S", "maxSpliceLossDb": 0.05, "maxConnectorLossDb": 0.5})";

    const test::CliRun json = test::RunCli({"bidir", a_, b_, "--json", "--criteria", contract});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const auto judgement = nlohmann::json::parse(json.out)["pairs"][0]["judgement"];
    EXPECT_EQ(judgement["criteria"], "Contract S");
    EXPECT_EQ(judgement["verdict"], "fail");
    ASSERT_EQ(judgement["reasons"].size(), 3u) << judgement.dump(1);
    EXPECT_EQ(judgement["reasons"][0].get<std::string>().rfind("event 1: splice loss 0.", 0), 0u);
    for (const auto& event : judgement["events"]) {
        for (const auto& check : event["checks"]) {
            EXPECT_EQ(check["pass"], check["check"] == "connectorLoss") << event.dump();
        }
    }

    const test::CliRun csv = test::RunCli({"bidir", a_, b_, "--csv", "--criteria", "TIA-568 OSP"});
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    EXPECT_NE(csv.out.find(",Result,Limit\n"), std::string::npos) << csv.out;
    EXPECT_NE(csv.out.find(",pass,\"connector loss <= 0.750 dB, return loss >= 35.000 dB\""), std::string::npos);
    EXPECT_NE(csv.out.find("\n1550,Verdict,TIA-568 OSP: PASS\n"), std::string::npos) << csv.out;

    const test::CliRun text = test::RunCli({"bidir", a_, b_, "--criteria", contract});
    EXPECT_NE(text.out.find("Verdict: Contract S: FAIL (event 1: splice loss"), std::string::npos) << text.out;

    std::ofstream(folder_.Path("bad.json")) << R"({"name": "x", "maxSpliceLossDb": "low"})";
    const test::CliRun bad = test::RunCli({"bidir", a_, b_, "--json", "--criteria", folder_.Path("bad.json")});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.out.empty()) << bad.out;
    EXPECT_NE(bad.err.find("maxSpliceLossDb"), std::string::npos) << bad.err;
    EXPECT_EQ(test::RunCli({"bidir", a_, b_, "--criteria", "No such set"}).exitCode, 2);
}

TEST_F(BidirCommand, ReportPrintsThePairWithItsMeanLinkLoss) {
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext is not installed";
    const std::string pdf = folder_.Path("pair.pdf");
    const test::CliRun run = test::RunCli({"bidir", a_, b_, "--report", pdf});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string text = test::PdfText(pdf);
    for (const char* expected : {"Bidirectional Test Report", "From end A: link a.sor", "From end B: link b.sor",
                                 "Wavelength: 1550 nm", "Averaged event table", "A→B(dB)", "Mean link loss: ", "A+B"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    EXPECT_EQ(text.find("Criteria: "), std::string::npos);

    const std::string judged = folder_.Path("judged.pdf");
    ASSERT_EQ(test::RunCli({"bidir", a_, b_, "--report", judged, "--criteria", "TIA-568 OSP"}).exitCode, 0);
    EXPECT_NE(test::PdfText(judged).find("Criteria: TIA-568 OSP: PASS"), std::string::npos) << test::PdfText(judged);
}

}  // namespace
}  // namespace lumetra
