// The automatic drum track: the sequence after inserts, swaps and silencing
// (patterns that have no file play as silence), the limits of the dialog's
// fields, the score file's block through the drum-track settings (an old
// file's single pattern included), and the model's drum track filled from
// built-in patterns, done and undone as the score's drum-track change.

#include "MIDI/Dialogs/AutoDrumTrack.h"

#include "Score/Parts/DrumData.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/ScoreMirror/MirroredScoreSupport.h"
#include "Score/DrumTrackSettings.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFTestSupport.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/ModelOperations/ScoreOperations.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::ByteBuilder;

// "first-last name" per item, "..." for the open end, "-" for silence.
std::string Items(const CAutoDrumTrack& track)
{
    std::string text;
    // The ranges are printed as stored, so a gap, an overlap or two neighbours that should have
    // been merged would show up in the compared text.
    for (const CDrumData& item : track.GetItems()) {
        if (!text.empty())
            text += ", ";
        text += std::to_string(item.GetFirstMeasure()) + "-";
        text += item.GetLastMeasure() == CDrumData::kOpenEnd ? std::string("...")
                                                              : std::to_string(item.GetLastMeasure());
        text += " ";
        text += item.IsSilent() ? "-" : static_cast<const char*>(item.GetName());
    }
    return text;
}

// Each edit must leave items that cover every measure from 0 to the open end without gaps, with
// equal neighbours joined into one.
TEST(AutoDrumTrackTest, EditsKeepTheSequenceWhole)
{
    struct Case {
        const char* what;
        std::function<void(CAutoDrumTrack&)> edit;
        const char* items;
    };
    const Case cases[] = {
        { "a new track", [](CAutoDrumTrack& t) { t.RemoveAll(); }, "0-... -" },
        { "A at 4", [](CAutoDrumTrack& t) { t.Insert("A", 4); }, "0-3 -, 4-... A" },
        { "A at 2, then A at 6 merges",
          [](CAutoDrumTrack& t) {
              t.Insert("A", 2);
              // Measure 6 already lies in A's open range, so inserting A there must not split it
              // into 2-5 and 6-....
              t.Insert("A", 6);
          },
          "0-1 -, 2-... A" },
        { "B at 6 after A at 2",
          [](CAutoDrumTrack& t) {
              t.Insert("A", 2);
              // Inserting B cuts A off at 5, one measure before B's start, and B takes over the
              // open end.
              t.Insert("B", 6);
          },
          "0-1 -, 2-5 A, 6-... B" },
        { "swapping A 2-5 with B 6-...",
          [](CAutoDrumTrack& t) {
              t.Insert("A", 2);
              t.Insert("B", 6);
              t.Select(1);
              // The patterns change places while the ranges stay: 2-5 now holds B, and A gets the
              // open range from 6.
              EXPECT_TRUE(t.SwapWithNext());
          },
          "0-1 -, 2-5 B, 6-... A" },
        { "swapping back from the last",
          [](CAutoDrumTrack& t) {
              t.Insert("A", 2);
              t.Insert("B", 6);
              t.Select(2);
              // The last item has no next one, so the call reports false. The swap with the
              // previous item that follows shows that the refused call left the sequence and
              // selection usable.
              EXPECT_FALSE(t.SwapWithNext());
              EXPECT_TRUE(t.SwapWithPrevious());
          },
          "0-1 -, 2-5 B, 6-... A" },
        { "silencing the only pattern",
          [](CAutoDrumTrack& t) {
              t.Insert("A", 2);
              t.Select(1);
              // A's range turns silent and joins the silence at 0-1, which leaves a single item.
              t.SilenceSelected();
          },
          "0-... -" },
        { "silencing the open silence after A 0-9",
          [](CAutoDrumTrack& t) {
              t.Insert("A", 0);
              // An empty name inserts silence, which ends A at 9.
              t.Insert("", 10);
              EXPECT_EQ(Items(t), "0-9 A, 10-... -");
              t.Select(1);
              // Silencing an item that is already silent removes it instead, and A before it grows
              // to the open end.
              t.SilenceSelected();
          },
          "0-... A" },
        { "silence between two patterns",
          [](CAutoDrumTrack& t) {
              t.Insert("A", 0);
              t.Insert("B", 4);
              t.Insert("C", 8);
              t.Select(1);
              // B's neighbours are both patterns, so its range 4-7 remains as a silent item of its
              // own and neither A nor C grows into it.
              t.SilenceSelected();
          },
          "0-3 A, 4-7 -, 8-... C" },
    };
    for (const Case& c : cases) {
        CAutoDrumTrack track;
        c.edit(track);
        EXPECT_EQ(Items(track), c.items) << c.what;
    }
}

// The limits leave the neighbouring item at least one measure. With C selected, a start of 7 still
// leaves B its measure 6; with A selected, an end of 8 still leaves B its measure 9.
TEST(AutoDrumTrackTest, SelectionAndTheFieldsLimits)
{
    CAutoDrumTrack track;
    track.Insert("A", 2);
    track.Insert("B", 6);
    track.Insert("C", 10);
    // -, A 2-5, B 6-9, C 10-...
    track.Select(99);
    // An index past the end leaves the last of the four items selected.
    EXPECT_EQ(track.GetSelectedIndex(), 3);
    EXPECT_TRUE(track.IsLastSelected());
    EXPECT_EQ(track.GetUpperLimit(), 998);
    EXPECT_EQ(track.GetLowerLimit(), 7) << "B's first measure + 1";
    track.Select(1);
    // Only silence lies before A, and the limit goes down to measure 0 rather than to the
    // silence's first measure + 1.
    EXPECT_EQ(track.GetLowerLimit(), 0);
    EXPECT_EQ(track.GetUpperLimit(), 8) << "B's last measure - 1";
    EXPECT_FALSE(track.IsFirstSelected());
    EXPECT_STREQ(track.GetNextOfSelected()->GetName(), "B");
    // A copy, as the dialog edits, selects its own same item.
    CAutoDrumTrack copy(track);
    ASSERT_NE(copy.GetSelected(), nullptr);
    // The copy owns its items, so its selection has to point at its own A; sharing the pointer
    // would tie it to the source track's item.
    EXPECT_NE(copy.GetSelected(), track.GetSelected());
    EXPECT_STREQ(copy.GetSelected()->GetName(), "A");
    EXPECT_EQ(copy.GetSelectedIndex(), 1);
    track.Select(0);
    EXPECT_TRUE(track.IsFirstSelected());
    track.Select(-1);
    // After an index of -1 the track answers as if the last item were selected, yet GetSelected
    // still returns an item. Callers can't take a non-null selection as proof of a valid index.
    EXPECT_TRUE(track.IsLastSelected()) << "no index";
    ASSERT_NE(track.GetSelected(), nullptr) << "the item stays";
}

TEST(AutoDrumTrackTest, TheIterationFindsTheItemOfAMeasure)
{
    CAutoDrumTrack track;
    track.Insert("A", 2);
    track.Insert("B", 6);
    // Seeking places the iteration on the item whose range holds the measure. Measure 7 lies in
    // B's 6-..., so the next call returns B and the one after it returns null, as B is the last
    // item.
    track.SeekMeasure(7);
    CDrumData* item = track.GetNext();
    ASSERT_NE(item, nullptr);
    EXPECT_STREQ(item->GetName(), "B");
    EXPECT_EQ(track.GetNext(), nullptr);
    track.ResetIterator();
    ASSERT_NE(track.GetNext(), nullptr);
    EXPECT_FALSE(track.LoadPatterns()) << "no file has notes";
    track.Insert("Swing", 8);
    // One item with notes is enough for success, although A and B are still in the track and have
    // none.
    EXPECT_TRUE(track.LoadPatterns());
}

TEST(AutoDrumTrackTest, TheScoreFilesBlock)
{
    CAutoDrumTrack track;
    track.Insert("Rock", 0);
    track.Insert("Bossa", 5);
    // The silence at 3 cuts Rock's 0-4 down to 0-2 and ends at 4, before Bossa.
    track.Insert("", 3);
    CENFWriter writer;
    track.Write(writer);
    CENFWriter expected;
    track.ToSettings().Write(expected);
    EXPECT_EQ(test::WrittenBytes(writer), test::WrittenBytes(expected));
    // Silent items aren't written: the count is 2 although the track has three items. Each entry
    // holds its first and last measure and its name, with 0x7FFFFFFF as the last measure of the
    // open end.
    EXPECT_EQ(test::WrittenBytes(writer), ByteBuilder()
                                              .U16(2)
                                              .U32(0).U32(2).U8(3).U16(4).Text("Rock")
                                              .U32(5).U32(0x7FFFFFFF).U8(3).U16(5).Text("Bossa")
                                              .Get());

    CENFReader reader(writer, nullptr);
    CAutoDrumTrack read;
    read.Read(reader);
    EXPECT_FALSE(reader.IsCorrupt());
    // The gap between Rock's last measure 2 and Bossa's first measure 5 is read back as the silent
    // item 3-4.
    EXPECT_EQ(Items(read), "0-2 Rock, 3-4 -, 5-... Bossa");

    CAutoDrumTrack silent;
    silent.RemoveAll();
    CENFWriter none;
    silent.Write(none);
    // A track of silence alone has no entries to write, so only the zero count remains.
    EXPECT_EQ(test::WrittenBytes(none), ByteBuilder().U16(0).Get());
}

TEST(AutoDrumTrackTest, AnOldFilesPatternPlaysFromTheSecondMeasure)
{
    // Version 295: one name, without the encoding byte of later strings.
    const std::vector<BYTE> bytes = ByteBuilder().Header(0x454E4620, 295).U16(4).Text("Rock").Get();
    CENFReader reader(bytes.data(), static_cast<int>(bytes.size()), nullptr);
    // The header has to be read first, because the version found there decides that a single name
    // follows instead of a counted list.
    reader.ReadHeader();
    CAutoDrumTrack track;
    track.Read(reader);
    EXPECT_FALSE(reader.IsCorrupt());
    EXPECT_EQ(Items(track), "0-0 -, 1-... Rock");
}

// A score of one part of one staff over ten one-measure columns of 4/4,
// mirrored by a model, with an undo history.
class AutoDrumTrackScoreTest : public testing::Test {
protected:
    AutoDrumTrackScoreTest() : recorder(&s.document, &history, &s.document.idCounter)
    {
        // The recorder already holds the history's address; the history also needs its document
        // before changes are recorded and undone.
        history.SetDocument(&s.document);
        part = s.AddPart(1, 10);
        s.Attach();
    }

    // Begin and End enclose the change as one step, so that a single Undo takes it back whole. The
    // settings and the part go into an operation that is handed over to the recorder.
    void Change(const CDrumTrackSettings& settings, const CPart* drumPart)
    {
        recorder.Begin(0);
        EXPECT_TRUE(recorder.Perform(std::make_unique<COpScoreDrumTrack>(s.score, settings, drumPart)));
        recorder.End();
    }

    // The keys of the drum track's notes in the column, in tick order.
    std::vector<int> Keys(int column) const
    {
        std::vector<int> keys;
        // A part without a drum track gives an empty list, just like a silent measure. Tests that
        // expect silence in an existing track have to check for the track separately.
        CMidiTrack* drums = s.model.GetPart(0)->GetDrumTrackIfAny();
        CMidiMeasure* measure = drums != nullptr ? drums->GetMeasureAt(column) : nullptr;
        if (measure == nullptr)
            return keys;
        for (const CMidiTrackEvent* event : measure->GetEvents()) {
            if (const auto* note = dynamic_cast<const CMidiNote*>(event))
                keys.push_back(note->GetPitch());
        }
        return keys;
    }

    // The keys of the pattern's measure (counted from 0), in tick order.
    static std::vector<int> PatternKeys(const char* name, LONG measure)
    {
        CDrumData pattern;
        pattern.SetName(name);
        // The notes must be loaded before BeginMeasure can position the reading at one measure;
        // NextNote then hands them out until it returns null.
        EXPECT_TRUE(pattern.Load(true));
        pattern.BeginMeasure(measure);
        std::vector<std::pair<LONG, int>> timed;
        while (const TDrumNote* note = pattern.NextNote())
            timed.emplace_back(note->GetStartTicks(480, 4), note->key);
        // Only the start ticks are compared, and the stable sort keeps notes of one tick in the
        // pattern's own order. An unstable sort could shuffle simultaneous drums and make the
        // comparison with the measure's keys fail at random.
        std::stable_sort(timed.begin(), timed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<int> keys;
        for (const auto& entry : timed)
            keys.push_back(entry.second);
        return keys;
    }

    // The order of these members matters: the recorder is built from the addresses of the score's
    // document and of the history, so both are declared before it.
    test::MirroredScore s;
    COperationHistory history;
    COperationRecorder recorder;
    CPart* part = nullptr;
};

TEST_F(AutoDrumTrackScoreTest, ABuiltInPatternFillsTheDrumTrackAndUndoRemovesIt)
{
    CAutoDrumTrack track;
    track.Insert("Mambo", 3);
    ASSERT_EQ(Items(track), "0-2 -, 3-... Mambo");
    Change(track.ToSettings(), part);

    // Checked first, since the empty key list expected for column 2 would also come from a missing
    // track.
    ASSERT_NE(s.model.GetPart(0)->GetDrumTrackIfAny(), nullptr);
    EXPECT_TRUE(Keys(2).empty()) << "silence before the pattern";
    // Two measures of pattern from column 3 on.
    for (const int column : { 3, 5, 7 })
        EXPECT_EQ(Keys(column), PatternKeys("Mambo", 0)) << column;
    for (const int column : { 4, 6, 8 })
        EXPECT_EQ(Keys(column), PatternKeys("Mambo", 1)) << column;
    // Were both pattern measures alike, the loops above couldn't tell whether the pattern really
    // alternates.
    EXPECT_NE(Keys(3), Keys(4));

    history.Undo();
    // Undo takes away the whole track, not just its notes, because the part had none before the
    // change.
    EXPECT_EQ(s.model.GetPart(0)->GetDrumTrackIfAny(), nullptr);
    history.Redo();
    EXPECT_EQ(Keys(5), PatternKeys("Mambo", 0));
}

TEST_F(AutoDrumTrackScoreTest, PatternsWithoutNotesKeepNoDrumTrack)
{
    CAutoDrumTrack track;
    // The item has a name and so isn't silent in the sequence, but it yields no notes; the change
    // still succeeds and leaves the part without a drum track.
    track.Insert("No Such Pattern", 0);
    Change(track.ToSettings(), part);
    EXPECT_EQ(s.model.GetPart(0)->GetDrumTrackIfAny(), nullptr);
}

} // namespace
} // namespace ov
