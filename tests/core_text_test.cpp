/*
 * Checks the text helpers. SelectText picks one of three forms of a caption by language code, and
 * CaptionWithMnemonic marks or appends a keyboard letter. NumberWithin and ParseLanguage parse
 * bounded numbers and language names. The code-page functions convert file text between UTF-8 and
 * the code page a TextSettings names or defaults to, and ParseRunSettings builds that TextSettings
 * from a command line. ParseRunSettings also returns the arguments it did not take, for the rest
 * of the program.
 */
#include <gtest/gtest.h>

#include "text/codepage.h"
#include "text/language.h"
#include "text/mnemonic.h"
#include "text/numbertext.h"
#include "text/runsettings.h"

namespace lumetra {
namespace {

// Three forms of one caption: English, Simplified Chinese and Traditional Chinese, in the order
// the codes below select them.
const TriText kSample{"Open File", "打开文件", "打開檔案"};

TEST(SelectText, FollowsTheLanguageCode) {
    EXPECT_EQ(SelectText(kSample, 0), "打开文件");
    EXPECT_EQ(SelectText(kSample, 1), "Open File");
    // Code 2 yields no text at all rather than a fallback, while a code outside 0 .. 3 such as 7
    // falls back to the English form.
    EXPECT_FALSE(SelectText(kSample, 2).has_value());
    EXPECT_EQ(SelectText(kSample, 3), "打開檔案");
    EXPECT_EQ(SelectText(kSample, 7), "Open File");
}

TEST(CaptionWithMnemonic, EnglishMarksTheLetterChineseAppendsIt) {
    const struct {
        std::string_view caption;
        char letter;
        UiLanguage language;
        std::string_view marked;
    } cases[] = {
        {"File", 'F', kLanguageEnglish, "&File"},
        {"Add Event Point", 'D', kLanguageEnglish, "A&dd Event Point"},
        {"Vertical Zoom in", 'n', kLanguageEnglish, "Vertical Zoom i&n"},
        {"Save & Print", 'x', kLanguageEnglish, "Save && Print (&X)"},  // no such letter
        {"文件", 'F', kLanguageSimplifiedChinese, "文件(&F)"},
        {"打開文件", 'o', kLanguageTraditionalChinese, "打開文件(&O)"},
        {"格式转换 SOR", 'R', kLanguageNone, "格式转换 SOR(&R)"},  // the built-in Chinese caption
    };
    // An English caption gets the ampersand before the first letter that matches without regard to
    // case, so 'D' marks the 'd' of "Add" and keeps it lower case. When no letter matches, each
    // literal ampersand is doubled and the upper-case letter is appended in parentheses, which is
    // also what both Chinese languages and kLanguageNone get.
    for (const auto& c : cases) EXPECT_EQ(CaptionWithMnemonic(c.caption, c.letter, c.language), c.marked) << c.caption;
}

TEST(NumberWithin, TakesOnlyAWholeNumberInItsRange) {
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"1", 1},
        {"256", 256},
        {"0", std::nullopt},
        {"257", std::nullopt},
        {"", std::nullopt},
        {"+4", std::nullopt},
        {" 4", std::nullopt},
        {"4x", std::nullopt},
        {"-1", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    // Only plain digits pass: a sign, a leading space, trailing characters, an empty string and a
    // value too large for the type are all refused, as are 0 and 257 just outside [1, 256].
    for (const auto& [text, expected] : cases) EXPECT_EQ(NumberWithin(text, 1, 256), expected) << text;
    // The floating-point form accepts a decimal fraction inside the bounds and refuses a "nan"
    // text.
    EXPECT_EQ(NumberWithin("12.5", 0.0, 40.0), 12.5);
    EXPECT_EQ(NumberWithin("nan", 0.0, 40.0), std::nullopt);
}

TEST(ParseLanguage, NamesAndCodes) {
    // The tags map to the same codes SelectText uses: en is 1, zh-CN is 0 and zh-TW is 3.
    EXPECT_EQ(ParseLanguage("en"), 1);
    EXPECT_EQ(ParseLanguage("zh-CN"), 0);
    EXPECT_EQ(ParseLanguage("zh-TW"), 3);
    // A bare number is taken as the code itself.
    EXPECT_EQ(ParseLanguage("2"), 2);
    EXPECT_FALSE(ParseLanguage("fr").has_value());
    EXPECT_FALSE(ParseLanguage("").has_value());
    // A number as large as 70000 is refused like an unknown tag.
    EXPECT_FALSE(ParseLanguage("70000").has_value());
}

// Settings with a named code page; once a name is given, the language no longer decides the
// conversion, as TextSettings.CodePageFollowsTheLanguageUnlessChosen shows.
const TextSettings kGbk(kLanguageEnglish, "GBK");
const TextSettings kWindows1252(kLanguageEnglish, "WINDOWS-1252");

TEST(CodePage, DecodesAndEncodesGbk) {
    const std::string gbk = "\xB9\xE2\xCF\xCB";  // 光纤
    EXPECT_EQ(DecodeFileText(gbk, kGbk), "光纤");
    EXPECT_EQ(EncodeFileText("光纤", kGbk), gbk);
}

TEST(CodePage, BadBytesBecomeReplacementAndUnencodableBecomeQuestionMarks) {
    // Decoding never fails: each byte sequence the code page cannot decode, including a lead byte
    // cut off at the end, becomes the three-byte UTF-8 replacement character. Encoding writes '?'
    // for a character the code page lacks and for an incomplete UTF-8 sequence.
    EXPECT_EQ(DecodeFileText("A\xFF"
                             "B",
                             kGbk),
              "A\xEF\xBF\xBD"
              "B");
    EXPECT_EQ(DecodeFileText("A\xB9", kGbk), "A\xEF\xBF\xBD");  // truncated double byte
    EXPECT_EQ(EncodeFileText("x光é", kWindows1252), "x?\xE9");
    EXPECT_EQ(DecodeFileText("\xE9", kWindows1252), "é");
    EXPECT_EQ(EncodeFileText("ab\xC3", kWindows1252), "ab?");  // a cut UTF-8 sequence never fails
}

TEST(CodePage, TheCheckedEncodingRefusesWhatTheCodePageCannotHold) {
    const TextSettings windows1251(kLanguageEnglish, "WINDOWS-1251");
    const struct {
        const char* utf8;
        const TextSettings& text;
        std::optional<std::string> bytes;
    } cases[] = {
        {"C-12 ok", kWindows1252, "C-12 ok"},   {"Иванов", windows1251, "\xC8\xE2\xE0\xED\xEE\xE2"},
        {"Иванов", kWindows1252, std::nullopt}, {"光缆", kGbk, "\xB9\xE2\xC0\xC2"},
        {"光缆", windows1251, std::nullopt},    {"한국", kGbk, std::nullopt},  // no Hangul in GBK
        {"x\xEF\xBF\xBD", kGbk, std::nullopt},                                 // U+FFFD of an undecodable byte
        {"ab\xC3", kWindows1252, std::nullopt},                                // not UTF-8
    };
    // EncodeFileTextExactly returns nullopt instead of substituting, whenever a character is
    // missing from the code page, the input already holds a replacement character, or the input is
    // not valid UTF-8.
    for (const auto& c : cases) EXPECT_EQ(EncodeFileTextExactly(c.utf8, c.text), c.bytes) << c.utf8;
}

TEST(CodePage, FixedWidthCutsAtACharacterBoundary) {
    // The third argument caps the byte count, and a double-byte character that would cross the cap
    // is dropped whole. Here 'a' plus the first two-byte character fills 3 bytes; the second would
    // make 5 > 4, so the output stops at 3.
    EXPECT_EQ(EncodeFileText("a光纤", kGbk, 4), "a\xB9\xE2");
    EXPECT_EQ(EncodeFileText("abc", kGbk, 2), "ab");
}

TEST(CodePage, UnknownNamesAreRefusedAndFallBackToTheLanguagesDefault) {
    EXPECT_TRUE(IsKnownCodePage("BIG5"));
    EXPECT_FALSE(IsKnownCodePage("NO-SUCH-CODEPAGE"));
    // An unknown code-page name given as an option fails the whole parse.
    EXPECT_FALSE(ParseRunSettings({"--codepage", "NO-SUCH-CODEPAGE"}).ok);
    // A value made in code with a name iconv does not know converts as the language's default.
    const TextSettings unknown(kLanguageSimplifiedChinese, "NO-SUCH-CODEPAGE");
    // Simplified Chinese defaults to GBK, so GBK bytes still decode.
    EXPECT_EQ(DecodeFileText("\xB9\xE2\xCF\xCB", unknown), "光纤");
}

TEST(TextSettings, CodePageFollowsTheLanguageUnlessChosen) {
    // CodePage() returns the named code page when one is given, and otherwise the language's
    // default.
    EXPECT_EQ(TextSettings(kLanguageTraditionalChinese).CodePage(), "BIG5");
    EXPECT_EQ(TextSettings(kLanguageTraditionalChinese, "GBK").CodePage(), "GBK");
    EXPECT_TRUE(TextSettings{kLanguageTraditionalChinese}.Chinese());
    EXPECT_FALSE(TextSettings{kLanguageNone}.Chinese());
}

TEST(DefaultCodePage, FollowsTheLanguage) {
    // Code 0 defaults to GBK and code 3 to BIG5, while codes 1 and 2 share the Western code page.
    EXPECT_EQ(DefaultCodePageFor(0), "GBK");
    EXPECT_EQ(DefaultCodePageFor(3), "BIG5");
    EXPECT_EQ(DefaultCodePageFor(1), "WINDOWS-1252");
    EXPECT_EQ(DefaultCodePageFor(2), "WINDOWS-1252");
}

TEST(ParseRunSettings, TakesItsOptionsAndLeavesTheRest) {
    const RunSettingsResult result = ParseRunSettings({"info", "--language", "zh-TW", "a.sor", "--json"});
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.text.language, 3);
    // Options and their values may appear anywhere in the list; they are taken out and every other
    // argument is kept in its original order.
    EXPECT_EQ(result.rest, (std::vector<std::string>{"info", "a.sor", "--json"}));
    // The name=value form is parsed too, and an unknown language in it fails, as does an option
    // with no value after it.
    EXPECT_FALSE(ParseRunSettings({"--language=xx"}).ok);
    EXPECT_FALSE(ParseRunSettings({"--codepage"}).ok);
}

}  // namespace
}  // namespace lumetra
