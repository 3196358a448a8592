// The quantizer: starts to the nearest grid line, lengths rounded by mode
// ("NoteDuration") or ends placed ("NoteOff"), notes that round away,
// chords harmonised and cut, tuplet runs left alone, one undo for a
// recorded pass, and grids below one tick refused.

#include "MIDI/Conversion/MidiQuantizer.h"

#include "MIDI/Conversion/ConversionTestSupport.h"
#include "MIDI/MidiModelDump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::ConversionModel;

// The (time, whole length, pitch) of every first piece of the track.
struct Placed {
    // Counted from the start of the track, not of the measure: a note at the start of the second
    // 4/4 measure at division 480 has 1920 here.
    LONG tick;
    // Sum over the tied pieces, so a note split by a barline counts as one length.
    LONG length;

    bool operator==(const Placed& other) const { return tick == other.tick && length == other.length; }
};

// Lets gtest print the values when a comparison fails; it has to stay in the namespace of Placed
// to be found.
std::ostream& operator<<(std::ostream& out, const Placed& placed)
{
    return out << "(" << placed.tick << ", " << placed.length << ")";
}

// Walks the measures in order and takes only pieces without a previous tie, so that a note split
// by a barline appears once. Events that are not notes are skipped by the cast.
std::vector<Placed> NotesOf(const CMidiTrack& track)
{
    std::vector<Placed> notes;
    for (const CMidiMeasure* measure = track.GetFirstMeasure(); measure != nullptr; measure = measure->GetNext()) {
        for (const CMidiTrackEvent* event : measure->GetEvents()) {
            const auto* note = dynamic_cast<const CMidiNote*>(event);
            if (note != nullptr && note->GetPrevTie() == nullptr)
                notes.push_back({ note->GetAbsoluteTime(), note->GetTiedDuration(0) });
        }
    }
    return notes;
}

// Every event of the track as "tick status/subtype [pitch duration]", a
// continuing piece marked; undo makes such pieces anew under new ids.
std::vector<std::string> EventsOf(const CMidiTrack& track)
{
    // Ids are left out on purpose, since a piece made again by undo would differ in nothing else.
    // Both times are written, so an event that returns to its tick with a wrong time inside the
    // measure still shows.
    std::vector<std::string> events;
    for (const CMidiMeasure* measure = track.GetFirstMeasure(); measure != nullptr; measure = measure->GetNext()) {
        for (const CMidiTrackEvent* event : measure->GetEvents()) {
            std::string text = std::to_string(event->GetAbsoluteTime()) + "/" + std::to_string(event->GetSecondTime())
                + " " + std::to_string(event->GetStatus()) + "/" + std::to_string(event->GetSubType());
            if (const auto* note = dynamic_cast<const CMidiNote*>(event)) {
                text += " " + std::to_string(note->GetPitch()) + " " + std::to_string(note->GetDuration())
                    + (note->GetPrevTie() != nullptr ? " continued" : "");
            }
            events.push_back(text);
        }
    }
    return events;
}

// The tolerance is a third of the grid, 80 for a grid of 240, and is held at 1 or more because the
// integer division gives 0 for grids of 1 and 2.
CMidiQuantizer QuantizerFor(int mode, LONG grid)
{
    CMidiQuantizer quantizer;
    quantizer.SetMode(mode);
    quantizer.SetTolerance(std::max<LONG>(1, grid / 3));
    return quantizer;
}

TEST(MidiQuantizerTest, RoundingByMode)
{
    struct Case {
        int mode;
        LONG value;
        LONG grid;
        LONG expected;
    };
    // Mode 0 rounds down, 1 up and 2 to the nearest line, where an exact half goes down: 60 at 120
    // gives 0 and 61 gives 120. A value already on the grid stays in each mode, and a grid of 0
    // returns the value unchanged instead of dividing by it.
    const Case cases[] = {
        { 2, 59, 120, 0 },  { 2, 60, 120, 0 },   { 2, 61, 120, 120 }, { 2, 240, 120, 240 },
        { 1, 1, 120, 120 }, { 1, 120, 120, 120 }, { 0, 239, 120, 120 }, { 0, 230, 240, 0 },
        { 1, 230, 240, 240 }, { 2, 230, 240, 240 }, { 2, 77, 0, 77 },
    };
    for (const Case& c : cases) {
        CMidiQuantizer quantizer;
        quantizer.SetMode(c.mode);
        EXPECT_EQ(quantizer.RoundByMode(c.value, c.grid), c.expected)
            << "mode " << c.mode << ", " << c.value << " at " << c.grid;
    }
}

TEST(MidiQuantizerTest, StartsGoToTheNearestGridLine)
{
    // One tick either side of the half and the half itself, which belongs to the earlier line.
    const LONG ticks[] = { 59, 60, 61 };
    const LONG expected[] = { 0, 0, 120 };
    for (int row = 0; row < 3; ++row) {
        ConversionModel model(480, { { 4, 4 } });
        model.Note(0, ticks[row], 120);
        // A controller at the same tick must move with the note, or it would take effect at
        // another place in the music.
        test::TestMidiEvent* control = model.m.Add(model.Measure(0), ticks[row], CMidiTrackEvent::kControlChange, 7);
        CMidiQuantizer quantizer = QuantizerFor(2, 120);
        ASSERT_TRUE(quantizer.QuantizeTrackMeasures(model.Track(), 120, 120));
        EXPECT_EQ(NotesOf(model.Track()), (std::vector<Placed>{ { expected[row], 120 } })) << "tick " << ticks[row];
        EXPECT_EQ(control->GetTime(), expected[row]) << "tick " << ticks[row];
        EXPECT_EQ(control->GetSecondTime(), expected[row]) << "tick " << ticks[row];
    }
}

TEST(MidiQuantizerTest, NoteDurationRoundsTheWholeLengthByMode)
{
    // Indexed by mode. The start 490 goes to 480 in each of them, but the length 230 becomes 0
    // when rounded down, and a note without length is removed; up or to the nearest it becomes
    // 240.
    const std::vector<Placed> expected[] = { {}, { { 480, 240 } }, { { 480, 240 } } };
    for (int mode = 0; mode < 3; ++mode) {
        ConversionModel model(480, { { 4, 4 }, { 4, 4 } });
        model.Note(0, 490, 230);
        CMidiQuantizer quantizer = QuantizerFor(mode, 240);
        ASSERT_TRUE(quantizer.QuantizeModelMeasures(model.m.model, 240, 240));
        EXPECT_EQ(NotesOf(model.Track()), expected[mode]) << "mode " << mode;
    }
    // A note tied over the barline rounds its whole length and keeps its
    // pieces.
    ConversionModel model(480, { { 4, 4 }, { 4, 4 } });
    // The barline at 1920 splits the note into 120 and 230 ticks. Rounding the whole 350 up gives
    // 480, so the first piece keeps its 120 and the second grows to 360; rounding each piece alone
    // would give 240 and 240.
    CMidiNote* note = model.Note(0, 1800, 350);
    ASSERT_NE(note->GetNextTie(), nullptr);
    CMidiQuantizer quantizer = QuantizerFor(1, 240);
    // The first grid is for starts and the second for lengths: 1800 lies on the grid of 120 but
    // halfway between two lines of 240, so swapped arguments would move the note.
    ASSERT_TRUE(quantizer.QuantizePartMeasures(*model.m.part, 120, 240));
    EXPECT_EQ(NotesOf(model.Track()), (std::vector<Placed>{ { 1800, 480 } }));
    EXPECT_EQ(note->GetDuration(), 120);
    ASSERT_NE(note->GetNextTie(), nullptr);
    EXPECT_EQ(note->GetNextTie()->GetDuration(), 360);

    // A start rounded onto the barline moves the note into the next measure.
    ConversionModel moved(480, { { 4, 4 }, { 4, 4 } });
    // 1850 is nearer to 1920 than to 1680. The note first has pieces on both sides of the barline
    // and afterwards lies wholly in the second measure, at tick 0 of it.
    moved.Note(0, 1850, 200);
    quantizer.SetMode(2);
    ASSERT_TRUE(quantizer.QuantizeTrackMeasures(moved.Track(), 240, 240));
    EXPECT_EQ(NotesOf(moved.Track()), (std::vector<Placed>{ { 1920, 240 } }));
    EXPECT_TRUE(moved.Measure(0).GetEvents().empty()) << "no piece or end left behind";
    // The note and its end event.
    ASSERT_EQ(moved.Measure(1).GetEventCount(), 2);
    EXPECT_EQ(moved.Measure(1).GetEvents().front()->GetSecondTime(), 0);
}

TEST(MidiQuantizerTest, NoteOffPlacesTheEnd)
{
    // Start and end are rounded separately and the length is what remains. The first note ends at
    // 250, which goes to 240; the second starts at 1000 and ends at 1020, and both go to 960; the
    // third ends at 870 in its measure, which goes to 840.
    ConversionModel model(480, { { 4, 4 }, { 4, 4 } });
    model.Note(0, 10, 240);
    model.Note(0, 1000, 20);  // its end rounds onto its start: gone
    model.Note(1, 470, 400);  // 480 to 840: the mode is not used
    CMidiQuantizer quantizer = QuantizerFor(0, 120);
    ASSERT_TRUE(quantizer.QuantizeModelTracks(model.m.model, 120, 120));
    EXPECT_EQ(NotesOf(model.Track()), (std::vector<Placed>{ { 0, 240 }, { 1920 + 480, 360 } }));
}

TEST(MidiQuantizerTest, ChordsAreHarmonisedAndCutByTheNextChord)
{
    struct Case {
        const char* what;
        int mode;
        bool harmonise;
        std::vector<LONG> lengths;  // a chord at 0
        LONG next;                  // a note starting then, 0 for none
        std::vector<LONG> expected;
    };
    // Mode 2 takes the average length of the chord, 1 the longest and 0 the shortest; the start of
    // the next chord is the upper limit. For 100, 200 and 300 the average is 200, cut to 150 when
    // a note follows there. The trailing 60 is that following note, which keeps its length.
    const Case cases[] = {
        { "average, cut by the next chord", 2, true, { 100, 200, 300 }, 150, { 150, 150, 150, 60 } },
        { "average, the next chord later", 2, true, { 100, 200, 300 }, 400, { 200, 200, 200, 60 } },
        { "uneven last chord, longest", 1, true, { 100, 200, 300 }, 0, { 300, 300, 300 } },
        { "uneven last chord, shortest", 0, true, { 100, 200, 300 }, 0, { 100, 100, 100 } },
        { "without harmonising the longest is cut, for every note", 2, false, { 100, 200, 300 }, 250,
          { 250, 250, 250, 60 } },
        { "a single note is cut too", 1, true, { 300 }, 150, { 150, 60 } },
    };
    for (const Case& c : cases) {
        ConversionModel model(480, { { 4, 4 } });
        int pitch = 60;
        // Each note gets its own pitch, so the chord has no doubled notes.
        for (LONG length : c.lengths)
            model.Note(0, 0, length, pitch++);
        if (c.next != 0)
            model.Note(0, c.next, 60);
        CMidiQuantizer quantizer;
        quantizer.SetMode(c.mode);
        // Called with false too: harmonising is then off, but the cut by the next chord still
        // takes place.
        quantizer.HarmonizeModelChords(model.m.model, c.harmonise);
        std::vector<LONG> lengths;
        for (const Placed& placed : NotesOf(model.Track()))
            lengths.push_back(placed.length);
        EXPECT_EQ(lengths, c.expected) << c.what;
    }
}

TEST(MidiQuantizerTest, TupletRunsAreLeftAlone)
{
    for (bool tuplets : { false, true }) {
        ConversionModel model(480, { { 4, 4 } });
        model.Note(0, 10, 470);  // no tuplet rhythm: quantized either way
        // Three notes of 160 fill the time of two eighths of 240. Without groups 1120 and 1280
        // both go to 1200 and the lengths to 240, which destroys the rhythm and puts two notes on
        // one tick.
        for (LONG time : { 960, 1120, 1280 })
            model.Note(0, time, 160);
        CMidiQuantizer quantizer = QuantizerFor(2, 240);
        quantizer.SetTupletGroups(tuplets);
        ASSERT_TRUE(quantizer.QuantizeModelMeasures(model.m.model, 240, 240));
        const std::vector<Placed> expected = tuplets
            ? std::vector<Placed>{ { 0, 480 }, { 960, 160 }, { 1120, 160 }, { 1280, 160 } }
            : std::vector<Placed>{ { 0, 480 }, { 960, 240 }, { 1200, 240 }, { 1200, 240 } };
        EXPECT_EQ(NotesOf(model.Track()), expected) << (tuplets ? "with" : "without") << " tuplet groups";
    }
}

TEST(MidiQuantizerTest, TupletGroupsNeedWholeGridCells)
{
    struct Case {
        const char* what;
        LONG after;      // a note after two triplet eighths at 960 and 1120
        LONG length;
        // Counts notes, not entries: a gap is an entry of the group as well, but has no note.
        std::size_t notes;  // in the one group found, 0 for none
    };
    // Each place of the group lasts 160, two thirds of the grid of 240. The third place runs from
    // 1280 to 1440: a note of 240 there does not fit, while a note that starts at 1440 leaves it
    // empty and the group complete.
    const Case cases[] = {
        { "a plain eighth right after: no group", 1280, 240, 0 },
        { "a quarter a triplet eighth later: the gap fills the cell", 1440, 480, 2 },
    };
    for (const Case& c : cases) {
        ConversionModel model(480, { { 4, 4 } });
        for (LONG time : { 960, 1120 })
            model.Note(0, time, 160);
        model.Note(0, c.after, c.length);
        CMidiQuantizer quantizer = QuantizerFor(2, 240);
        const std::vector<CMidiQuantizer::STupletGroup> groups =
            quantizer.FindTupletGroups(model.Measure(0), 2, 3, 240);
        if (c.notes == 0) {
            EXPECT_TRUE(groups.empty()) << c.what;
            continue;
        }
        // An assertion that ends the test, because the lines below index the first group.
        ASSERT_FALSE(groups.empty()) << c.what;
        EXPECT_EQ(groups[0].GetNotes().size(), c.notes) << c.what;
        EXPECT_EQ(groups[0].normal, 2);
        EXPECT_EQ(groups[0].actual, 3);
        ASSERT_EQ(groups[0].entries.size(), 3u) << c.what;
        // The gap from 1280 to 1440 is kept as an entry with a null note, so code that walks the
        // entries has to check for null.
        EXPECT_EQ(groups[0].entries[2].note, nullptr) << c.what;
        EXPECT_EQ(groups[0].entries[2].length, 160) << c.what;
    }
}

TEST(MidiQuantizerTest, OnlySelectedEventsMove)
{
    ConversionModel model(480, { { 4, 4 } });
    CMidiNote* picked = model.Note(0, 61, 120);
    // Would go to 360 if it were quantized, so 301 in the result proves that it was skipped.
    model.Note(0, 301, 120);
    picked->Select();
    CMidiQuantizer quantizer = QuantizerFor(1, 120);
    quantizer.SetSelectedOnly(true);
    ASSERT_TRUE(quantizer.QuantizeTrackMeasures(model.Track(), 120, 120));
    EXPECT_EQ(NotesOf(model.Track()), (std::vector<Placed>{ { 120, 120 }, { 301, 120 } }));
}

TEST(MidiQuantizerTest, OnlyMarkedEventsMove)
{
    ConversionModel model(480, { { 4, 4 } });
    CMidiNote* marked = model.Note(0, 61, 120);
    // Selected but not marked, and off the grid: a filter that also let selected events through
    // would move it to 360.
    CMidiNote* selected = model.Note(0, 301, 120);
    marked->Mark();
    selected->Select();
    CMidiQuantizer quantizer = QuantizerFor(1, 120);
    quantizer.SetMarkedOnly(true);
    ASSERT_TRUE(quantizer.QuantizeTrackMeasures(model.Track(), 120, 120));
    EXPECT_EQ(NotesOf(model.Track()), (std::vector<Placed>{ { 120, 120 }, { 301, 120 } }))
        << "a selected note that is not marked stays";
}

TEST(MidiQuantizerTest, OneUndoRestoresARecordedPass)
{
    ConversionModel model(480, { { 4, 4 }, { 4, 4 } });
    // The notes cover the changes undo has to reverse: the first is moved and lengthened, the
    // second rounds to length 0 and is removed, and the third leaves its first measure and loses
    // its split at the barline.
    model.Note(0, 10, 230);
    model.Note(0, 1000, 20);
    model.Note(0, 1850, 200);
    model.m.Add(model.Measure(1), 500, CMidiTrackEvent::kControlChange, 7);
    const std::vector<std::string> before = EventsOf(model.Track());

    CMidiQuantizer quantizer = QuantizerFor(2, 240);
    quantizer.SetRecorder(&model.recorder);
    // Begin and End enclose both the quantizing and the harmonising, which makes them a single
    // step in the history.
    model.recorder.Begin(0);
    ASSERT_TRUE(quantizer.QuantizeModelMeasures(model.m.model, 240, 240));
    quantizer.HarmonizeModelChords(model.m.model, true);
    model.recorder.End();
    EXPECT_EQ(NotesOf(model.Track()), (std::vector<Placed>{ { 0, 240 }, { 1920, 240 } }));
    ASSERT_TRUE(model.history.CanUndo());

    model.history.Undo();
    // Compares all events and pieces, not only whole notes, so the controller and the split at the
    // barline must come back too.
    EXPECT_EQ(EventsOf(model.Track()), before);
    EXPECT_FALSE(model.history.CanUndo()) << "the pass is one step";
}

TEST(MidiQuantizerTest, GridsBelowOneTickAreRefused)
{
    ConversionModel model(24, { { 4, 4 } });
    model.Note(0, 5, 7);
    // A dump of the whole model, compared at the end, shows that a refused call returns before it
    // has changed anything.
    const std::string before = test::DumpMidiModelValues(model.m.model);
    // At 24 ticks to the quarter this value is 24 / 32 = 0.75 of a tick, which becomes 0 in whole
    // ticks.
    const LONG hundredTwentyEighth = model.m.model.GetNoteTicksDotted(1, 1, 9, 0);
    ASSERT_EQ(hundredTwentyEighth, 0);
    CMidiQuantizer quantizer;
    // The grid of 0 is tried for the starts here and as the second grid below; one bad grid is
    // enough to refuse the pass, even when the other is a valid 6.
    EXPECT_FALSE(quantizer.QuantizeModelMeasures(model.m.model, hundredTwentyEighth, 6));
    EXPECT_FALSE(quantizer.QuantizeModelTracks(model.m.model, 6, hundredTwentyEighth));
    EXPECT_FALSE(quantizer.QuantizeMeasure(model.Measure(0), 0, 0));
    // Two thirds of one tick: no tuplet grid.
    quantizer.SetTupletGroups(true);
    EXPECT_FALSE(quantizer.QuantizeTrack(model.Track(), 1, 1));
    EXPECT_EQ(test::DumpMidiModelValues(model.m.model), before);
}

} // namespace
} // namespace ov
