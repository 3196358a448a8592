// Entry of notes and rests at a time in a measure: the value mask, reuse of
// a vertical event and of a stem of the same value, occupied voice slots and
// the whole rest.

#include "Score/Measures/Measure.h"

#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Notes/TabulatureNoteChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "NotImplementedMode.h"
#include "Score/Measures/MeasureTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace ov {
namespace {

constexpr int kEntryQuarter = 0xA800;

class MeasureNoteEntryTest : public testing::Test {
protected:
    MeasureNoteEntryTest() { grid.grid->GetSystem(0)->SetTimeSignature(recorder, 4, 4); }

    CMeasure& Measure(int column = 0) { return *grid.At(0, column); }

    test::MeasureGrid grid{ 1, 10 };
    COperationRecorder recorder{ &grid.document, nullptr, &grid.document.idCounter };
};

TEST_F(MeasureNoteEntryTest, ValueMasks)
{
    struct Case {
        int mask;
        int code;
        int dots;
    };
    const Case cases[] = {
        { 0, 4, 0 },      // no value bit: a quarter
        { 0x80, 4, 0 },   // quarter
        { 0xC0, 4, 1 },   // dotted quarter
        { 0x600, 1, 1 },  // dotted breve
        { 0x1C0, 3, 2 },  // double-dotted half
        { 0x140, 3, 0 },  // a gap below the value: no dot
        { 0x40, 5, 0 },   // eighth
        { 0x6, 9, 0 },    // hundred-twenty-eighth; bit 1 is no value
        { 0x801, 4, 0 },  // bits outside the value bits only
    };
    int column = 0;
    for (const Case& entry : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "mask 0x" << entry.mask);
        CRestChunk* rest = Measure(column++).AddRest(recorder, 0.0, entry.mask, 0);
        ASSERT_NE(rest, nullptr);
        EXPECT_EQ(rest->GetDurationCode(), entry.code);
        EXPECT_EQ(rest->GetDots(), entry.dots);
    }
    CNoteChunk* note = Measure(column).AddNote(recorder, 64, 0.5, 0xC0, 1);
    ASSERT_NE(note, nullptr);
    const CDurationChunk* stem = note->GetStem();
    ASSERT_NE(stem, nullptr);
    EXPECT_EQ(stem->GetDurationCode(), 4);
    EXPECT_EQ(stem->GetDots(), 1);
    EXPECT_EQ(stem->GetVoice(), 1);
}

// Entries come in time order, as the timing pass times every event from
// the voices before it.
TEST_F(MeasureNoteEntryTest, NotesOfOneTimeShareTheirEvent)
{
    CMeasure& measure = Measure();
    CNoteChunk* first = measure.AddNote(recorder, 60, 0.0, 0x80, 0);
    ASSERT_NE(first, nullptr);
    CVerticalEventChunk* event = first->GetStem()->GetVerticalEvent();
    EXPECT_EQ(event->GetTimeOffset(), 0);
    EXPECT_EQ(event->GetPosition(), 0);
    EXPECT_EQ(first->GetMidiPitch(true), 60);

    // The same value and voice: a second head on the same stem.
    CNoteChunk* second = measure.AddNote(recorder, 64, 0.0, 0x80, 0);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetStem(), first->GetStem());
    EXPECT_EQ(first->GetStem()->GetNoteCount(), 2);
    EXPECT_EQ(second->GetMidiPitch(true), 64);

    // Another value in the same voice finds the slot taken.
    EXPECT_EQ(measure.AddNote(recorder, 67, 0.0, 0x40, 0), nullptr);
    EXPECT_EQ(measure.AddNote(recorder, 67, 0.0, 0xC0, 0), nullptr) << "the dots differ";
    EXPECT_EQ(measure.AddRest(recorder, 0.0, 0x80, 0), nullptr);
    // Another voice of the same event.
    CRestChunk* rest = measure.AddRest(recorder, 0.0, 0x80, 2);
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->GetVerticalEvent(), event);
    EXPECT_EQ(rest->GetVoice(), 2);
    // The first free slot.
    CNoteChunk* free = measure.AddNote(recorder, 48, 0.0, 0x80, -1);
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(free->GetStem()->GetVoice(), 1);
    EXPECT_EQ(measure.CountVerticalEvents(), 1);

    // The next quarter makes its own event at its place.
    CNoteChunk* later = measure.AddNote(recorder, 62, 0.25, 0x80, 0);
    ASSERT_NE(later, nullptr);
    CVerticalEventChunk* next = later->GetStem()->GetVerticalEvent();
    EXPECT_NE(next, event);
    EXPECT_EQ(next->GetPosition(), 0x2000);
    EXPECT_EQ(next->GetTimeOffset(), kEntryQuarter);
    EXPECT_EQ(measure.CountVerticalEvents(), 2);
    EXPECT_EQ(measure.AddNote(recorder, 65, 0.25, 0x80, 0)->GetStem(), later->GetStem());
}

TEST_F(MeasureNoteEntryTest, AWholeRestInTheMiddle)
{
    CMeasure& measure = Measure();
    CRestChunk* rest = measure.AddWholeRest(recorder);
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->GetDurationCode(), 2);
    EXPECT_EQ(rest->GetDots(), 0);
    EXPECT_EQ(rest->GetVoice(), 0);
    EXPECT_EQ(rest->GetVerticalEvent()->GetPosition(), 0x4000);
    EXPECT_EQ(measure.FindWholeRest(), rest);
    bool mismatch = false;
    EXPECT_FALSE(measure.CheckRhythm(mismatch));
}

TEST_F(MeasureNoteEntryTest, PlacesOutsideAnyTimeAreRefused)
{
    CMeasure& measure = Measure();
    EXPECT_EQ(measure.AddNote(recorder, 60, 1e300, 0x80, 0), nullptr);
    EXPECT_EQ(measure.AddRest(recorder, -1e300, 0x80, 0), nullptr);
    EXPECT_EQ(measure.CountVerticalEvents(), 0);
}

TEST_F(MeasureNoteEntryTest, TablatureNotesTakeTheirPitchOnTablatureStems)
{
    CMeasure& measure = Measure();
    measure.SetStaffLines(6);
    CClefChunk tablature(0);
    tablature.SetKindDirect(CClefChunk::kTablature);
    measure.CreateStartClef(tablature, grid.NewId());

    CChunk* first = measure.AddTabNote(recorder, 57, 0.0, 0xC0, 0);
    auto* note = dynamic_cast<CTabulatureNoteChunk*>(first);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->GetString(), 0);
    EXPECT_EQ(note->GetFret(), 5) << "the lowest string is tuned to 52";
    EXPECT_EQ(note->GetMidiPitch(), 57);
    const auto* stem = dynamic_cast<const CDurationChunk*>(note->GetStemChunk());
    ASSERT_NE(stem, nullptr);
    EXPECT_EQ(stem->GetKind(), MakeKind("tstm"));
    EXPECT_EQ(stem->GetDurationCode(), 4);
    EXPECT_EQ(stem->GetDots(), 1);

    auto* second = dynamic_cast<CTabulatureNoteChunk*>(measure.AddTabNote(recorder, 62, 0.0, 0xC0, 0));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetStemChunk(), stem) << "the same value joins the chord";
    EXPECT_EQ(measure.AddTabNote(recorder, 64, 0.0, 0x80, 0), nullptr) << "the slot holds another value";
    EXPECT_EQ(measure.AddNote(recorder, 64, 0.0, 0xC0, 0), nullptr) << "a note stem does not join a tablature stem";
    EXPECT_EQ(measure.CountVerticalEvents(), 1);
}

} // namespace
} // namespace ov
