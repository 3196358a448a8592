// Pasting the clipboard's grid into a part brings the spans of its staves
// along: they land on the pasted measures, the paste is one undo step, and
// the result saves and reloads.

#include "Score/Systems/SystemManager.h"

#include "MIDI/MidiInstrument.h"
#include "Score/GridTestSupport.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/PasteAssociationsMap.h"
#include "Score/Operations/PasteOptions.h"
#include "Score/Spans/BeamTestSupport.h"
#include "Score/Spans/SlurChunkData.h"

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
    void SetUp() override
    {
        COperationRecorder direct(&clipboard.grid.document, nullptr, &clipboard.grid.document.idCounter);
        clipboard.Beam({ clipboard.AddStem(0, 0x2000, 5, { 0x8004 }), clipboard.AddStem(0, 0x4000, 5, { 0x8006 }) });
        clipboard.AddStem(1, 0x2000, 4, { 0x8002 });
        ASSERT_NE(CSlurChunkData::CreateSlur(direct, *clipboard.grid.At(0, 0), 0x1FFF, *clipboard.grid.At(0, 1), 0x2001),
                  nullptr);
        for (int column = 0; column < 2; ++column)
            clipboard.grid.At(0, column)->SetVisible(true);
        clipboard.grid.grid->GetStaff(0)->UpdateSpans();
        target.document.score = &target.score;
        history.SetDocument(&target.document);
        options.insert = 1;
    }

    CSystemManager& Grid() const { return *target.grid; }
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
    COperationRecorder recorded{ &target.document, &history, &target.document.idCounter };
    SPasteOptions options;
};

TEST_F(SystemManagerPasteTest, TheSpansOfTheClipboardLandOnThePastedMeasures)
{
    target.part->Relayout();
    const std::vector<BYTE> before = test::SavedScoreBytes(target.score);
    CPasteAssociationsMap map;
    int index = 1;
    recorded.Begin(0);
    clipboard.grid.grid->Paste(Grid(), index, recorded, map, &options);
    recorded.End();

    ASSERT_EQ(Grid().GetSystemCount(), 4);
    EXPECT_EQ(index, 3);
    test::ExpectGridConsistent(Grid(), "pasted");
    const std::vector<CBeamChunkData*> beams = SpansOf<CBeamChunkData>(0);
    ASSERT_EQ(beams.size(), 1u);
    ASSERT_EQ(beams[0]->GetStems().size(), 2u);
    EXPECT_EQ(beams[0]->GetFirstStem()->GetMeasure(), target.At(0, 1));
    const std::vector<CSlurChunkData*> slurs = SpansOf<CSlurChunkData>(0);
    ASSERT_EQ(slurs.size(), 1u);
    EXPECT_EQ(slurs[0]->GetStartMarker()->GetMeasure(), target.At(0, 1));
    EXPECT_EQ(slurs[0]->GetEndMarker()->GetMeasure(), target.At(0, 2));
    EXPECT_EQ(slurs[0]->GetStems().size(), 3u) << "both eighths and the quarter";
    target.part->Relayout();
    const std::vector<BYTE> after = test::SavedScoreBytes(target.score);
    test::ExpectScoreReloads(target.score, "pasted");

    ASSERT_EQ(history.GetUndoCount(), 1);
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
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
    clipboard.grid.grid->GetStaff(0)->GetVoiceInstrument(1)->SetChannel(5);
    COperationRecorder direct(&target.document, nullptr, &target.document.idCounter);
    CPasteAssociationsMap map;
    int index = 0;
    clipboard.grid.grid->Paste(Grid(), index, direct, map, &options);
    CStaff* into = Grid().GetStaff(0);
    EXPECT_EQ(into->GetVoiceInstrument(1)->GetChannel(), 5);
    EXPECT_EQ(into->GetVoiceInstrument(0)->GetChannel(), clipboard.grid.grid->GetStaff(0)->GetVoiceInstrument(0)->GetChannel());
    EXPECT_EQ(SpansOf<CSlurChunkData>(0).size(), 1u);
}

} // namespace
} // namespace ov
