#include <gtest/gtest.h>

#include "app/commandline.h"
#include "files/textimport.h"

namespace lumetra {
namespace {

TEST(ParseTextSamples, FieldsBetweenTheFirstAndTheLastCharacter) {
    struct Case {
        const char* text;
        std::vector<uint16_t> values;
    };
    const Case cases[] = {
        {"x1.5,2.0,3.25,4,5.5,6,7y", {1500, 2000, 3250, 4000, 5500, 6000, 7000}},
        {"12.5,3", {2500}},          // the leading digit and the last character are lost
        {"x1,,,2,y", {1000, 2000}},  // empty fields are skipped
        {"x+0.001, 7.9999,abc,y", {1, 7999, 0}},
        {"x70,-1,1e30y", {4464, 64536, 0}},  // low 16 bits of the value in 0.001 dB
        {"xy", {}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseTextSamples(c.text), c.values) << c.text;
}

TEST(ParseTextSamples, AtMost50000Fields) {
    std::string text = "x";
    for (int i = 0; i < 50010; ++i) text += "1,";
    EXPECT_EQ(ParseTextSamples(text).size(), 50000u);
}

TEST(ParseDesktopArguments, OptionsAndFiles) {
    const DesktopArguments parsed =
        ParseDesktopArguments({"a.sor", "--analyse", "--screenshot", "out.png", "--size=1200x800", "b.sor"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_TRUE(parsed.options.analyse);
    EXPECT_EQ(parsed.options.screenshot, "out.png");
    EXPECT_EQ(parsed.options.size, QSize(1200, 800));
    EXPECT_EQ(parsed.options.files, (std::vector<std::string>{"a.sor", "b.sor"}));

    const DesktopArguments dialog = ParseDesktopArguments({"--dialog", "conversion", "--dialog-action", "x.otdr"});
    ASSERT_EQ(dialog.error, "");
    EXPECT_EQ(dialog.options.dialog, "conversion");
    EXPECT_TRUE(dialog.options.dialogAction);
    EXPECT_EQ(dialog.options.files, std::vector<std::string>{"x.otdr"});

    const DesktopArguments afterDashes = ParseDesktopArguments({"--", "--analyse"});
    EXPECT_FALSE(afterDashes.options.analyse);
    EXPECT_EQ(afterDashes.options.files, std::vector<std::string>{"--analyse"});
}

TEST(ParseDesktopArguments, UsageErrors) {
    const std::vector<std::vector<std::string>> bad = {{"--screenshot"}, {"--size", "12x"}, {"--size", "0x5"},
                                                       {"--size=800"},   {"--frobnicate"},  {"--dialog"},
                                                       {"--dialog="}};
    for (const auto& args : bad) EXPECT_NE(ParseDesktopArguments(args).error, "") << args.front();
}

}  // namespace
}  // namespace lumetra
