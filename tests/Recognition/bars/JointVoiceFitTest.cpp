// CJointVoiceFit: the voices of a column that no staff reads to the full
// bar, read longer together, on columns laid out as the symbol stage reads
// them (x in page pixels, staff spacing 20); and whether a system's beams
// are left open.

#include "Recognition/bars/JointVoiceFit.h"

#include "VoiceRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::SVoiceRow;
using test::VoiceStaff;

constexpr int kQuarterNote = test::kRowQuarter;

struct SJointCase {
    const char* name;
    std::vector<std::vector<SVoiceRow>> staves;
    int quarters;
    // The new codes, as "staff:event:code" (staff from 1; ".dots" after a
    // dotted one).
    std::vector<std::string> changes;
};

class JointVoiceFitTest : public testing::TestWithParam<SJointCase> {};

TEST_P(JointVoiceFitTest, ReadsTheStavesLongerTogether)
{
    const SJointCase& test = GetParam();
    SSystemBars system;
    system.spacing = 20;
    SBarColumn column;
    column.signature = test.quarters * kQuarterNote;
    for (const auto& rows : test.staves)
        column.staves.push_back(VoiceStaff(rows));
    system.columns.push_back(column);
    std::vector<std::string> changes;
    for (const SBarChange& change : CJointVoiceFit(system, 0).Mend(column.signature)) {
        EXPECT_EQ(change.kind, SBarChange::kDuration);
        EXPECT_EQ(change.voice, 0);
        changes.push_back(std::to_string(change.staff + 1) + ":" + test::CodeChange(change));
    }
    EXPECT_EQ(changes, test.changes);
}

const SJointCase kJointCases[] = {
    // Two beams over four eighths and two quarters in one staff, one beam
    // over the other's last quarter: the first staff's notes are read
    // longer alike. Reading fewer of them longer (two sixteenths, then a
    // quarter and an eighth) takes two runs of changes where one does.
    {"NotesUnderOneBeamAreMisreadAlike",
     {{{6, 100, 0}, {6, 160, 0}, {6, 220, 0}, {6, 280, 0}, {5, 340, 0}, {5, 435, 0}},
      {{3, 100, 0, false, 1}, {5, 435, 0}}},
     4,
     {"1:0:5", "1:1:5", "1:2:5", "1:3:5", "1:4:4", "1:5:4", "2:1:4"}},
    // Three beamed eighths that fill the bar with any one of them a
    // quarter, in one staff alone: nothing tells which.
    {"TwoReadingsAlikeChangeNothing",
     {{{5, 100, 0}, {5, 200, 0}, {5, 300, 0}}},
     2,
     {}},
    // A staff without a beamed note cannot be read longer, and the bar
    // stays as read.
    {"AStaffWithoutABeamStaysShort",
     {{{5, 100, 0}, {5, 200, 0}}, {{4, 100}}},
     2,
     {}},
    // A voice whose two notes stand in one stack is no reading of one time
    // line.
    {"TwoNotesOfAVoiceInOneStack",
     {{{5, 100, 0}, {5, 105, 0}}, {{5, 100, 0}, {5, 200, 0}}},
     2,
     {}},
};

INSTANTIATE_TEST_SUITE_P(Bars, JointVoiceFitTest, testing::ValuesIn(kJointCases),
                         [](const testing::TestParamInfo<SJointCase>& info) { return std::string(info.param.name); });

TEST(JointVoiceFitTest, ABeamRunningOnAcrossABarlineLeavesTheSystemsBeamsOpen)
{
    SSystemBars system;
    SBarColumn column;
    column.staves.push_back(VoiceStaff({{5, 100, 0}, {5, 200, 0}}));
    system.columns = {column, column};
    EXPECT_FALSE(CJointVoiceFit::HasOpenBeams(system));
    system.columns.back().staves.front().voices.front().events.back().beamRunsOn = true;
    EXPECT_TRUE(CJointVoiceFit::HasOpenBeams(system));
}

} // namespace
} // namespace ov
