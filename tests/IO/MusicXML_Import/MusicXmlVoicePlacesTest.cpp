#include "IO/MusicXML_Import/MusicXmlVoicePlaces.h"

#include "IO/Xml/OVXmlDocument.h"
#include "Score/Staves/Staff.h"

#include <gtest/gtest.h>

#include <string>

namespace ov {
namespace {

std::string Note(int duration, int voice, int staff, const std::string& extra = "")
{
    return "<note>" + extra + "<duration>" + std::to_string(duration) + "</duration><voice>" + std::to_string(voice)
           + "</voice><staff>" + std::to_string(staff) + "</staff></note>";
}

std::string Backup(int duration)
{
    return "<backup><duration>" + std::to_string(duration) + "</duration></backup>";
}

// Which staff (0-based) notes of voice 1 written on each of three staves
// go to, for measures of two quarters at divisions 2.
TEST(MusicXmlVoicePlacesTest, AVoiceMovingToTheNextStaffStaysAtHome)
{
    struct Case {
        const char* name;
        std::string content;
        int staves[3];
    };
    const Case cases[] = {
        { "one staff", Note(2, 1, 1) + Note(2, 1, 1), { 0, 1, 2 } },
        // Two eighths of three on the upper staff, one below: home above.
        { "an eighth on the lower staff", Note(1, 1, 1) + Note(1, 1, 2) + Note(2, 1, 1), { 0, 0, 2 } },
        // Most notes below: home below, for the staves on either side.
        { "most notes on the lower staff", Note(1, 1, 1) + Note(1, 1, 2) + Note(2, 1, 2), { 1, 1, 1 } },
        // A chord across the staves takes no time of its own.
        { "a chord across the staves", Note(2, 1, 2) + Note(2, 1, 1, "<chord/>") + Note(2, 1, 1), { 0, 0, 2 } },
        // Notes on both staves at one time: two voices sharing a number.
        { "one number on two staves at once", Note(4, 1, 1) + Backup(4) + Note(2, 1, 2) + Note(2, 1, 2),
          { 0, 1, 2 } },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const std::string xml = "<measure>" + each.content + "</measure>";
        COVXmlDocument document;
        ASSERT_TRUE(document.LoadBuffer(xml.data(), static_cast<qint64>(xml.size())));
        CMusicXmlVoicePlaces places;
        places.Start(*document.GetRoot());
        for (int staff = 0; staff < 3; ++staff)
            EXPECT_EQ(places.StaffFor(1, staff), each.staves[staff]) << "staff " << staff + 1;
        EXPECT_EQ(places.StaffFor(2, 1), 1) << "a voice the measure does not hold";
    }
}

// Each voice keeps one slot of a staff's measure: its own number's slot
// when free, else the first one no voice holds; slots of different staves
// are apart, and a fifth voice finds none.
TEST(MusicXmlVoicePlacesTest, EachVoiceKeepsOneSlotOfAStaff)
{
    const std::string xml = "<measure>" + Note(2, 1, 1) + "</measure>";
    COVXmlDocument document;
    ASSERT_TRUE(document.LoadBuffer(xml.data(), static_cast<qint64>(xml.size())));
    CStaff upper(1);
    CStaff lower(2);
    CMusicXmlVoicePlaces places;
    places.Start(*document.GetRoot());
    EXPECT_EQ(places.SlotFor(5, lower), 0);
    EXPECT_EQ(places.SlotFor(1, lower), 1) << "voice 1's slot is voice 5's";
    EXPECT_EQ(places.SlotFor(5, lower), 0) << "kept";
    EXPECT_EQ(places.SlotFor(1, upper), 0) << "another staff";
    EXPECT_EQ(places.SlotFor(2, lower), 2);
    EXPECT_EQ(places.SlotFor(6, lower), 3);
    EXPECT_EQ(places.SlotFor(7, lower), -1) << "four voices hold the four slots";
    places.Start(*document.GetRoot());
    EXPECT_EQ(places.SlotFor(1, lower), 0) << "a new measure starts afresh";
}

} // namespace
} // namespace ov
