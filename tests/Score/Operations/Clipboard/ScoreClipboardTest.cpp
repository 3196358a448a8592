// The score clipboard copies what a part's selection includes into its own
// score, leaving out what the range cuts, and pastes it back into a part as
// one "Paste" step, at a position inside a measure or as whole bars at a
// barline, merging the text styles and instrument templates it needs.

#include "Score/Operations/Clipboard/ScoreClipboard.h"

#include "Dialogs/TextStylesTestSupport.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/Marks/TextChunk.h"
#include "Score/GridTestSupport.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Spans/Arcs/SlurChunkData.h"
#include "Score/Spans/BeamTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::BeamScore;
using test::UserStyle;

// The positions of the measure's vertical events, in order.
std::vector<int> ClipboardEvents(const CMeasure& measure)
{
    std::vector<int> positions;
    for (const CScoreObject* object : measure.GetChunks()) {
        // The kind is tested before the cast, and clefs or free texts in the measure are left out.
        // A measure with nothing but a clef therefore gives an empty list.
        if (object->GetKind() == MakeKind("vert"))
            positions.push_back(static_cast<const CMeasureChunk*>(object)->GetPosition());
    }
    return positions;
}

// The grids' added columns and staves start hidden; a score's are shown.
void ShowAll(BeamScore& score)
{
    for (int column = 0; column < score.grid.grid->GetSystemCount(); ++column) {
        const CSystem* system = score.grid.grid->GetSystem(column);
        for (int row = 0; row < system->GetMeasureCount(); ++row)
            system->GetMeasure(row)->SetVisible(true);
    }
}

TInstrumentTemplate ClipboardTemplate(const char* name, int program)
{
    TInstrumentTemplate row{};
    // The row starts zeroed and at most size - 1 characters are copied, so the last byte stays
    // zero and a name that is too long is cut but still terminated.
    std::strncpy(row.name, name, sizeof(row.name) - 1);
    row.program = static_cast<std::int16_t>(program);
    return row;
}

// A source score to copy from and a target score to paste into, each a
// staff grid of columns 0x2000 layout units wide with a history of its own.
class ScoreClipboardTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The options are set in code through GetOptions where a test needs them, so showing them
        // is switched off for the fixture's clipboard.
        clipboard.SetShowOptions(false);
        ShowAll(source);
        ShowAll(target);
    }

    // Every measure of the columns first to last, of every row, selected.
    void SelectColumns(BeamScore& score, int first, int last)
    {
        // Both ends are included: 1 and 2 select two columns. Selections add up, so a test that
        // wants another range has to call DeselectAll first.
        for (int column = first; column <= last; ++column) {
            const CSystem* system = score.grid.grid->GetSystem(column);
            for (int row = 0; row < system->GetMeasureCount(); ++row)
                system->GetMeasure(row)->SelectWhole();
        }
    }

    // Selects, counts the marked parts and copies, in that order, as the other tests do by hand
    // before they call Copy. A count other than one gives false without a copy, so a wrong
    // selection shows up as a failed assertion.
    bool CopyColumns(int first, int last)
    {
        SelectColumns(source, first, last);
        if (CScoreClipboard::CountMarkedParts(source.grid.score) != 1)
            return false;
        return clipboard.Copy(*source.grid.part, true, true);
    }

    // The recorder has no history, so placing the text leaves no undo step that a test would
    // count. The style is an index into the score's style list, where the first six places are
    // taken before a test adds its own: the first added style is number 6.
    CTextChunk* Text(BeamScore& score, int column, int position, int style)
    {
        COperationRecorder direct(&score.grid.document, nullptr, &score.grid.document.idCounter);
        CTextChunk* text = CreateText(direct, *score.grid.At(0, column), position);
        text->SetTextDirect(CTextData(U"dolce", style));
        return text;
    }

    COperationRecorder& Recorder() { return recorder; }

    CScoreClipboard clipboard;
    BeamScore source{ 1, 4 };
    BeamScore target{ 1, 4 };
    // Declared after the target because its initializers take the addresses of the target's
    // document and history; members are built in the order of their declaration.
    COperationRecorder recorder{ &target.grid.document, &target.history, &target.grid.document.idCounter };
};

TEST_F(ScoreClipboardTest, ASelectionStartingInsideASlurLeavesTheHalfSlurOut)
{
    source.AddStem(0, 0x2000, 4, { 0x8004 });
    source.AddStem(1, 0x2000, 4, { 0x8004 });
    source.AddStem(2, 0x2000, 4, { 0x8004 });
    COperationRecorder direct(&source.grid.document, nullptr, &source.grid.document.idCounter);
    // The slur runs from one unit before the chord of column 0 (0x1FFF) to one unit after the
    // chord of column 1 (0x2001). A copy from column 1 on therefore holds its end but not its
    // start.
    ASSERT_NE(CSlurChunkData::CreateSlur(direct, *source.grid.At(0, 0), 0x1FFF, *source.grid.At(0, 1), 0x2001),
              nullptr);
    source.grid.grid->GetStaff(0)->UpdateSpans();

    ASSERT_TRUE(CopyColumns(1, 2));
    const CSystemManager& copy = *clipboard.GetPart()->GetSystemManager();
    ASSERT_EQ(copy.GetSystemCount(), 2);
    for (int column = 0; column < 2; ++column)
        EXPECT_EQ(ClipboardEvents(*copy.GetSystem(column)->GetMeasure(0)), std::vector<int>{ 0x2000 });
    EXPECT_TRUE(copy.GetStaff(0)->GetSpanData().empty()) << "the slur went with its outside start";
    // The staff's span list and the markers in the measures are separate places, so both are
    // looked at: a marker left behind without its slur would not show in the list.
    for (int column = 0; column < 2; ++column) {
        for (const CScoreObject* chunk : copy.GetSystem(column)->GetMeasure(0)->GetChunks())
            EXPECT_FALSE(static_cast<const CChunk*>(chunk)->IsSpanMarker());
    }

    // The first copied chord stands at 0x2000 and goes to 0x2000, so the shift is zero and both
    // chords keep their positions, now in the target's columns 0 and 1.
    clipboard.PasteAtPosition(*target.grid.At(0, 0), 0x2000, Recorder(), 0);
    EXPECT_TRUE(target.grid.grid->GetStaff(0)->GetSpanData().empty());
    EXPECT_EQ(ClipboardEvents(*target.grid.At(0, 0)), std::vector<int>{ 0x2000 });
    EXPECT_EQ(ClipboardEvents(*target.grid.At(0, 1)), std::vector<int>{ 0x2000 });
}

TEST_F(ScoreClipboardTest, EmptyColumnsGoAtTheEndsOnlyAndPassTheirClefOn)
{
    struct Case {
        const char* what;
        std::vector<int> withNotes; // columns holding a note
        bool bassInFirst; // the first copied column holds a bass clef
        int first;
        int last;
        int columns; // columns copied
    };
    // With columns 1 to 3 copied: notes in 2 and 3 drop the leading column 1 and leave two; notes
    // in 1 and 3 keep the empty column 2 between them and leave three; a note in 2 alone drops
    // both sides and leaves one.
    const Case cases[] = {
        { "a clef-only first column", { 2, 3 }, true, 1, 3, 2 },
        { "an empty column between full ones", { 1, 3 }, false, 1, 3, 3 },
        { "empty columns on both sides", { 2 }, false, 1, 3, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The source is new for each case while the fixture's clipboard is shared, so each copy
        // also has to replace what the case before it left there.
        BeamScore from{ 1, 5 };
        ShowAll(from);
        for (int column : c.withNotes)
            from.AddStem(column, 0x2000, 4, { 0x8004 });
        if (c.bassInFirst) {
            COperationRecorder direct(&from.grid.document, nullptr, &from.grid.document.idCounter);
            CClefChunk* bass = CClefChunk::Insert(direct, *from.grid.At(0, c.first), 0, from.grid.NewId());
            ASSERT_NE(bass, nullptr);
            // The clef is inserted first and made a bass clef afterwards, so the staff's clefs are
            // linked again before the copy reads them.
            bass->SetKind(&direct, CClefChunk::kBass);
            from.grid.grid->GetStaff(0)->RelinkClefs();
        }
        SelectColumns(from, c.first, c.last);
        ASSERT_EQ(CScoreClipboard::CountMarkedParts(from.grid.score), 1);
        ASSERT_TRUE(clipboard.Copy(*from.grid.part, true, true));
        const CSystemManager& copy = *clipboard.GetPart()->GetSystemManager();
        ASSERT_EQ(copy.GetSystemCount(), c.columns);
        test::ExpectGridConsistent(copy, c.what);
        if (c.bassInFirst) {
            // The bass clef stood in column 1, which was dropped. It has to turn up at position 0
            // of the first column kept, or the notes there would be read in another clef.
            const CClefChunk* clef = copy.GetSystem(0)->GetMeasure(0)->GetStartClef();
            ASSERT_NE(clef, nullptr);
            EXPECT_EQ(clef->GetPosition(), 0);
            EXPECT_EQ(clef->GetClefKind(), CClefChunk::kBass);
            EXPECT_EQ(ClipboardEvents(*copy.GetSystem(0)->GetMeasure(0)), std::vector<int>{ 0x2000 });
        }
    }
}

TEST_F(ScoreClipboardTest, StavesWithoutContentAreNotCopied)
{
    BeamScore from{ 3, 2 };
    ShowAll(from);
    // The last argument is the row: the chord is on the middle one of three staves, in the first
    // of two columns. The copy shrinks to that one staff and that one column.
    from.AddStem(0, 0x2000, 4, { 0x8004 }, CStemChunk::kDefaultLength, 0, 1);
    SelectColumns(from, 0, 1);
    ASSERT_EQ(CScoreClipboard::CountMarkedParts(from.grid.score), 1);
    ASSERT_TRUE(clipboard.Copy(*from.grid.part, true, true));
    const CSystemManager& copy = *clipboard.GetPart()->GetSystemManager();
    ASSERT_EQ(copy.GetStaffCount(), 1);
    ASSERT_EQ(copy.GetSystemCount(), 1);
    EXPECT_EQ(ClipboardEvents(*copy.GetSystem(0)->GetMeasure(0)), std::vector<int>{ 0x2000 });

    CScoreClipboard staffCopy;
    // Copying a staff does not trim as the copy above does: both columns stay, although the second
    // holds no note on any staff.
    ASSERT_TRUE(staffCopy.CopyStaff(*from.grid.part, false, 2));
    EXPECT_EQ(staffCopy.GetPart()->GetSystemManager()->GetStaffCount(), 1);
    EXPECT_EQ(staffCopy.GetPart()->GetSystemManager()->GetSystemCount(), 2);
}

TEST_F(ScoreClipboardTest, ACopyOfNothingClearsTheClipboard)
{
    source.AddStem(0, 0x2000, 4, { 0x8004 });
    ASSERT_TRUE(CopyColumns(0, 0));
    // Without this the note in column 0 would still be selected and the second copy would find it.
    source.grid.part->DeselectAll();
    SelectColumns(source, 2, 3);
    // A selection of empty measures still marks the part, so it is Copy itself that has to find
    // out that there is nothing to take. It then drops the earlier content as well, and the score
    // is gone.
    ASSERT_EQ(CScoreClipboard::CountMarkedParts(source.grid.score), 1);
    EXPECT_FALSE(clipboard.Copy(*source.grid.part, true, true));
    EXPECT_TRUE(clipboard.IsEmpty());
    EXPECT_EQ(clipboard.GetScore(), nullptr);
}

TEST_F(ScoreClipboardTest, ThePastedMusicStartsAtThePositionAndRunsOnIntoTheNextMeasures)
{
    struct Case {
        int position;
        std::vector<int> first; // events of the target's first measure
        std::vector<int> second;
    };
    // The first note goes to the given position and the rest shift with it, across measures of
    // 0x8000 units. To 0x1000 the shift is -0x1000: 0x2000, 0x6000 and the next measure's 0x1800
    // become 0x1000, 0x5000 and 0x0800. To 0x5000 it is +0x3000: 0x6000 becomes 0x9000, which is
    // 0x1000 in the next measure, and 0x1800 becomes 0x4800.
    const Case cases[] = {
        { 0x1000, { 0x1000, 0x5000 }, { 0x0800 } },
        { 0x5000, { 0x5000 }, { 0x1000, 0x4800 } },
    };
    source.AddStem(0, 0x2000, 4, { 0x8004 });
    source.AddStem(0, 0x6000, 4, { 0x8004 });
    source.AddStem(1, 0x1800, 4, { 0x8004 });
    ASSERT_TRUE(CopyColumns(0, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        BeamScore into{ 1, 3 };
        ShowAll(into);
        COperationRecorder recorded{ &into.grid.document, &into.history, &into.grid.document.idCounter };
        clipboard.PasteAtPosition(*into.grid.At(0, 0), c.position, recorded, 0);
        EXPECT_EQ(ClipboardEvents(*into.grid.At(0, 0)), c.first);
        EXPECT_EQ(ClipboardEvents(*into.grid.At(0, 1)), c.second);
        // The paste writes into two measures and still counts as a single undo step under the
        // paste's name.
        EXPECT_EQ(into.history.GetUndoCount(), 1);
        EXPECT_EQ(into.history.GetCurrent()->GetNameId(), CScoreClipboard::kPasteName);
    }
}

TEST_F(ScoreClipboardTest, ReplaceClearsOnlyTheRangeThePasteCovers)
{
    source.AddStem(0, 0x2000, 4, { 0x8004 });
    source.AddStem(0, 0x3000, 4, { 0x8004 });
    ASSERT_TRUE(CopyColumns(0, 0));
    for (int position : { 0x1000, 0x4000, 0x5000, 0x7000 })
        target.AddStem(0, position, 4, { 0x8002 });
    // The last argument 1 asks for replacing. The copied chords at 0x2000 and 0x3000 land on
    // 0x4000 and 0x5000, so the target's chords there go, while those at 0x1000 and 0x7000 lie
    // outside the range and stay.
    clipboard.PasteAtPosition(*target.grid.At(0, 0), 0x4000, Recorder(), 1);
    EXPECT_EQ(ClipboardEvents(*target.grid.At(0, 0)), (std::vector<int>{ 0x1000, 0x4000, 0x5000, 0x7000 }));
    // The positions are the same before and after, so they cannot show what was replaced; the
    // heads can. Pasted chords carry 0x8004, the target's own 0x8002. The cast relies on this
    // measure holding nothing but vertical events.
    for (const CScoreObject* object : target.grid.At(0, 0)->GetChunks()) {
        const auto* event = static_cast<const CVerticalEventChunk*>(object);
        const bool pasted = event->GetPosition() == 0x4000 || event->GetPosition() == 0x5000;
        const auto* stem = dynamic_cast<const CStemChunk*>(event->GetVoiceChunk(0));
        ASSERT_NE(stem, nullptr);
        // Just the low 16 bits of the head's position are compared; the upper ones play no part in
        // telling the two chords apart.
        EXPECT_EQ(stem->GetNoteHead(0)->GetPosition() & 0xFFFF, pasted ? 0x8004 : 0x8002) << event->GetPosition();
    }
}

TEST_F(ScoreClipboardTest, ThreeStavesPastedOnTheSecondToLastStaffPasteTwo)
{
    BeamScore from{ 3, 1 };
    ShowAll(from);
    for (int row = 0; row < 3; ++row)
        from.AddStem(0, 0x1000 * (row + 1), 4, { 0x8004 }, CStemChunk::kDefaultLength, 0, row);
    SelectColumns(from, 0, 0);
    ASSERT_EQ(CScoreClipboard::CountMarkedParts(from.grid.score), 1);
    ASSERT_TRUE(clipboard.Copy(*from.grid.part, true, true));
    BeamScore into{ 4, 2 };
    ShowAll(into);
    COperationRecorder recorded{ &into.grid.document, &into.history, &into.grid.document.idCounter };
    // Row 2 of four takes the first copied staff and row 3 the second; the third finds no staff
    // and is left out. The distance between staves is kept, so the second chord stays 0x1000 after
    // the first.
    clipboard.PasteAtPosition(*into.grid.At(2, 0), 0x1000, recorded, 0);
    EXPECT_TRUE(ClipboardEvents(*into.grid.At(0, 0)).empty());
    EXPECT_TRUE(ClipboardEvents(*into.grid.At(1, 0)).empty());
    EXPECT_EQ(ClipboardEvents(*into.grid.At(2, 0)), std::vector<int>{ 0x1000 });
    EXPECT_EQ(ClipboardEvents(*into.grid.At(3, 0)), std::vector<int>{ 0x2000 });
}

TEST_F(ScoreClipboardTest, TextStylesAreReusedAppendedOnceAndUnusedOnesLeave)
{
    source.grid.score.GetTextStyles().AddStyle(UserStyle("U6"));
    source.grid.score.GetTextStyles().AddStyle(UserStyle("Unused"));
    // The text uses "U6" at index 6; "Unused" at index 7 is used by nothing and must not reach a
    // target.
    Text(source, 0, 0x1000, 6);
    ASSERT_TRUE(CopyColumns(0, 0));

    struct Case {
        const char* what;
        std::vector<const char*> targetStyles;
        int expectedStyle;
        int expectedSize;
    };
    // Both cases end with "U6" at index 7 and eight styles, but in different ways: in the first
    // the target has it there already, in the second it has six styles and "Other", and the first
    // paste appends it. The second paste must find it and add nothing.
    const Case cases[] = {
        { "an equal style is reused", { "Other", "U6" }, 7, 8 },
        { "a new style is appended once", { "Other" }, 7, 8 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BeamScore into{ 1, 2 };
        ShowAll(into);
        COperationRecorder recorded{ &into.grid.document, &into.history, &into.grid.document.idCounter };
        for (const char* name : c.targetStyles)
            into.grid.score.GetTextStyles().AddStyle(UserStyle(name));
        for (int paste = 0; paste < 2; ++paste) {
            // Each paste goes into a column of its own, so that the first chunk of that measure is
            // the text this paste has made.
            clipboard.PasteAtPosition(*into.grid.At(0, paste), 0x1000, recorded, 0);
            const auto* text = dynamic_cast<const CTextChunk*>(into.grid.At(0, paste)->GetChunks().front());
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->GetStyle(), c.expectedStyle);
            EXPECT_EQ(into.grid.score.GetTextStyles().GetSize(), c.expectedSize);
        }
        EXPECT_STREQ(into.grid.score.GetTextStyles()[7].name, "U6");
        ASSERT_EQ(into.history.Undo(), COperationHistory::EStepResult::Done);
        ASSERT_EQ(into.history.Undo(), COperationHistory::EStepResult::Done);
        // Two pastes take two undos. What the paste appended goes and what the target had stays: 6
        // + 2 = 8 in the first case, 6 + 1 = 7 in the second.
        EXPECT_EQ(into.grid.score.GetTextStyles().GetSize(), 6 + static_cast<int>(c.targetStyles.size()));
    }
}

TEST_F(ScoreClipboardTest, UndoingABarlinePasteTakesContentStylesTemplatesAndColumnsBack)
{
    CInstrumentTemplateList sourceTemplates;
    sourceTemplates.AppendTemplate(ClipboardTemplate("Piano", 0));
    sourceTemplates.AppendTemplate(ClipboardTemplate("Flute", 73));
    source.grid.score.SetInstrumentTemplates(sourceTemplates);
    COperationRecorder direct(&source.grid.document, nullptr, &source.grid.document.idCounter);
    // The source staff uses row 1, the flute. The target will know just the piano at row 0, so the
    // paste has to bring in both the template and a staff for it.
    source.grid.grid->GetStaff(0)->SetTemplate(direct, 1);
    source.grid.score.GetTextStyles().AddStyle(UserStyle("U6"));
    source.AddStem(0, 0x2000, 4, { 0x8004 });
    Text(source, 0, 0x1000, 6);
    ASSERT_TRUE(CopyColumns(0, 0));

    CInstrumentTemplateList targetTemplates;
    targetTemplates.AppendTemplate(ClipboardTemplate("Piano", 0));
    target.grid.score.SetInstrumentTemplates(targetTemplates);
    // The layout is brought up to date before the bytes are taken, as it is again after the undo;
    // otherwise the two could differ by layout alone.
    target.grid.part->Relayout();
    const std::vector<BYTE> before = test::SavedScoreBytes(target.grid.score);

    // Inserting puts a new column at barline 1 in place of writing into the column there, so four
    // columns become five.
    clipboard.GetOptions().insert = 1;
    ASSERT_TRUE(clipboard.PasteAtBarline(*target.grid.grid, 1, Recorder(), 0));
    const CSystemManager& grid = *target.grid.grid;
    ASSERT_EQ(grid.GetSystemCount(), 5);
    ASSERT_EQ(grid.GetStaffCount(), 2) << "a staff of the flute template was added";
    EXPECT_EQ(grid.GetStaff(1)->GetTemplateRow(), 1);
    EXPECT_EQ(target.grid.score.GetInstrumentTemplates().GetCount(), 2);
    EXPECT_EQ(target.grid.score.GetTextStyles().GetSize(), 7);
    // The note is in the new column 1 on row 1, the staff added for the flute, and not on the
    // piano staff above it.
    EXPECT_EQ(ClipboardEvents(*grid.GetSystem(1)->GetMeasure(1)), std::vector<int>{ 0x2000 });
    test::ExpectGridConsistent(grid, "pasted");
    target.grid.part->Relayout();
    test::ExpectScoreReloads(target.grid.score, "pasted");

    // Style, template, staff, column and music were all recorded as one step, so one undo has to
    // take every one of them back.
    ASSERT_EQ(target.history.GetUndoCount(), 1);
    ASSERT_EQ(target.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(grid.GetSystemCount(), 4);
    EXPECT_EQ(grid.GetStaffCount(), 1);
    EXPECT_EQ(target.grid.score.GetInstrumentTemplates().GetCount(), 1);
    EXPECT_EQ(target.grid.score.GetTextStyles().GetSize(), 6);
    target.grid.part->Relayout();
    EXPECT_EQ(test::SavedScoreBytes(target.grid.score), before);
}

TEST_F(ScoreClipboardTest, AFullTemplateTableMapsToNoTemplateWithoutHarm)
{
    CInstrumentTemplateList sourceTemplates;
    sourceTemplates.AppendTemplate(ClipboardTemplate("Flute", 73));
    source.grid.score.SetInstrumentTemplates(sourceTemplates);
    source.AddStem(0, 0x2000, 4, { 0x8004 });
    ASSERT_TRUE(CopyColumns(0, 0));

    CInstrumentTemplateList full;
    // Fills the table to its limit with names that do not match "Flute". The remainder keeps the
    // programs within 0 to 127.
    for (int row = 0; row < CInstrumentTemplateList::kMaxTemplates; ++row)
        full.AppendTemplate(ClipboardTemplate(("T" + std::to_string(row)).c_str(), row % 128));
    target.grid.score.SetInstrumentTemplates(full);
    // The paste still reports success although its only template found no place. The map then
    // holds -1 for it, the table is untouched, and the music is dropped rather than put on a staff
    // of another instrument.
    ASSERT_TRUE(clipboard.PasteAtBarline(*target.grid.grid, 0, Recorder(), 0));
    EXPECT_EQ(clipboard.GetOptions().instrumentMap[0], -1);
    EXPECT_TRUE(target.grid.score.GetInstrumentTemplates().IsSameAs(full));
    EXPECT_EQ(target.grid.grid->GetStaffCount(), 1);
    EXPECT_TRUE(ClipboardEvents(*target.grid.At(0, 0)).empty()) << "no staff of another template took the measure";
}

TEST_F(ScoreClipboardTest, AnEmptyClipboardPastesNothingAndRecordsNothing)
{
    const std::vector<BYTE> before = test::SavedScoreBytes(target.grid.score);
    // Replacing is asked for on purpose: with an empty clipboard it must not clear anything
    // either, which the equal bytes show.
    clipboard.PasteAtPosition(*target.grid.At(0, 0), 0x1000, Recorder(), 1);
    EXPECT_FALSE(clipboard.PasteAtBarline(*target.grid.grid, 1, Recorder(), 1));
    EXPECT_EQ(target.history.GetUndoCount(), 0);
    EXPECT_EQ(test::SavedScoreBytes(target.grid.score), before);
}

// Kept empty columns before the music: the target measure moves back by
// them, and without measures to move back to nothing but the styles' merge
// is recorded.
TEST_F(ScoreClipboardTest, TheTargetMovesBackByTheColumnsBeforeTheMusic)
{
    COperationRecorder direct(&source.grid.document, nullptr, &source.grid.document.idCounter);
    CClefChunk* bass = CClefChunk::Insert(direct, *source.grid.At(0, 0), 0, source.grid.NewId());
    ASSERT_NE(bass, nullptr);
    bass->SetKind(&direct, CClefChunk::kBass);
    source.grid.grid->GetStaff(0)->RelinkClefs();
    source.AddStem(1, 0x2000, 4, { 0x8004 });
    SelectColumns(source, 0, 1);
    ASSERT_EQ(CScoreClipboard::CountMarkedParts(source.grid.score), 1);
    // The first flag is false here, so empty columns are kept: the copy has four columns though
    // just two were selected. Column 0 holds a clef and no note, and the music starts in column 1.
    ASSERT_TRUE(clipboard.Copy(*source.grid.part, false, true));
    ASSERT_EQ(clipboard.GetPart()->GetSystemManager()->GetSystemCount(), 4);

    // One column comes before the music, so target column 0 would have to move back to column -1,
    // which does not exist. No note is pasted, yet one undo step is counted.
    clipboard.PasteAtPosition(*target.grid.At(0, 0), 0x1000, Recorder(), 0);
    for (int column = 0; column < 4; ++column)
        EXPECT_TRUE(ClipboardEvents(*target.grid.At(0, column)).empty());
    EXPECT_EQ(target.history.GetUndoCount(), 1);

    // From column 1 the target moves back to column 0. The copy's empty first column falls there
    // and the chord on column 1, at the position asked for.
    clipboard.PasteAtPosition(*target.grid.At(0, 1), 0x1000, Recorder(), 0);
    EXPECT_TRUE(ClipboardEvents(*target.grid.At(0, 0)).empty());
    EXPECT_EQ(ClipboardEvents(*target.grid.At(0, 1)), std::vector<int>{ 0x1000 });
}

} // namespace
} // namespace ov
