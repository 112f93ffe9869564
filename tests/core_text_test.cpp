#include <gtest/gtest.h>

#include "text/codepage.h"
#include "text/language.h"
#include "text/runsettings.h"

namespace lumetra {
namespace {

const TriText kSample{"Open File", "打开文件", "打開檔案"};

TEST(SelectText, FollowsTheLanguageCode) {
    EXPECT_EQ(SelectText(kSample, 0), "打开文件");
    EXPECT_EQ(SelectText(kSample, 1), "Open File");
    EXPECT_FALSE(SelectText(kSample, 2).has_value());
    EXPECT_EQ(SelectText(kSample, 3), "打開檔案");
    EXPECT_EQ(SelectText(kSample, 7), "Open File");
}

TEST(ParseLanguage, NamesAndCodes) {
    EXPECT_EQ(ParseLanguage("en"), 1);
    EXPECT_EQ(ParseLanguage("zh-CN"), 0);
    EXPECT_EQ(ParseLanguage("zh-TW"), 3);
    EXPECT_EQ(ParseLanguage("2"), 2);
    EXPECT_FALSE(ParseLanguage("fr").has_value());
    EXPECT_FALSE(ParseLanguage("").has_value());
    EXPECT_FALSE(ParseLanguage("70000").has_value());
}

class CodePageTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = CurrentCodePage(); }
    void TearDown() override { SetCodePage(saved_); }
    std::string saved_;
};

TEST_F(CodePageTest, DecodesAndEncodesGbk) {
    ASSERT_TRUE(SetCodePage("GBK"));
    const std::string gbk = "\xB9\xE2\xCF\xCB";  // 光纤
    EXPECT_EQ(DecodeFileText(gbk), "光纤");
    EXPECT_EQ(EncodeFileText("光纤"), gbk);
}

TEST_F(CodePageTest, BadBytesBecomeReplacementAndUnencodableBecomeQuestionMarks) {
    ASSERT_TRUE(SetCodePage("GBK"));
    EXPECT_EQ(DecodeFileText("A\xFF"
                             "B"),
              "A\xEF\xBF\xBD"
              "B");
    EXPECT_EQ(DecodeFileText("A\xB9"), "A\xEF\xBF\xBD");  // truncated double byte
    ASSERT_TRUE(SetCodePage("WINDOWS-1252"));
    EXPECT_EQ(EncodeFileText("x光é"), "x?\xE9");
    EXPECT_EQ(DecodeFileText("\xE9"), "é");
    EXPECT_EQ(EncodeFileText("ab\xC3"), "ab?");  // a cut UTF-8 sequence never fails
}

TEST_F(CodePageTest, FixedWidthCutsAtACharacterBoundary) {
    ASSERT_TRUE(SetCodePage("GBK"));
    EXPECT_EQ(EncodeFileText("a光纤", 4), "a\xB9\xE2");
    EXPECT_EQ(EncodeFileText("abc", 2), "ab");
}

TEST_F(CodePageTest, UnknownNamesAreRefusedAndKeepTheSetting) {
    ASSERT_TRUE(SetCodePage("BIG5"));
    EXPECT_FALSE(SetCodePage("NO-SUCH-CODEPAGE"));
    EXPECT_EQ(CurrentCodePage(), "BIG5");
}

TEST(DefaultCodePage, FollowsTheLanguage) {
    EXPECT_EQ(DefaultCodePageFor(0), "GBK");
    EXPECT_EQ(DefaultCodePageFor(3), "BIG5");
    EXPECT_EQ(DefaultCodePageFor(1), "WINDOWS-1252");
    EXPECT_EQ(DefaultCodePageFor(2), "WINDOWS-1252");
}

TEST(ApplyRunSettings, TakesItsOptionsAndLeavesTheRest) {
    const UiLanguage saved = CurrentLanguage();
    const RunSettingsResult result = ApplyRunSettings({"info", "--language", "zh-TW", "a.sor", "--json"});
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(CurrentLanguage(), 3);
    EXPECT_EQ(result.rest, (std::vector<std::string>{"info", "a.sor", "--json"}));
    EXPECT_FALSE(ApplyRunSettings({"--language=xx"}).ok);
    EXPECT_FALSE(ApplyRunSettings({"--codepage"}).ok);
    SetLanguage(saved);
}

}  // namespace
}  // namespace lumetra
