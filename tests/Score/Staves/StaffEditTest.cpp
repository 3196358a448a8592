// A staff's names against its template row, voice programs, grouping, the
// drum map, percussion and tablature staves, its measure slots and the
// document's id counter.

#include "Score/Staves/Staff.h"

#include "Score/Chunks/ClefChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/InstrumentTemplateList.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::FakeScoreDocument;

// Builds one row of the template table; the program is narrowed to the 16 bits the row stores.
TInstrumentTemplate StaffTemplate(const char* name, const char* abbreviation, int program)
{
    // Zero-filled first, because strncpy writes no terminator when the text fills the length it is
    // given. With one byte less than the field copied, the last byte stays zero, and a longer name
    // is cut instead of running on.
    TInstrumentTemplate row{};
    std::strncpy(row.name, name, sizeof(row.name) - 1);
    std::strncpy(row.abbreviation, abbreviation, sizeof(row.abbreviation) - 1);
    row.program = static_cast<std::int16_t>(program);
    return row;
}

// A new document's score with one part of one staff and one column, and a
// template table of two rows: Violin (program 40) and Flute (program 73).
class StaffEditTest : public testing::Test {
protected:
    // The templates are in the score before the part is attached, so the new staff can follow row
    // 0, Violin, from the start. The part's id is drawn first, which is why the part gets 1 and
    // the staff 2.
    void SetUp() override
    {
        score.SetDocument(&document);
        CInstrumentTemplateList templates;
        templates.AppendTemplate(StaffTemplate("Violin", "Vl.", 40));
        templates.AppendTemplate(StaffTemplate("Flute", "Fl.", 73));
        score.SetInstrumentTemplates(templates);
        // Handed to the score by AddPart; the fixture keeps a plain pointer and does not delete
        // it.
        part = new CPart(recorder.NewId());
        ASSERT_TRUE(score.AddPart(part));
        part->AttachNew(&score);
        grid = part->GetSystemManager();
        staff = grid->GetStaff(0);
    }

    // Declared before the score and the recorder, which both point to it, so it is destroyed after
    // them.
    FakeScoreDocument document;
    CScore score;
    COperationRecorder recorder{ &document, nullptr, &document.idCounter };
    CPart* part = nullptr;
    CSystemManager* grid = nullptr;
    CStaff* staff = nullptr;
};

TEST_F(StaffEditTest, IdsStartAtOneInANewDocument)
{
    EXPECT_EQ(part->GetId(), 1u) << "the first object of a document";
    EXPECT_EQ(staff->GetId(), 2u);
    EXPECT_EQ(staff->GetIdCounter(), &document.idCounter);
    // The counter holds the last id given out: NewId raises it by one and returns the new value,
    // so a counter at n yields n + 1.
    const LONG before = document.idCounter;
    EXPECT_EQ(recorder.NewId(), static_cast<DWORD>(before) + 1);
    EXPECT_EQ(document.idCounter, before + 1);
    // A staff created on its own belongs to no document and has no counter to offer.
    CStaff loose(9);
    EXPECT_EQ(loose.GetIdCounter(), nullptr);
}

TEST_F(StaffEditTest, NamesFollowTheTemplateUntilSetApart)
{
    EXPECT_EQ(staff->GetName(), "Violin");
    EXPECT_EQ(staff->GetAbbreviation(), "Vl.");
    // The two texts are judged separately: "Violin" equals the template's name and is dropped,
    // while "Vln." differs from "Vl." and is kept as the staff's own.
    staff->SetNameAndAbbreviation(recorder, "Violin", "Vln.");
    EXPECT_TRUE(staff->GetOwnName().IsEmpty()) << "a name equal to the template's is stored empty";
    EXPECT_EQ(staff->GetOwnAbbreviation(), "Vln.");

    // Shows why the empty name matters: it now resolves to the new row's "Flute", while the
    // abbreviation that was set apart does not change with the template.
    staff->SetTemplate(recorder, 1);
    EXPECT_EQ(staff->GetName(), "Flute") << "the staff keeps following its template";
    EXPECT_EQ(staff->GetAbbreviation(), "Vln.");
    // The table has rows 0 and 1. The 2 returned is the answer for a refusal and not a row, as -1
    // gets the same one, and in both cases the staff stays on row 1.
    EXPECT_EQ(staff->ApplyTemplate(2), 2) << "a row past the table is refused";
    EXPECT_EQ(staff->GetTemplateRow(), 1);
    EXPECT_EQ(staff->ApplyTemplate(-1), 2);
    EXPECT_EQ(staff->GetTemplateRow(), 1);

    // An ossia kind takes precedence over the staff's own texts: the name "Mine" is not shown, and
    // the abbreviation is empty although "Vln." was set earlier.
    staff->SetOssiaKind(CStaff::kOssiaAbove);
    staff->SetName("Mine");
    EXPECT_EQ(staff->GetName(), "Ossia (top)");
    EXPECT_TRUE(staff->GetAbbreviation().IsEmpty());
    staff->SetOssiaKind(CStaff::kOssiaBelow);
    EXPECT_EQ(staff->GetName(), "Ossia (bottom)");
}

TEST_F(StaffEditTest, VoiceProgramsFollowTheTemplateUntilSetApart)
{
    // Voice 2 has no program of its own yet, so it reads 40 from the Violin row.
    EXPECT_TRUE(staff->IsVoiceProgramFromTemplate(2));
    EXPECT_EQ(staff->GetVoiceProgram(2), 40);
    staff->SetVoiceProgram(recorder, 2, 12);
    EXPECT_FALSE(staff->IsVoiceProgramFromTemplate(2));
    EXPECT_EQ(staff->GetVoiceProgram(2), 12);
    EXPECT_EQ(staff->GetVoiceProgram(1), 40) << "the other voices are untouched";
    // Setting the value the template already has does not pin it but makes the voice follow again.
    // That is why the change to row 1 below yields Flute's 73 and not the 40 just set.
    staff->SetVoiceProgram(recorder, 2, 40);
    EXPECT_TRUE(staff->IsVoiceProgramFromTemplate(2)) << "the template's program is stored as 255";
    staff->SetTemplate(recorder, 1);
    EXPECT_EQ(staff->GetVoiceProgram(2), 73);
}

TEST_F(StaffEditTest, DrumMapAndGrouping)
{
    CDrumMap map;
    map.AssignKey(5, 12, 36);
    staff->SetPercussionMap(recorder, map);
    // Compared by content, since the staff was handed a map built separately in the test.
    EXPECT_TRUE(staff->GetDrumMap().Equals(map));
    staff->SetGroupingFlags(recorder, 0x111);
    EXPECT_EQ(staff->GetGroupingFlags(), 0x111u);
}

TEST_F(StaffEditTest, GroupingOfTheThirdKind)
{
    // Rows 0 to 4: a group of rows 1 to 3 (first, member, last), row 4 on
    // its own with the default flags.
    const DWORD flags[] = { 7, 0x300, 0x100, 0x500, 7 };
    // The part begins with one staff; four more make rows 0 to 4, one for each entry of flags.
    for (int row = 1; row < 5; ++row)
        grid->InsertStaff(recorder.NewId(), CStaff::kNormal, row);
    for (int row = 0; row < 5; ++row)
        grid->GetStaff(row)->SetGroupingFlagsDirect(flags[row]);
    struct Case {
        int from;
        int to;
        bool grouped;
    };
    // The order of the two staves does not matter, as 1 to 3 and 3 to 1 agree. A staff is grouped
    // with itself if it is in a group, so 1,1 is true and 0,0 is false. Row 2 to row 4 is false
    // because the group ends with the 0x500 of row 3.
    for (const Case& c : { Case{ 0, 0, false }, Case{ 4, 4, false }, Case{ 1, 1, true }, Case{ 1, 3, true },
                           Case{ 3, 1, true }, Case{ 2, 3, true }, Case{ 3, 4, false }, Case{ 1, 0, false },
                           Case{ 0, 1, false }, Case{ 2, 4, false } })
        EXPECT_EQ(grid->GetStaff(c.from)->IsGroupedWith(*grid->GetStaff(c.to)), c.grouped) << c.from << " " << c.to;
}

TEST_F(StaffEditTest, PercussionAndTablatureByTheOpeningClef)
{
    EXPECT_FALSE(staff->IsPercussion());
    // Goes straight into the measure and is altered there afterwards. The staff's answers must
    // follow each change of kind or position at once, with no relinking in between.
    auto* clef = new CClefChunk(recorder.NewId());
    clef->SetKindDirect(CClefChunk::kPercussion);
    ASSERT_TRUE(staff->GetMeasure(0)->AppendChunk(*clef));
    EXPECT_TRUE(staff->IsPercussion());
    EXPECT_FALSE(staff->IsTablature());
    clef->SetKindDirect(CClefChunk::kTablature);
    EXPECT_TRUE(staff->IsTablature());
    clef->SetPositionDirect(0x4000);
    EXPECT_FALSE(staff->IsTablature()) << "only a clef at the start opens the staff";
}

TEST_F(StaffEditTest, MeasureSlotsFollowTheColumns)
{
    // Two columns added to the one that the part starts with make three.
    grid->AddSystem(recorder, 0, false);
    grid->AddSystem(recorder, 1, false);
    ASSERT_EQ(grid->GetSystemCount(), 3);
    // InsertStaff adds the row but not its measures, so the slots stay empty until ResizeToSystems
    // or CreateMissingMeasures fills them.
    CStaff* added = grid->InsertStaff(recorder.NewId(), CStaff::kNormal, 1);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetMeasure(1), nullptr);

    // The measures are numbered from left to right: with the counter at n, columns 0, 1 and 2 get
    // n + 1, n + 2 and n + 3.
    const LONG before = document.idCounter;
    added->ResizeToSystems();
    ASSERT_EQ(added->GetMeasureCount(), 3);
    for (int column = 0; column < 3; ++column) {
        CMeasure* measure = added->GetMeasure(column);
        ASSERT_NE(measure, nullptr);
        // A measure can be reached by column through the staff and by row through the system, and
        // both ways must lead to the same object.
        EXPECT_EQ(grid->GetSystem(column)->GetMeasure(1), measure);
        EXPECT_EQ(measure->GetStaff(), added);
        EXPECT_EQ(measure->GetId(), static_cast<DWORD>(before + 1 + column)) << "ids from the document's counter";
    }

    CStaff* another = grid->InsertStaff(recorder.NewId(), CStaff::kNormal, 2);
    another->CreateMissingMeasures(recorder, document.idCounter);
    for (int column = 0; column < 3; ++column) {
        EXPECT_NE(grid->GetSystem(column)->GetMeasure(2), nullptr);
        EXPECT_EQ(another->GetMeasure(column), grid->GetSystem(column)->GetMeasure(2));
    }
    // Slot 9 is asked for while there are three, so the new one becomes index 3 and the count 4. A
    // null measure is accepted as an empty slot.
    another->InsertMeasureSlot(9, nullptr);
    EXPECT_EQ(another->GetMeasureCount(), 4) << "a slot past the end is appended";
}

} // namespace
} // namespace ov
