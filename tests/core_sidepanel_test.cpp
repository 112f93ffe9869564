/*
 * Checks the texts the side panel shows for a trace set. RangeText turns a range index and length
 * unit into a label. FormatSidePanel reads the set's condition and current slot, together with
 * TextSettings, and returns one string per field. FileDateText renders a time stamp.
 * ReplaceUnshownIndices rewrites out-of-range indices only after they have been formatted, so the
 * panel first shows the stored values.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>

#include "model/conversions.h"
#include "text/language.h"
#include "text/sidepaneltexts.h"

namespace lumetra {
namespace {

// Km labels double per index, from 500 m at index 0 to 256 km at index 9, and kft and mi give the
// same distances in their units, e.g. index 0 is 1639 ft and 0.31 mi. Indices 10 and 12 render as
// index 6 would, at 32 km, yet the mile text then reads 19.90 instead of 19.9, so each expectation
// fixes the exact decimal count.
TEST(RangeText, EveryUnitAndIndex) {
    struct Case {
        uint16_t index;
        LengthUnit unit;
        const char* text;
    };
    const Case cases[] = {
        {0, LengthUnit::km, "500 m"},    {1, LengthUnit::km, "1.0 km"},    {2, LengthUnit::km, "2.0 km"},
        {3, LengthUnit::km, "4 km"},     {9, LengthUnit::km, "256 km"},    {0, LengthUnit::kft, "1639 ft"},
        {1, LengthUnit::kft, "3279 ft"}, {2, LengthUnit::kft, "6.6 kft"},  {3, LengthUnit::kft, "13.0 kft"},
        {4, LengthUnit::kft, "26 kft"},  {0, LengthUnit::mi, "0.31 mi"},   {3, LengthUnit::mi, "2.485 mi"},
        {5, LengthUnit::mi, "9.94 mi"},  {6, LengthUnit::mi, "19.9 mi"},   {9, LengthUnit::mi, "159 mi"},
        {10, LengthUnit::km, "32 km"},   {12, LengthUnit::kft, "105 kft"}, {10, LengthUnit::mi, "19.90 mi"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RangeText(c.index, c.unit), c.text) << c.index << ' ' << static_cast<int>(c.unit);
    }
}

// gtest builds the fixture anew for each test, so every test starts from a default TraceSet and
// TextSettings and may change them freely.
class SidePanelTest : public ::testing::Test {
protected:
    std::unique_ptr<TraceSet> set_ = std::make_unique<TraceSet>();
    TextSettings text_;
};

TEST_F(SidePanelTest, DefaultsOfAnEmptySet) {
    const SidePanelTexts panel = FormatSidePanel(*set_, text_);
    EXPECT_EQ(panel.wavelength, "1550 nm");
    EXPECT_EQ(panel.testMode, "Average-Test");
    EXPECT_EQ(panel.range, "4 km");
    EXPECT_EQ(panel.averagingTime, "10");
    EXPECT_EQ(panel.pulse, "50 ns");
    EXPECT_EQ(panel.groupIndex, "1.46800");
    EXPECT_EQ(panel.helixFactor, "1.00000");
    EXPECT_EQ(panel.lengthUnit, "km");
    EXPECT_EQ(panel.resolutionMode, "Standard");
    EXPECT_EQ(panel.fiberType, "Singlemode");
    EXPECT_EQ(panel.fileName, "");
    EXPECT_EQ(panel.fileDate, "");
}

TEST_F(SidePanelTest, TestModesAndAveragingTimes) {
    struct Case {
        uint16_t mode;
        const char* text;
        const char* time;
    };
    // Only modes 0 and 2 show an averaging time. Mode 1 and the unlisted mode 7 show dashes, and
    // mode 7 still takes the Average-Test label.
    const Case cases[] = {
        {0, "Auto-Test", "5"}, {1, "Real-Time Test", "----"}, {2, "Average-Test", "10"}, {7, "Average-Test", "----"}};
    for (const Case& c : cases) {
        set_->condition.testMode = c.mode;
        const SidePanelTexts panel = FormatSidePanel(*set_, text_);
        EXPECT_EQ(panel.testMode, c.text) << c.mode;
        EXPECT_EQ(panel.averagingTime, c.time) << c.mode;
    }
}

TEST_F(SidePanelTest, OutOfRangeIndicesAreReplacedAfterTheyAreShown) {
    set_->condition.wavelengthIndex = 12;
    set_->condition.rangeIndex = 10;
    set_->condition.lengthUnit = LengthUnit::mi;
    const SidePanelTexts panel = FormatSidePanel(*set_, text_);
    EXPECT_EQ(panel.wavelength, "1550 nm");
    EXPECT_EQ(panel.range, "19.90 mi");
    EXPECT_EQ(panel.lengthUnit, "mi");
    ReplaceUnshownIndices(set_->condition);  // what the session does when it shows the panel
    // Both indices become 6, the same entry the out-of-range texts above were already drawn from.
    EXPECT_EQ(set_->condition.wavelengthIndex, 6);
    EXPECT_EQ(set_->condition.rangeIndex, 6);
}

TEST(FileDateText, LocalTimeWithTwoBlanks) {
    // setenv plus tzset makes local time equal UTC, so the expected strings hold on any machine;
    // the variable stays set for later tests in the process.
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(FileDateText(0), "1970.01.01  00:00:00");
    EXPECT_EQ(FileDateText(1700000000), "2023.11.14  22:13:20");
}

TEST_F(SidePanelTest, FiberAndFileOfTheCurrentSlotInChinese) {
    text_.language = kLanguageSimplifiedChinese;
    // Fiber and file fields come from slots[currentSlot], here slot 1 rather than slot 0.
    set_->currentSlot = 1;
    TraceRecord& slot = set_->slots[1];
    slot.fiber.cableId = "C-7";
    slot.fiber.fiberType = 655;
    slot.fiber.operatorName = "王工";
    slot.fileName = "x1550.sor";
    slot.acquiredAt = 0;
    set_->condition.testMode = 1;
    const SidePanelTexts panel = FormatSidePanel(*set_, text_);
    EXPECT_EQ(panel.cableId, "C-7");
    EXPECT_EQ(panel.fiberType, "非零色散位移");
    EXPECT_EQ(panel.operatorName, "王工");
    EXPECT_EQ(panel.testMode, "实时测试");
    EXPECT_EQ(panel.fileName, "x1550.sor");
    // Comparing against FileDateText(0) keeps this check independent of the time zone.
    EXPECT_EQ(panel.fileDate, FileDateText(0));

    // Each call reads the slot afresh, so switching to 654, which has no text, empties the field
    // on the next format.
    slot.fiber.fiberType = 654;
    EXPECT_EQ(FormatSidePanel(*set_, text_).fiberType, "");
}

}  // namespace
}  // namespace lumetra
