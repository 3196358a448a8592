// A new part set up from the New score parameters (solo, grand staff, drum
// staff, a set-up composed staff by staff), the pan and bracket of piano
// staves, and the operations the part hands to its grid.

#include "Score/Parts/Part.h"

#include "MIDI/Instruments/MidiInstrumentList.h"
#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/MidiEvents/ControlEvChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/InstrumentTemplateList.h"
#include "Score/Parts/NewScoreParams.h"
#include "Score/Parts/StaffSetup.h"
#include "Score/Score.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::FakeScoreDocument;

// A score whose template table has four rows (row 3 a drum template) and
// whose document has its instruments; one new part of one staff and one
// column.
class PartNewScoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The document gets its instruments before the score is given the document, so whatever
        // the part looks up later finds them in place.
        document.instruments = &instruments;
        score.SetDocument(&document);
        CInstrumentTemplateList templates;
        for (int row = 0; row < 4; ++row) {
            TInstrumentTemplate entry{};
            entry.program = static_cast<std::int16_t>(row);
            // Row 3 is the one the drum cases choose by their template row; rows 0 to 2 are
            // pitched.
            entry.drum = row == 3 ? 1 : 0;
            templates.AppendTemplate(entry);
        }
        score.SetInstrumentTemplates(templates);
        part = new CPart(recorder.NewId());
        // The score takes the new part over, and the fixture never deletes it.
        ASSERT_TRUE(score.AddPart(part));
        part->AttachNew(&score);
        // Read after AttachNew, which gives the part its grid.
        grid = part->GetSystemManager();
    }

    // Members are destroyed in reverse order, so the recorder and the score go before the document
    // and the instruments they point to. Keep these declarations in this order.
    CMidiInstrumentList instruments;
    FakeScoreDocument document;
    CScore score;
    COperationRecorder recorder{ &document, nullptr, &document.idCounter };
    CPart* part = nullptr;
    CSystemManager* grid = nullptr;
};

// What one staff must look like after the set-up. The clef and the key are checked along all four
// columns, not just in the first.
struct NewStaffExpectation {
    int clef;
    int keyCount; // -1: no key signature
    int keyKind;
    DWORD groupingFlags;
    int templateRow;
};

struct NewPartCase {
    // Becomes part of the test's name through the generator below, so it must not contain spaces.
    const char* name;
    int templateIndex;
    // One entry for each staff: its grouping flags, then its template row.
    std::vector<SNewStaffSetup> setup;
    std::vector<int> clefs;
    // A signed count of accidentals: 2 is two sharps and -3 is three flats. The count 0 is
    // expected with the flat kind.
    std::vector<int> keys;
    std::vector<NewStaffExpectation> staves;
    bool percussion; // the last staff
};

class PartNewScoreTableTest : public PartNewScoreTest, public testing::WithParamInterface<NewPartCase> {};

// Applies the parameters to the fixture's part of one staff and one column, then checks the
// columns, the lines and the staves it has grown to.
TEST_P(PartNewScoreTableTest, StavesClefsKeysAndGroups)
{
    const NewPartCase& c = GetParam();
    CNewScoreParams params;
    params.partName = "Part";
    params.templateIndex = c.templateIndex;
    params.staffCount = static_cast<int>(c.staves.size());
    params.lineCount = 2;
    params.systemsPerLine = 2;
    params.secondHeader = false;
    // The keys are read with the index of the clefs, so a case must list at least as many keys as
    // clefs.
    for (std::size_t staff = 0; staff < c.clefs.size(); ++staff) {
        params.staffClefs[staff] = c.clefs[staff];
        params.staffKeys[staff] = c.keys[staff];
    }
    CPageTemplateList templates;
    part->ApplyNewScoreParams(recorder, params, c.setup, templates);

    EXPECT_EQ(part->GetName(), "Part");
    EXPECT_EQ(part->GetParam(CPart::kFirstHeader), 1);
    EXPECT_EQ(part->GetParam(CPart::kSecondHeader), 0);
    ASSERT_EQ(grid->GetSystemCount(), 4) << "two lines of two columns";
    for (int column = 0; column < 4; ++column) {
        // Two lines of two columns are four columns, numbered through the lines: 0 and 1 are the
        // first line, 2 and 3 the second.
        const CSystem* system = grid->GetSystem(column);
        EXPECT_EQ(system->GetParamValue(CSystem::kLeftIndent), column == 0 ? 6705 : 0);
        EXPECT_EQ(system->GetParamValue(CSystem::kNameOffset), -4572);
        // 60 * 127 / 2 = 3810. The product is taken before the division, so nothing is lost to
        // rounding.
        EXPECT_EQ(system->GetParamValue(CSystem::kLineGap), (420 - 360) * 127 / 2);
        const auto* signature = dynamic_cast<const CTimeSignatureChunk*>(system->GetTimeSignature());
        ASSERT_NE(signature, nullptr) << "the first column's signature governs all";
        EXPECT_EQ(signature->GetNumerator(), 4);
        EXPECT_EQ(signature->GetDenominator(), 0) << "the common-time symbol";
        // GetTimeSignature answers the signature in force, also in columns that do not carry one.
        // This tells the column where it starts from those it runs on to.
        EXPECT_EQ(system->StartsTimeSignature(), column == 0);
        // Clearing the lowest bit gives the first column of the line: 0 and 1 give 0, 2 and 3 give
        // 2.
        EXPECT_EQ(system->GetWidth(), grid->GetSystem(column & ~1)->GetWidth()) << "two columns share each line";
    }
    // Lines are compared by address, so null has to be ruled out first; otherwise two failed
    // lookups would count as the same line.
    ASSERT_NE(part->FindLineOfColumn(0), nullptr);
    EXPECT_EQ(part->FindLineOfColumn(1), part->FindLineOfColumn(0));
    EXPECT_NE(part->FindLineOfColumn(2), part->FindLineOfColumn(0));
    EXPECT_EQ(part->FindLineOfColumn(3), part->FindLineOfColumn(2));

    ASSERT_EQ(grid->GetStaffCount(), static_cast<int>(c.staves.size()));
    for (int row = 0; row < grid->GetStaffCount(); ++row) {
        const NewStaffExpectation& want = c.staves[static_cast<std::size_t>(row)];
        CStaff* staff = grid->GetStaff(row);
        EXPECT_EQ(staff->GetGroupingFlags(), want.groupingFlags) << row;
        EXPECT_EQ(staff->GetTemplateRow(), want.templateRow) << row;
        ASSERT_EQ(staff->GetMeasureCount(), 4);
        for (int column = 0; column < 4; ++column) {
            const CMeasure* measure = staff->GetMeasure(column);
            ASSERT_NE(measure, nullptr);
            EXPECT_TRUE(measure->IsVisible());
            EXPECT_EQ(measure->GetParam(CMeasure::kSpaceAbove), 2286);
            EXPECT_EQ(measure->GetParam(CMeasure::kSpaceBelow), 2286);
            EXPECT_EQ(measure->GetParam(CMeasure::kLineSpacing), 609);
            ASSERT_NE(measure->GetStartClef(), nullptr) << row << " " << column;
            EXPECT_EQ(measure->GetStartClef()->GetClefKind(), want.clef) << "the clef in force along the staff";
        }
        const CKeySignatureChunk* key = staff->GetMeasure(0)->GetKeySignature();
        if (want.keyCount < 0) {
            EXPECT_EQ(key, nullptr) << row;
            continue;
        }
        ASSERT_NE(key, nullptr) << row;
        EXPECT_EQ(key->GetCount(), want.keyCount);
        EXPECT_EQ(key->GetAccidentalKind(), want.keyKind);
        // The last measure answers the very object of the first one, so the key is stored once and
        // not copied into each column.
        EXPECT_EQ(staff->GetMeasure(3)->GetKeySignature(), key) << "the key runs along the staff";
    }
    CStaff* last = grid->GetStaff(grid->GetStaffCount() - 1);
    EXPECT_EQ(last->IsPercussion(), c.percussion);
    if (c.percussion) {
        // A drum staff plays the list's percussion instrument, compared by address.
        EXPECT_EQ(last->GetVoiceInstrument(0), instruments.GetPercussionInstrument());
    }
}

// The cases cover one staff, a bracketed pair, a drum template and template index 7. In the last,
// the third staff has one flat while the others have one sharp, which shows that keys are taken
// staff by staff.
INSTANTIATE_TEST_SUITE_P(
    Parts, PartNewScoreTableTest,
    testing::Values(
        NewPartCase{ "Solo", 0, { { 7, 2 } }, { CClefChunk::kTreble }, { -3 },
                     { { CClefChunk::kTreble, 3, CKeySignatureChunk::kFlats, 7, 2 } }, false },
        NewPartCase{ "GrandStaff", 1, { { 0x307, 0 }, { 0x507, 1 } }, { CClefChunk::kTreble, 2 }, { 2, 2 },
                     { { CClefChunk::kTreble, 2, CKeySignatureChunk::kSharps, 0x307, 0 },
                       { 2, 2, CKeySignatureChunk::kSharps, 0x507, 1 } },
                     false },
        NewPartCase{ "DrumStaff", 0, { { 7, 3 } }, { CClefChunk::kPercussion }, { 0 },
                     { { CClefChunk::kPercussion, 0, CKeySignatureChunk::kFlats, 7, 3 } }, true },
        NewPartCase{ "SevenTakesEachStaffsClefAndKey", 7, { { 7, 0 }, { 7, 0 }, { 7, 0 } },
                     { 2, CClefChunk::kTreble, 2 }, { 1, 1, -1 },
                     { { 2, 1, CKeySignatureChunk::kSharps, 7, 0 },
                       { CClefChunk::kTreble, 1, CKeySignatureChunk::kSharps, 7, 0 },
                       { 2, 1, CKeySignatureChunk::kFlats, 7, 0 } },
                     false }),
    [](const testing::TestParamInfo<NewPartCase>& info) { return std::string(info.param.name); });

// The upper staff goes to 14 and the lower to 114, both 50 away from the middle value 64.
TEST_F(PartNewScoreTest, ANewPianoPartPansItsStavesApart)
{
    CNewScoreParams params;
    params.templateIndex = 1;
    params.staffCount = 2;
    params.staffClefs[0] = CClefChunk::kTreble;
    params.staffClefs[1] = CClefChunk::kBass;
    part->ApplyNewScoreParams(recorder, params, { { 0x307, 0 }, { 0x507, 1 } }, CPageTemplateList());
    ASSERT_EQ(grid->GetStaffCount(), 2);
    // Collects the pan values in the first measure of a staff in chunk order. Controller 10 is pan
    // in MIDI, and other chunks and controllers are passed over.
    const auto pans = [this](int row) {
        std::vector<int> values;
        for (CScoreObject* object : grid->GetStaff(row)->GetMeasure(0)->GetChunks()) {
            const auto* control = dynamic_cast<const CControlEvChunk*>(object);
            if (control != nullptr && control->GetController(0) == 10)
                values.push_back(control->GetValue(0) >> 7);
        }
        return values;
    };
    EXPECT_EQ(pans(0), (std::vector<int>{ 14, 14, 14, 14 })) << "one controller per voice";
    EXPECT_EQ(pans(1), (std::vector<int>{ 114, 114, 114, 114 }));
}

// This form takes the whole record instead of a list. The record has room for more staves than are
// in use, and its staff count decides how many are read.
TEST_F(PartNewScoreTest, TheSetUpRecordGivesItsStaffCountEntries)
{
    CNewScoreParams params;
    params.staffCount = 2;
    SStaffSetupRecord record;
    // Fills the record before single fields are set, so the fields not named here have defined
    // values.
    InitStaffSetup(record);
    record.staffCount = 2;
    record.staves[0].groupingFlags = 0x307;
    record.staves[1].groupingFlags = 0x507;
    record.staves[1].templateRow = 2;
    // Lies past the staff count of 2 and must have no effect.
    record.staves[2].templateRow = 3;
    part->ApplyNewScoreParams(recorder, params, record, CPageTemplateList());
    ASSERT_EQ(grid->GetStaffCount(), 2);
    EXPECT_EQ(grid->GetStaff(0)->GetGroupingFlags(), 0x307u);
    EXPECT_EQ(grid->GetStaff(1)->GetGroupingFlags(), 0x507u);
    EXPECT_EQ(grid->GetStaff(1)->GetTemplateRow(), 2);
}

TEST_F(PartNewScoreTest, PianoStavesAreBracketedAroundTheirOssia)
{
    grid->AddStaff(recorder, CStaff::kNormal, 1);
    // Inserted at row 1, it pushes the second normal staff down to row 2, so the ossia stands
    // between the pair.
    grid->AddStaff(recorder, CStaff::kOssiaBelow, 1);
    grid->GetStaff(2)->SetTemplate(recorder, 1);
    part->PanPianoStaves(recorder);
    // The first staff gets the start mark 0x200 and the last the end mark 0x400. The ossia between
    // them has 0x100 alone, so the bracket runs through it.
    EXPECT_EQ(grid->GetStaff(0)->GetGroupingFlags(), 0x307u);
    EXPECT_EQ(grid->GetStaff(1)->GetGroupingFlags(), 0x107u);
    EXPECT_EQ(grid->GetStaff(2)->GetGroupingFlags(), 0x507u);

    grid->AddStaff(recorder, CStaff::kNormal, 3);
    // Gives the third normal staff known flags, so that the check below can tell whether the next
    // call touched them.
    grid->GetStaff(3)->SetGroupingFlags(recorder, 7);
    part->PanPianoStaves(recorder);
    EXPECT_EQ(grid->GetStaff(3)->GetGroupingFlags(), 7u) << "three normal staves keep their flags";
}

// Sets marks, selections and right indents in a grid of two staves and two columns, then checks
// that the part's calls reach both columns.
TEST_F(PartNewScoreTest, MarksSelectionsAndIndentsAcrossTheGrid)
{
    grid->AddStaff(recorder, CStaff::kNormal, 1);
    grid->AddSystem(recorder, 1, false);
    // Gives column 0 a signature of its own; the loops below ask both columns for the one in
    // force.
    grid->GetSystem(0)->SetTimeSignature(recorder, 3, 4);
    for (int column = 0; column < 2; ++column) {
        CSystem* system = grid->GetSystem(column);
        system->GetMeasure(1)->MarkWhole();
        system->GetMeasure(1)->SelectWhole();
        // The casts give both pointers one type, which the braced list needs.
        for (CScoreObject* object : { static_cast<CScoreObject*>(system->GetRightBarline()),
                                      static_cast<CScoreObject*>(system->GetTimeSignature()) }) {
            object->Mark();
            object->Select();
        }
        // Not 0, so that the 0 checked at the end shows SetFirstIndent cleared it.
        system->SetParam(recorder, CSystem::kRightIndent, 50);
    }
    part->DeselectAll();
    part->UnmarkAll();
    part->SetFirstIndent(recorder, 900);
    for (int column = 0; column < 2; ++column) {
        CSystem* system = grid->GetSystem(column);
        EXPECT_FALSE(system->GetMeasure(1)->IsWhollySelected());
        EXPECT_FALSE(system->GetTimeSignature()->IsSelected());
        EXPECT_FALSE(system->GetMeasure(1)->IsWhollyMarked());
        EXPECT_FALSE(system->GetRightBarline()->IsMarked());
        EXPECT_FALSE(system->GetTimeSignature()->IsMarked());
        // The indent belongs to the first column; the other one stays at 0.
        EXPECT_EQ(system->GetParamValue(CSystem::kLeftIndent), column == 0 ? 900 : 0);
        EXPECT_EQ(system->GetParamValue(CSystem::kRightIndent), 0);
    }
}

// The clipboard part has two columns and is pasted into the grid of the other part, at column 1
// behind its single column.
TEST_F(PartNewScoreTest, PasteGoesToTheGrid)
{
    auto* clipboard = new CPart(recorder.NewId());
    ASSERT_TRUE(score.AddPart(clipboard));
    clipboard->AttachNew(&score);
    clipboard->GetSystemManager()->AddSystem(recorder, 1, false);
    CPasteAssociationsMap map;
    int index = 1;
    // The index is changed by the call: it starts at 1 and moves past the two pasted columns to 3,
    // ready for a further paste.
    clipboard->Paste(*grid, index, recorder, map, nullptr);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(grid->GetSystemCount(), 3);
}

} // namespace
} // namespace ov
