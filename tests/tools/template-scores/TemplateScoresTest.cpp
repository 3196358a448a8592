// The template scores the program ships: each is what the tool writes
// today, loads and saves to the same bytes, and holds its type's staves,
// clefs, keys, time signature and run of empty measures.

#include "template-scores/TemplateScores.h"

#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"
#include "Score/HeadlessScoreDocument.h"
#include "Score/Measures/Measure.h"
#include "Score/Parts/Part.h"
#include "Score/Parts/SystemTemplateList.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <QtCore/QFile>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace ov {
namespace {

// Reads a template from the resources built into the program. A file that cannot be opened gives
// an empty vector, which the caller must tell apart from a real template.
std::vector<BYTE> ResourceBytes(const CString& file)
{
    QFile resource(QString::fromLatin1(CSystemTemplateList::kTemplateFolder) + file.ToQString());
    if (!resource.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = resource.readAll();
    return std::vector<BYTE>(bytes.begin(), bytes.end());
}

std::vector<BYTE> Saved(CScore& score)
{
    // A writer made without a path serves as a memory buffer here; its position after Save is the
    // number of bytes written and so marks the end of the range to copy.
    CENFWriter writer;
    EXPECT_TRUE(score.Save(writer, false));
    return std::vector<BYTE>(writer.GetData(), writer.GetData() + writer.GetPosition());
}

class TemplateScoresTest : public testing::TestWithParam<int> {
protected:
    // The test keeps a reference to an entry of this list, so the list has to live as long as the
    // test does.
    const CSystemTemplateList m_list;
};

TEST_P(TemplateScoresTest, TheShippedFileIsWhatTheToolWritesAndLoadsAndSavesAsItself)
{
    const SSystemTemplate& type = *m_list.GetAt(GetParam());
    SCOPED_TRACE(type.file.ToStdString());
    const std::vector<BYTE> shipped = ResourceBytes(type.file);
    // Stops here when the resource is missing; the comparison and the loading below need real
    // bytes.
    ASSERT_FALSE(shipped.empty());
    EXPECT_EQ(templates::BuildTemplateScore(m_list, GetParam()), shipped) << "run make-template-scores again";

    // Declared before the score, the document is destroyed after it, so the score never outlives
    // the document it was loaded with.
    CHeadlessScoreDocument document;
    CScore score;
    CENFReader reader(shipped.data(), static_cast<int>(shipped.size()), &document);
    ASSERT_TRUE(score.Load(&document, reader));
    // Saving the loaded score must give back the shipped bytes, so nothing may be lost or added on
    // the way through the reader and writer.
    EXPECT_EQ(Saved(score), shipped);

    ASSERT_EQ(score.GetPartCount(), 1);
    const CSystemManager& grid = *score.GetPart(0)->GetSystemManager();
    // A system here is one column of the grid, one measure wide, so the number of systems is the
    // number of measures.
    EXPECT_EQ(grid.GetSystemCount(), templates::TemplateScoreMeasures(type.name));
    ASSERT_EQ(grid.GetStaffCount(), type.staffCount);
    EXPECT_TRUE(grid.GetSystem(0)->StartsTimeSignature());
    const auto* meter = dynamic_cast<const CTimeSignatureChunk*>(grid.GetSystem(0)->GetTimeSignature());
    ASSERT_NE(meter, nullptr);
    EXPECT_EQ(meter->GetNumerator(), 4);
    // Column 0 carries the time signature; a later column that starts one would show a change of
    // metre.
    for (int column = 1; column < grid.GetSystemCount(); ++column)
        EXPECT_FALSE(grid.GetSystem(column)->StartsTimeSignature()) << column;

    for (int row = 0; row < grid.GetStaffCount(); ++row) {
        SCOPED_TRACE(row);
        const CStaff& staff = *grid.GetStaff(row);
        const auto& values = type.staves[static_cast<std::size_t>(row)];
        // The two flags describe the last staff alone: flags[0] makes it a tablature, flags[1] a
        // percussion staff. With three staves only row 2 can be either; rows 0 and 1 must be
        // neither.
        const bool last = row + 1 == grid.GetStaffCount();
        EXPECT_EQ(staff.IsTablature(), last && type.flags[0]);
        EXPECT_EQ(staff.IsPercussion(), last && type.flags[1]);
        EXPECT_EQ(staff.GetGroupingFlags(), static_cast<DWORD>(values[5]));
        const CMeasure& first = *staff.GetMeasure(0);
        ASSERT_NE(first.GetStartClef(), nullptr);
        // A tablature staff has a fixed clef and six lines, so the type's row, clef and key values
        // are not compared for it.
        if (staff.IsTablature()) {
            EXPECT_EQ(first.GetStartClef()->GetClefKind(), CClefChunk::kTablature);
            EXPECT_EQ(first.GetParam(CMeasure::kLineCount), 6);
            continue;
        }
        EXPECT_EQ(staff.GetTemplateRow(), values[2]);
        // A percussion staff is held to its template row but has its own clef kind, and the key
        // check is left out.
        if (staff.IsPercussion()) {
            EXPECT_EQ(first.GetStartClef()->GetClefKind(), CClefChunk::kPercussion);
            continue;
        }
        EXPECT_EQ(first.GetStartClef()->GetClefKind(), values[6]);
        ASSERT_NE(first.GetKeySignature(), nullptr);
        // values[7] is signed, while the count is compared with its magnitude: -3 and 3 both ask
        // for a count of 3.
        EXPECT_EQ(first.GetKeySignature()->GetCount(), std::abs(values[7]));
        for (int column = 0; column < staff.GetMeasureCount(); ++column)
            EXPECT_TRUE(staff.GetMeasure(column)->IsVisible()) << column;
    }
}

TEST(TemplateScoresListTest, CustomAloneHasNoTemplateScore)
{
    const CSystemTemplateList list;
    int scores = 0;
    // Walks the whole list, so a type that gains or loses its template score changes the total.
    for (int index = 0; index < list.GetCount(); ++index) {
        if (!templates::BuildTemplateScore(list, index).empty())
            ++scores;
    }
    EXPECT_EQ(scores, 17);
    EXPECT_TRUE(templates::BuildTemplateScore(list, list.Find("IDR_ST_SYSTEM_CUSTOM")).empty());
    EXPECT_TRUE(templates::BuildTemplateScore(list, 18).empty());
}

// The end of the range is exclusive: the indices are 0 to 16, the same 17 types the list test
// counts. A new template score means changing both numbers.
INSTANTIATE_TEST_SUITE_P(Types, TemplateScoresTest, testing::Range(0, 17));

} // namespace
} // namespace ov
