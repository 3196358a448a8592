// Pasting the clipboard's grid into a part brings the spans of its staves
// along: they land on the pasted measures, the paste is one undo step, and
// the result saves and reloads.

#include "Score/Systems/SystemManager.h"

#include "MIDI/Instruments/MidiInstrument.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/GridTestSupport.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/Clipboard/PasteOptions.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Spans/Arcs/SlurChunkData.h"
#include "Score/Spans/BeamTestSupport.h"
#include "Score/Spans/LongChunkEnd.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using test::BeamScore;

// The clipboard: one staff of two columns holding two beamed eighths in
// its first measure and a quarter in its second, with a slur from the first
// eighth to the quarter. The target: one staff of two columns.
class SystemManagerPasteTest : public testing::Test {
protected:
    // The clipboard is built bottom up: stems, the beam over two of them, the slur across the
    // columns, then visibility and the span update. The target stays empty, so any span found in
    // it later came from the paste.
    void SetUp() override
    {
        // With a null history these edits are made at once and leave nothing to undo. New ids come
        // from the clipboard document's counter, not the target's.
        COperationRecorder direct(&clipboard.grid.document, nullptr, &clipboard.grid.document.idCounter);
        clipboard.Beam({ clipboard.AddStem(0, 0x2000, 5, { 0x8004 }), clipboard.AddStem(0, 0x4000, 5, { 0x8006 }) });
        clipboard.AddStem(1, 0x2000, 4, { 0x8002 });
        // The slur's ends sit one unit outside the outer stems: 0x1FFF is just before the eighth
        // at 0x2000, and 0x2001 just after the quarter at 0x2000 in the next column. Its range
        // therefore takes in all three stems, which the first test counts.
        ASSERT_NE(CSlurChunkData::CreateSlur(direct, *clipboard.grid.At(0, 0), 0x1FFF, *clipboard.grid.At(0, 1), 0x2001),
                  nullptr);
        for (int column = 0; column < 2; ++column)
            clipboard.grid.At(0, column)->SetVisible(true);
        // The update comes last because it has to see the finished beam, slur and visibility of
        // both measures.
        clipboard.grid.grid->GetStaff(0)->UpdateSpans();
        target.document.score = &target.score;
        history.SetDocument(&target.document);
        // With insert set, the paste adds columns in front of the given index and leaves the
        // existing ones in place, so two columns pasted into two make four.
        options.insert = 1;
    }

    CSystemManager& Grid() const { return *target.grid; }
    // Spans come back in the staff's own order and without removing duplicates. A span listed
    // twice would give a size of 2, so the size checks also catch double registration.
    template <typename Span>
    std::vector<Span*> SpansOf(int row) const
    {
        std::vector<Span*> spans;
        for (CScoreObject* object : Grid().GetStaff(row)->GetSpanData())
            if (auto* span = dynamic_cast<Span*>(object))
                spans.push_back(span);
        return spans;
    }

    BeamScore clipboard{ 1, 2 };
    test::MeasureGrid target{ 1, 2 };
    COperationHistory history;
    // The recorder takes the addresses of the target's document and of the history. Members are
    // built in declaration order, so both must stay declared above it.
    COperationRecorder recorded{ &target.document, &history, &target.document.idCounter };
    SPasteOptions options;
};

TEST_F(SystemManagerPasteTest, TheSpansOfTheClipboardLandOnThePastedMeasures)
{
    // Every saved snapshot in this test follows a relayout. That way the byte comparisons set one
    // laid-out state against another, and a difference cannot come from a layout that was merely
    // out of date.
    target.part->Relayout();
    const std::vector<BYTE> before = test::SavedScoreBytes(target.score);
    CPasteAssociationsMap map;
    // The paste takes the index by reference and moves it past what it inserted: starting at 1 and
    // adding two columns leaves 3.
    int index = 1;
    // Whatever the paste performs between Begin and End is gathered into one undo step. The undo
    // count of 1 further down depends on this bracket.
    recorded.Begin(0);
    clipboard.grid.grid->Paste(Grid(), index, recorded, map, &options);
    recorded.End();

    // This has to stop the test on failure, since the checks below reach into column 2, which must
    // have been pasted.
    ASSERT_EQ(Grid().GetSystemCount(), 4);
    EXPECT_EQ(index, 3);
    test::ExpectGridConsistent(Grid(), "pasted");
    const std::vector<CBeamChunkData*> beams = SpansOf<CBeamChunkData>(0);
    ASSERT_EQ(beams.size(), 1u);
    ASSERT_EQ(beams[0]->GetStems().size(), 2u);
    // Clipboard column 0 lands at index 1, so the first beamed stem must belong to that measure of
    // the target and no longer to the clipboard's.
    EXPECT_EQ(beams[0]->GetFirstStem()->GetMeasure(), target.At(0, 1));
    const std::vector<CSlurChunkData*> slurs = SpansOf<CSlurChunkData>(0);
    ASSERT_EQ(slurs.size(), 1u);
    EXPECT_EQ(slurs[0]->GetStartMarker()->GetMeasure(), target.At(0, 1));
    // The slur keeps its reach of one column: from clipboard columns 0 and 1 to target columns 1
    // and 2.
    EXPECT_EQ(slurs[0]->GetEndMarker()->GetMeasure(), target.At(0, 2));
    EXPECT_EQ(slurs[0]->GetStems().size(), 3u) << "both eighths and the quarter";
    target.part->Relayout();
    // These bytes are the reference for the redo, so they are taken before anything is undone.
    const std::vector<BYTE> after = test::SavedScoreBytes(target.score);
    test::ExpectScoreReloads(target.score, "pasted");

    ASSERT_EQ(history.GetUndoCount(), 1);
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    // The target had no spans before the paste, so an empty list means that undo took out both the
    // beam and the slur.
    EXPECT_TRUE(Grid().GetStaff(0)->GetSpanData().empty());
    target.part->Relayout();
    EXPECT_EQ(test::SavedScoreBytes(target.score), before);
    ASSERT_EQ(history.Redo(), COperationHistory::EStepResult::Done);
    target.part->Relayout();
    EXPECT_EQ(test::SavedScoreBytes(target.score), after);
    test::ExpectGridConsistent(Grid(), "redone");
}

TEST_F(SystemManagerPasteTest, TheVoicesTakeTheClipboardStaffsMidiSettings)
{
    // The channel is changed on the clipboard after SetUp and before the paste, so the target can
    // only get a 5 by taking it from there.
    clipboard.grid.grid->GetStaff(0)->GetVoiceInstrument(1)->SetChannel(5);
    COperationRecorder direct(&target.document, nullptr, &target.document.idCounter);
    CPasteAssociationsMap map;
    int index = 0;
    clipboard.grid.grid->Paste(Grid(), index, direct, map, &options);
    CStaff* into = Grid().GetStaff(0);
    EXPECT_EQ(into->GetVoiceInstrument(1)->GetChannel(), 5);
    // Voice 0 was not touched by the test. It is compared with the clipboard's own value, which
    // shows that unchanged settings come along too.
    EXPECT_EQ(into->GetVoiceInstrument(0)->GetChannel(), clipboard.grid.grid->GetStaff(0)->GetVoiceInstrument(0)->GetChannel());
    // The spans must arrive through a recorder without a history as well, not just through a
    // recorded paste.
    EXPECT_EQ(SpansOf<CSlurChunkData>(0).size(), 1u);
}

// The same paste recorded: undo gives the voices their own settings back.
TEST_F(SystemManagerPasteTest, UndoGivesTheVoicesTheirSettingsBack)
{
    CStaff* from = clipboard.grid.grid->GetStaff(0);
    from->GetVoiceInstrument(1)->SetChannel(5);
    from->GetVoiceInstrument(2)->SetProgram(40);
    // This pointer is read after the paste, the undo and the redo, so all three must work on this
    // staff object and not put another in its place.
    CStaff* into = Grid().GetStaff(0);
    const BYTE channel = into->GetVoiceInstrument(1)->GetChannel();
    const BYTE program = into->GetVoiceInstrument(2)->GetOwnProgram();
    // If the target already had channel 5 or program 40, the checks after the undo would pass even
    // when nothing was given back. The test stops here in that case.
    ASSERT_NE(channel, 5);
    ASSERT_NE(program, 40);
    CPasteAssociationsMap map;
    int index = 0;
    recorded.Begin(0);
    clipboard.grid.grid->Paste(Grid(), index, recorded, map, &options);
    recorded.End();
    EXPECT_EQ(into->GetVoiceInstrument(1)->GetChannel(), 5);
    EXPECT_EQ(into->GetVoiceInstrument(2)->GetOwnProgram(), 40);

    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(into->GetVoiceInstrument(1)->GetChannel(), channel);
    EXPECT_EQ(into->GetVoiceInstrument(2)->GetOwnProgram(), program);
    ASSERT_EQ(history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(into->GetVoiceInstrument(1)->GetChannel(), 5);
    EXPECT_EQ(into->GetVoiceInstrument(2)->GetOwnProgram(), 40);
}

// A replacing paste over a measure that holds beamed notes and a slur from
// one of them into the next measure: the replaced measure's chunks, and the
// spans they carry, go first, each once; undo gives the part back.
TEST_F(SystemManagerPasteTest, AReplacingPasteEmptiesTheTargetMeasureFirst)
{
    // The target is a BeamScore this time because it needs stems and a beam of its own. It brings
    // its own document and history, so the fixture's target and history take no part in this test.
    BeamScore replaced{ 1, 2 };
    COperationRecorder direct(&replaced.grid.document, nullptr, &replaced.grid.document.idCounter);
    // Three beamed stems stand against the clipboard's two, and none shares a position with them.
    // A beam of two stems found afterwards must therefore be the pasted one.
    replaced.Beam({ replaced.AddStem(0, 0x1000, 5, { 0x8002 }), replaced.AddStem(0, 0x3000, 5, { 0x8003 }),
                    replaced.AddStem(0, 0x5000, 5, { 0x8004 }) });
    replaced.AddStem(1, 0x2000, 4, { 0x8001 });
    ASSERT_NE(CSlurChunkData::CreateSlur(direct, *replaced.grid.At(0, 0), 0x0FFF, *replaced.grid.At(0, 1), 0x2001),
              nullptr);
    for (int column = 0; column < 2; ++column)
        replaced.grid.At(0, column)->SetVisible(true);
    CStaff* staff = replaced.grid.grid->GetStaff(0);
    staff->UpdateSpans();
    replaced.grid.part->Relayout();
    const std::vector<BYTE> before = replaced.Save();

    // Fresh options are used because the fixture's have insert set. Here the columns must be
    // overwritten, not pushed to the right.
    SPasteOptions replacing;
    replacing.replace = 1;
    CPasteAssociationsMap map;
    int index = 0;
    // The recorder writes to the history inside this score, and that is the history the undo below
    // runs on.
    COperationRecorder recording(&replaced.grid.document, &replaced.history, &replaced.grid.document.idCounter);
    recording.Begin(0);
    clipboard.grid.grid->Paste(*replaced.grid.grid, index, recording, map, &replacing);
    recording.End();

    // Two pasted columns take the place of two existing ones, so the count stays at 2 where an
    // insert would give 4.
    ASSERT_EQ(replaced.grid.grid->GetSystemCount(), 2);
    // If the old notes had stayed, this measure would hold 3 + 2 = 5 stems.
    EXPECT_EQ(replaced.grid.At(0, 0)->CountVerticalEvents(), 2) << "the clipboard's two eighths only";
    EXPECT_EQ(replaced.grid.At(0, 1)->CountVerticalEvents(), 1) << "the clipboard's quarter only";
    int beams = 0;
    int slurs = 0;
    // The spans are counted by hand here, since SpansOf reads the fixture's target and not this
    // grid.
    for (CScoreObject* object : staff->GetSpanData()) {
        if (auto* beam = dynamic_cast<CBeamChunkData*>(object)) {
            ++beams;
            EXPECT_EQ(beam->GetStems().size(), 2u);
        }
        slurs += dynamic_cast<CSlurChunkData*>(object) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(beams, 1) << "the replaced beam went with its notes";
    EXPECT_EQ(slurs, 1) << "the pasted slur only";
    test::ExpectGridConsistent(*replaced.grid.grid, "replaced");
    replaced.grid.part->Relayout();
    test::ExpectScoreReloads(replaced.grid.score, "replaced");

    ASSERT_EQ(replaced.history.Undo(), COperationHistory::EStepResult::Done);
    replaced.grid.part->Relayout();
    EXPECT_EQ(replaced.Save(), before);
}

// A one-column clipboard and a one-staff target of the given columns, every
// measure visible, with the target's history and a recorder for each way.
struct SPasteWorld {
    explicit SPasteWorld(int columns)
        : target{ 1, columns }
    {
        target.document.score = &target.score;
        history.SetDocument(&target.document);
        clipboard.At(0, 0)->SetVisible(true);
        for (int column = 0; column < columns; ++column)
            target.At(0, column)->SetVisible(true);
    }

    // The tests unpack this struct with structured bindings, which go by declaration order.
    // Adding, removing or moving a member changes what the six names mean there. The recorders
    // also need the documents and the history declared above them.
    test::MeasureGrid clipboard{ 1, 1 };
    test::MeasureGrid target;
    COperationHistory history;
    COperationRecorder recorded{ &target.document, &history, &target.document.idCounter };
    COperationRecorder direct{ &target.document, nullptr, &target.document.idCounter };
    COperationRecorder clipboardDirect{ &clipboard.document, nullptr, &clipboard.document.idCounter };
};

// An inserting paste whose column opens with the clef already in force
// before it: the pasted copy of that clef goes again.
TEST(SystemManagerClefPasteTest, AnOpeningClefLikeTheOneInForceGoes)
{
    // Dropping the clef must work with and without a history. The direct round ends after the clef
    // checks, as it has nothing to undo.
    for (const bool withHistory : { true, false }) {
        SCOPED_TRACE(withHistory ? "recorded" : "direct");
        SPasteWorld world(2);
        auto& [clipboard, target, history, recorded, direct, clipboardDirect] = world;
        // Grid and recorder are paired so that each edit is made through the recorder of the
        // document that owns the grid. Both staves then open with a bass clef of their own.
        for (auto [grid, recorder] : { std::make_pair(&target, &direct), std::make_pair(&clipboard, &clipboardDirect) }) {
            CClefChunk* bass = CClefChunk::Insert(*recorder, *grid->At(0, 0), 0, grid->NewId());
            ASSERT_NE(bass, nullptr);
            bass->SetKind(recorder, CClefChunk::kBass);
            // The relink follows the change of kind, so that the measures after column 0 take the
            // bass clef as the one in force.
            grid->grid->GetStaff(0)->RelinkClefs();
        }
        target.part->Relayout();
        const std::vector<BYTE> before = test::SavedScoreBytes(target.score);

        SPasteOptions options;
        options.insert = 1;
        options.timeSignatures = 1;
        CPasteAssociationsMap map;
        int index = 1;
        COperationRecorder& recorder = withHistory ? recorded : direct;
        recorder.Begin(0);
        clipboard.grid->Paste(*target.grid, index, recorder, map, &options);
        recorder.End();

        ASSERT_EQ(target.grid->GetSystemCount(), 3);
        // The two lookups differ: this one asks for a clef chunk standing in the measure itself,
        // while GetStartClef also gives a clef inherited from further left. Null here and bass
        // below together mean that the copy is gone but its effect is not.
        EXPECT_EQ(target.At(0, 1)->FindStartClefChunk(), nullptr) << "the bass clef is in force already";
        ASSERT_NE(target.At(0, 1)->GetStartClef(), nullptr);
        EXPECT_EQ(target.At(0, 1)->GetStartClef()->GetClefKind(), CClefChunk::kBass);
        if (!withHistory)
            continue;
        ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
        target.part->Relayout();
        EXPECT_EQ(test::SavedScoreBytes(target.score), before);
    }
}

// An inserting paste of one clipboard column at column 1 of a three-column
// staff, recorded: the time signature that starts further right moves to the
// pasted column, and the clef in force before the paste comes back after it.
TEST(SystemManagerRecordedPasteTest, UndoingAnInsertingPasteRestoresTheSavedBytes)
{
    // Each flag sets up one repair the paste has to make. The last case sets both, to show that
    // they also undo together in one step.
    struct Case {
        const char* what;
        bool signatureOnTheRight; // 3/4 from column 2 of the target
        bool clefs; // bass from column 0 of the target, treble in the clipboard
    };
    const Case cases[] = {
        { "a time signature from the right", true, false },
        { "the clef in force returns after the pasted range", false, true },
        { "both", true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SPasteWorld world(3);
        auto& [clipboard, target, history, recorded, direct, clipboardDirect] = world;
        if (c.signatureOnTheRight) {
            CTimeSignatureChunk* time = CTimeSignatureChunk::Insert(direct, *target.grid->GetSystem(2), target.NewId());
            ASSERT_NE(time, nullptr);
            // The signature changes at column 2. One column pasted at index 1 pushes that column
            // to index 3, where the checks below look for it.
            CTimeSignatureChunk::Change(*time, direct, 3, 4, true);
        }
        if (c.clefs) {
            CClefChunk* bass = CClefChunk::Insert(direct, *target.At(0, 0), 0, target.NewId());
            ASSERT_NE(bass, nullptr);
            bass->SetKind(&direct, CClefChunk::kBass);
            target.grid->GetStaff(0)->RelinkClefs();
            // This clef gets no SetKind and so keeps the kind it was created with. It must differ
            // from the bass in the target, or nothing would need restoring after the pasted
            // column.
            ASSERT_NE(CClefChunk::Insert(clipboardDirect, *clipboard.At(0, 0), 0, clipboard.NewId()), nullptr);
            clipboard.grid->GetStaff(0)->RelinkClefs();
        }
        target.part->Relayout();
        const std::vector<BYTE> before = test::SavedScoreBytes(target.score);

        SPasteOptions options;
        options.insert = 1;
        options.timeSignatures = 1;
        CPasteAssociationsMap map;
        int index = 1;
        recorded.Begin(0);
        clipboard.grid->Paste(*target.grid, index, recorded, map, &options);
        recorded.End();

        ASSERT_EQ(target.grid->GetSystemCount(), 4);
        if (c.signatureOnTheRight) {
            const CSystem* pasted = target.grid->GetSystem(1);
            ASSERT_TRUE(pasted->StartsTimeSignature());
            // The chunk itself has moved and was not copied: column 3 must no longer start a
            // signature, yet refer to this very object as the one that governs it.
            const auto* time = dynamic_cast<const CTimeSignatureChunk*>(pasted->GetTimeSignature());
            EXPECT_EQ(time->GetNumerator(), 3);
            EXPECT_EQ(time->GetDenominator(), 4);
            EXPECT_FALSE(target.grid->GetSystem(3)->StartsTimeSignature());
            EXPECT_EQ(target.grid->GetSystem(3)->GetTimeSignature(), time);
        }
        if (c.clefs) {
            // Column 2 was column 1 before the paste and had inherited the bass from column 0. The
            // pasted treble now stands in between, so a bass clef must be placed in this measure
            // itself, which the GetMeasure check proves.
            const CClefChunk* back = target.At(0, 2)->GetStartClef();
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->GetMeasure(), target.At(0, 2));
            EXPECT_EQ(back->GetClefKind(), CClefChunk::kBass);
        }
        target.part->Relayout();
        const std::vector<BYTE> after = test::SavedScoreBytes(target.score);
        test::ExpectScoreReloads(target.score, "pasted");

        ASSERT_EQ(history.GetUndoCount(), 1);
        ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
        target.part->Relayout();
        EXPECT_EQ(test::SavedScoreBytes(target.score), before);
        ASSERT_EQ(history.Redo(), COperationHistory::EStepResult::Done);
        target.part->Relayout();
        EXPECT_EQ(test::SavedScoreBytes(target.score), after);
    }
}

} // namespace
} // namespace ov
