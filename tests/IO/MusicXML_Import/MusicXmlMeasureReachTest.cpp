/*
 * Builds small measures as XML text, parses each one and checks the reach computed from its root
 * element against a length worked out by hand.
 */
#include "IO/MusicXML_Import/MusicXmlMeasureReach.h"

#include "IO/Xml/OVXmlDocument.h"

#include <gtest/gtest.h>

#include <string>

namespace ov {
namespace {

TEST(MusicXmlMeasureReachTest, FollowsTheRunningPosition)
{
    // The grace note in the table still carries a duration, so its mark alone must keep it from
    // taking time.
    const auto note = [](int duration, const std::string& extra = "") {
        return "<note>" + extra + "<duration>" + std::to_string(duration) + "</duration></note>";
    };
    const auto backup = [](int duration) {
        return "<backup><duration>" + std::to_string(duration) + "</duration></backup>";
    };
    struct Case {
        const char* name;
        std::string content;
        qint64 reach;
    };
    // The furthest position counts, not the last: 8 - 8 + 4 + 2 ends at 6, yet the reach stays 8.
    // A backup of 5 from 0 stops at 0, so the next note ends at 2.
    const Case cases[] = {
        { "empty", "", 0 },
        { "four quarters", note(2) + note(2) + note(2) + note(2), 8 },
        { "six eighths and a half", note(1) + note(1) + note(1) + note(1) + note(1) + note(1) + note(4), 10 },
        { "chord and grace notes take no time", note(2) + note(2, "<chord/>") + note(1, "<grace/>") + note(2), 4 },
        { "a second voice after a backup", note(8) + backup(8) + note(4) + note(2), 8 },
        { "a longer second voice", note(4) + backup(4) + note(4) + note(4), 8 },
        { "a backup stops at the start", backup(5) + note(2), 2 },
        { "forward", "<forward><duration>3</duration></forward>" + note(1), 4 },
        { "saturates", note(0x7FFFFFFF) + note(0x7FFFFFFF), 0x7FFFFFFF },
        { "other elements take no time", "<direction><duration>9</duration></direction>" + note(1), 1 },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const std::string xml = "<measure>" + each.content + "</measure>";
        COVXmlDocument document;
        ASSERT_TRUE(document.LoadBuffer(xml.data(), static_cast<qint64>(xml.size())));
        // The root is dereferenced below, so a null one ends the whole test, skipping the
        // remaining cases.
        ASSERT_NE(document.GetRoot(), nullptr);
        EXPECT_EQ(MusicXmlMeasureReach(*document.GetRoot()), each.reach);
    }
}

} // namespace
} // namespace ov
