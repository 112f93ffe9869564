// The rows of the event table: numbering from the launch-fiber end, section rows, link loss, the
// "------" cells, units and the texts of the languages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/eventtable.h"

namespace lumetra {
namespace {

struct Event {
    float position, attenuation, loss, reflectance, cumulativeLoss;
    uint16_t type = kEventReflect;
};

TraceRecord Slot(const std::vector<Event>& events, double spacing = 1.0) {
    TraceRecord slot;
    slot.eventCount = static_cast<uint16_t>(events.size());
    for (size_t e = 0; e < events.size(); ++e) {
        EventRecord& row = slot.events[e];
        row.position = events[e].position;
        row.sampleIndex = static_cast<uint16_t>(events[e].position * 1000 / spacing + 0.5);
        row.attenuation = events[e].attenuation;
        row.loss = events[e].loss;
        row.reflectance = events[e].reflectance;
        row.cumulativeLoss = events[e].cumulativeLoss;
        row.type = events[e].type;
    }
    return slot;
}

// Start, a splice, a connector and the end; no launch or receive fiber.
TraceRecord FourEvents() {
    return Slot({{0, 0, 0, 61.7f, 0},
                 {2.0f, 0.2f, 0.25f, 0, 0.65f, kEventDown},
                 {5.0f, 0.2f, 0.5f, 45.0f, 1.75f},
                 {9.0f, 0.2f, 0, 14.0f, 2.55f}});
}

std::vector<EventTableCells> Cells(const std::vector<EventTableRow>& rows) {
    std::vector<EventTableCells> cells;
    for (const EventTableRow& row : rows) cells.push_back(row.cells);
    return cells;
}

TEST(EventTable, EventAndSectionRowsWithoutLaunchFiber) {
    const auto rows = EventTableRows(FourEvents(), 0, 0, 1.0, LengthUnit::km, kLanguageEnglish);
    const std::vector<EventTableCells> expected = {
        {" 0 ", "Start", "0.0000", "", "0.000", "61.700", "0.000"},
        {"", "Section", "2.0000", "0.200", "0.400", "", "0.400"},
        {" 1 ", "Down", "2.0000", "", "0.250", "------", "0.650"},
        {"", "Section", "3.0000", "0.200", "0.600", "", "1.250"},
        {" 2 ", "Reflect", "5.0000", "", "0.500", "45.000", "1.750"},
        {"", "Section", "4.0000", "0.200", "0.800", "", "2.550"},
        {" 3 ", "End", "9.0000", "", "------", "14.000", "2.550"},
    };
    EXPECT_EQ(Cells(rows), expected);
    EXPECT_TRUE(rows[3].section);
    EXPECT_EQ(rows[3].event, 1);
}

TEST(EventTable, LaunchFiberEndIsEventZeroAndTheLinkLossStartsThere) {
    // A launch fiber of 1 km ending at the event at 1.000 km.
    const TraceRecord slot = Slot({{0, 0, 0, 61.7f, 0},
                                   {1.0f, 0.2f, 0.3f, 50.0f, 0.5f},
                                   {4.0f, 0.2f, 0.25f, 0, 1.35f, kEventDown},
                                   {6.0f, 0.2f, 0, 14.0f, 1.75f}});
    const auto rows = EventTableRows(slot, 1.0, 0, 1.0, LengthUnit::km, kLanguageEnglish);
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0].cells[0], "");  // before the launch point: not numbered
    EXPECT_EQ(rows[0].cells[2], "-1.0000");
    EXPECT_EQ(rows[0].cells[6], "");
    EXPECT_EQ(rows[2].cells[0], " 0 ");
    EXPECT_EQ(rows[2].cells[6], "0.300");  // its cumulative loss minus its own loss: 0.5 - 0.2
    EXPECT_EQ(rows[4].cells[0], " 1 ");
    EXPECT_EQ(rows[4].cells[6], "1.150");
    EXPECT_EQ(rows[6].cells[0], " 2 ");
}

TEST(EventTable, EventsBeyondTheReceiveFiberStartAreNotNumbered) {
    const auto rows = EventTableRows(FourEvents(), 0, 4.0, 1.0, LengthUnit::km, kLanguageEnglish);
    EXPECT_EQ(rows[2].cells[0], " 1 ");  // at 2 km, before the receive fiber starts at 5 km
    EXPECT_EQ(rows[4].cells[0], " 2 ");  // the receive fiber's start
    EXPECT_EQ(rows[5].cells[6], "");     // the section into the end
    EXPECT_EQ(rows[6].cells[0], "");
    EXPECT_EQ(rows[6].cells[1], "End");
    EXPECT_EQ(rows[6].cells[2], "9.0000");
    EXPECT_EQ(rows[6].cells[5], "14.000");
    EXPECT_EQ(rows[6].cells[6], "");
}

TEST(EventTable, DashCellsAndSingleEvent) {
    TraceRecord slot = FourEvents();
    slot.events[1].loss = 55;           // beyond 50 dB
    slot.events[2].reflectance = -100;  // at the lower limit
    slot.events[2].attenuation = 100;   // the section before it
    const auto rows = EventTableRows(slot, 0, 0, 1.0, LengthUnit::km, kLanguageEnglish);
    EXPECT_EQ(rows[2].cells[4], "------");
    EXPECT_EQ(rows[4].cells[5], "------");
    EXPECT_EQ(rows[3].cells[3], "------");
    EXPECT_EQ(rows[3].cells[4], "300.000");  // the section loss is still shown

    const auto single = EventTableRows(Slot({{0, 0, 0, 61.7f, 0}}), 0, 0, 1.0, LengthUnit::km, kLanguageEnglish);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].cells[1], "Start");
    EXPECT_EQ(single[0].cells[4], "------");  // it is also the last event
}

TEST(EventTable, UnitsAndLanguages) {
    const auto kft = EventTableRows(FourEvents(), 0, 0, 1.0, LengthUnit::kft, kLanguageEnglish);
    EXPECT_EQ(kft[2].cells[2], "6.5617");  // 2 km
    EXPECT_EQ(kft[1].cells[3], "0.061");   // 0.2 dB/km in dB/kft
    const auto mi = EventTableRows(FourEvents(), 0, 0, 1.0, LengthUnit::mi, kLanguageEnglish);
    EXPECT_EQ(mi[2].cells[2], "1.2427");
    EXPECT_EQ(mi[1].cells[3], "0.322");

    const auto columns = EventTableColumns(LengthUnit::mi, kLanguageEnglish);
    EXPECT_EQ(columns[2].header, "Distance(mi)");
    EXPECT_EQ(columns[3].header, "Average Attenuation(dB/mi)");
    EXPECT_EQ(columns[5].header, "Reflect Attenuatin(dB)");
    const auto chinese = EventTableColumns(LengthUnit::km, kLanguageSimplifiedChinese);
    EXPECT_EQ(chinese[0].header, "编号");
    EXPECT_EQ(chinese[0].width, 60);
    EXPECT_EQ(EventTableColumns(LengthUnit::km, kLanguageNone)[0].header, "");

    const auto traditional = EventTableRows(FourEvents(), 0, 0, 1.0, LengthUnit::km, kLanguageTraditionalChinese);
    EXPECT_EQ(traditional[0].cells[1], "光纖起點");
    EXPECT_EQ(traditional[1].cells[1], "段");
    EXPECT_EQ(traditional[6].cells[1], "光纖末端");
}

}  // namespace
}  // namespace lumetra
