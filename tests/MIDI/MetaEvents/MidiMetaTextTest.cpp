// Text meta events: bodies byte for byte, the text column, recorded
// changes and insertions, track names of plain and staff tracks,
// instrument names with their channel prefix, and lyric syllables both
// ways.

#include "MIDI/MetaEvents/MidiMetaText.h"

#include "MIDI/Files/MidiByteBuffer.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Instruments/MidiInstrumentList.h"
#include "MIDI/MetaEvents/MidiInstrumentNameText.h"
#include "MIDI/MetaEvents/MidiLyricText.h"
#include "MIDI/MetaEvents/MidiTrackNameText.h"
#include "MIDI/MidiModelTestSupport.h"
#include "MIDI/MidiScoreTestSupport.h"
#include "MIDI/Params/MidiStringParam.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/MidiEvents/MetaEvChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/GridTestSupport.h"
#include "Score/Measures/Measure.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

namespace ov {
namespace {

using test::MidiOnlyModel;
using Bytes = std::vector<BYTE>;

// Text meta events are followed from their raw bytes to their effect on tracks, instruments,
// staves and scores. Free-standing events are read from and written to a CMidiByteBuffer, while
// placed ones are edited through a recorder and taken back through its history. Several kinds
// share their text with another object, such as the track, staff, instrument or lyric column they
// belong to, so the tests compare the event with that object. This helper returns the name of the
// history's current step, or an empty string when there is none.
CString TextStep(const COperationHistory& history)
{
    return history.GetCurrent() != nullptr ? history.GetCurrent()->LoadNameText() : CString();
}

// Returns the whole event as written, with its FF header, type and length, whereas GetData gives
// the body alone. A failed write is reported but does not stop the test, so the comparison that
// follows still runs.
Bytes TextBytes(const CMidiTrackEvent& event)
{
    CMidiByteBuffer buffer;
    EXPECT_TRUE(event.WriteToFile(buffer, 0));
    return Bytes(buffer.GetData(), buffer.GetData() + buffer.GetLength());
}

TEST(MidiMetaTextTest, BodiesKeepTheirBytes)
{
    const struct {
        const char* what;
        Bytes body;
        // The declared length is kept apart from the body so the two can disagree. Four declared
        // bytes with one present are accepted and leave an empty text, while a length of -1 is
        // refused and the old text stays.
        int length;
        bool taken;
        // A CString with an explicit length can hold the zero byte inside E9 00 'x'; a plain C
        // string would end there.
        CString text;
    } cases[] = {
        { "text", { 'a', 'b' }, 2, true, CString("ab") },
        { "bytes of another code page", { 0xE9, 0x00, 'x' }, 3, true, CString("\xE9\0x", 3) },
        { "empty", {}, 0, true, CString() },
        { "fewer bytes than declared", { 'a' }, 4, true, CString() },
        { "negative length", { 'a' }, -1, false, CString("keep") },
    };
    for (const auto& c : cases) {
        CMidiMetaText event(1, 6);
        // The earlier text tells a refused read, which keeps it, from an accepted read of nothing,
        // which clears it.
        event.SetString("keep");
        CMidiByteBuffer buffer(static_cast<int>(c.body.size()), c.body.data());
        EXPECT_EQ(event.ReadData(c.length, buffer), c.taken) << c.what;
        // Comparing as C strings would stop at the embedded zero and miss a lost 'x'.
        EXPECT_TRUE(SameTextBytes(event.GetString(), c.text)) << c.what;
    }
    CMidiMetaText marker(1, 6);
    marker.SetString(CString("\xE9t\xE9", 3));
    // FF 06 03 is the meta marker, the marker type and the length. The three text bytes follow
    // unconverted, 0xE9 included.
    EXPECT_EQ(TextBytes(marker), (Bytes{ 0xFF, 0x06, 0x03, 0xE9, 't', 0xE9 }));
    EXPECT_EQ(marker.GetData(), (Bytes{ 0xE9, 't', 0xE9 }));
    EXPECT_STREQ(static_cast<LPCSTR>(marker.GetParamText(0, 0)), "# Marker");
    EXPECT_STREQ(static_cast<LPCSTR>(marker.GetParamText(5, 0)), "\xE9t\xE9");
}

TEST(MidiMetaTextTest, LyricSyllablesOfPlainText)
{
    // A trailing blank or hyphen is split off as the separator, so "la " gives "la" and ' '. Text
    // without one gets '-', and an empty text becomes "_" with a blank.
    const struct {
        const char* text;
        const char* syllable;
        char separator;
    } cases[] = { { "la ", "la", ' ' }, { "la-", "la", '-' }, { "a", "a", '-' }, { "", "_", ' ' } };
    for (const auto& c : cases) {
        CMidiLyricText lyric(1);
        lyric.SetString(c.text);
        // Both times are 30, so the record starts at 30 and has length 0.
        lyric.SetTimes(30, 30);
        const TMidiLyric record = lyric.GetLyric();
        EXPECT_STREQ(static_cast<LPCSTR>(record.syllable.text), c.syllable) << c.text;
        EXPECT_EQ(record.syllable.separator, c.separator) << c.text;
        EXPECT_EQ(record.time, 30);
        EXPECT_EQ(record.length, 0);
    }
}

TEST(MidiMetaTextTest, InstrumentNameWritesItsChannelPrefixFirst)
{
    CMidiInstrument instrument;
    instrument.SetChannel(9);
    instrument.SetName("Kit");
    CMidiInstrumentNameText name(1);
    name.SetString("own");
    // Without an instrument the event writes its own text and no channel prefix.
    EXPECT_EQ(TextBytes(name), (Bytes{ 0xFF, 0x04, 0x03, 'o', 'w', 'n' }));
    name.SetInstrument(&instrument);
    EXPECT_STREQ(static_cast<LPCSTR>(name.GetString()), "Kit") << "the instrument names the event";
    // The prefix FF 20 01 09 names channel 9. The 00 after it is the delta time that must stand
    // between two events in a track, and the name event FF 04 03 follows.
    EXPECT_EQ(TextBytes(name), (Bytes{ 0xFF, 0x20, 0x01, 0x09, 0x00, 0xFF, 0x04, 0x03, 'K', 'i', 't' }));
    EXPECT_EQ(name.GetData(), (Bytes{ 'K', 'i', 't' })) << "the body is the text alone";
    name.SetString("Drums");
    EXPECT_STREQ(static_cast<LPCSTR>(instrument.GetName()), "Drums") << "setting the text renames the instrument";
    // A clone refers to the same instrument rather than to a copy, so renaming through either
    // event reaches one object.
    std::unique_ptr<CMidiTrackEvent> copy(name.Clone());
    auto* cloned = dynamic_cast<CMidiInstrumentNameText*>(copy.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->GetNamedInstrument(), &instrument);
}

class MidiMetaTextEditTest : public testing::Test {
protected:
    // The document has to lead to both the instrument list and the model, because the tests reach
    // instruments and tracks through recorded edits, undo and redo.
    void SetUp() override
    {
        scoreDocument.midi = &model.model;
        model.document.instruments = &list;
        model.document.model = &model.model;
    }

    // Adds the event to its measure before setting the text, so SetString runs on an event that
    // already has a track to name. T needs a constructor taking just an id, which rules out
    // CMidiMetaText itself, as that also takes a type.
    template <typename T>
    T* Place(int track, LONG time, const char* text)
    {
        auto* event = new T(model.model.NewId());
        event->SetTimes(time, time);
        model.Measure(0, track)->AddEvent(*event);
        event->SetString(text);
        return event;
    }
    CMidiTrack& Track(int index) const { return *model.part->GetTrack(index); }

    MidiOnlyModel model{ { { 4, 4 }, { 4, 4 } } };
    test::FakeScoreDocument scoreDocument;
    CMidiInstrumentList list{ &model.document };
    COperationHistory history;
    COperationRecorder recorder{ &scoreDocument, &history, &model.document.idCounter };
};

TEST_F(MidiMetaTextEditTest, TheTextColumnAppliesOnlyChanges)
{
    auto* text = new CMidiMetaText(model.model.NewId(), 1);
    model.Measure(0, 1)->AddEvent(*text);
    text->SetString("same");
    // The param starts with the event's present text, so applying it untouched must return false
    // and leave the history empty.
    std::unique_ptr<CMidiParam> param(text->CreateParam(5));
    ASSERT_NE(dynamic_cast<CMidiStringParam*>(param.get()), nullptr);
    EXPECT_FALSE(text->ApplyParam(recorder, *param)) << "an unchanged text applies nothing";
    EXPECT_FALSE(history.CanUndo());
    ASSERT_TRUE(param->SetFromText("other"));
    EXPECT_TRUE(param->Apply(recorder));
    EXPECT_STREQ(static_cast<LPCSTR>(text->GetString()), "other");
    EXPECT_EQ(TextStep(history), CString("Change text"));
    history.Undo();
    EXPECT_STREQ(static_cast<LPCSTR>(text->GetString()), "same");
}

TEST_F(MidiMetaTextEditTest, InsertionsOfEachKindAreUndone)
{
    CMidiInstrument& instrument = *list.CreateInstrument();
    instrument.SetName("Oboe");
    const struct {
        const char* what;
        // The insertion is held as a function so that it runs inside the loop. If the table
        // inserted the events itself, all five would exist before the first undo, which would then
        // take back the last row's event instead of the current one.
        std::function<CMidiMetaText*()> insert;
        const char* text;
    } cases[] = {
        { "cue point", [&] { return CMidiMetaText::Insert(recorder, 7, *model.Measure(0, 1), 10, "cue"); }, "cue" },
        { "copyright", [&] { return CMidiMetaText::Insert(recorder, 2, *model.Measure(0, 1), 20, "(c)"); }, "(c)" },
        { "lyric", [&] { return CMidiLyricText::Insert(recorder, *model.Measure(0, 1), 30, "la "); }, "la " },
        { "plain lyric", [&] { return CMidiLyricText::InsertLyric(recorder, *model.Measure(0, 1), 40, "lo"); }, "lo" },
        { "instrument name",
          [&] { return CMidiInstrumentNameText::Insert(recorder, *model.Measure(0, 1), 50, &instrument); }, "Oboe" },
    };
    for (const auto& c : cases) {
        CMidiMetaText* made = c.insert();
        ASSERT_NE(made, nullptr) << c.what;
        EXPECT_STREQ(static_cast<LPCSTR>(made->GetString()), c.text) << c.what;
        EXPECT_EQ(TextStep(history), CString("Insert midi event")) << c.what;
        // The id and a clone are taken before the undo, since the event found after the redo may
        // be another object. The id finds it, and the clone keeps the original type for
        // comparison.
        const LONG id = made->GetId();
        std::unique_ptr<CMidiTrackEvent> copy(made->Clone());
        history.Undo();
        EXPECT_EQ(model.Measure(0, 1)->FindEventById(id), nullptr) << c.what;
        history.Redo();
        auto* again = dynamic_cast<CMidiMetaText*>(model.Measure(0, 1)->FindEventById(id));
        ASSERT_NE(again, nullptr) << c.what;
        EXPECT_STREQ(static_cast<LPCSTR>(again->GetString()), c.text) << c.what;
        // Applied to references, typeid gives the dynamic type, so a lyric or instrument name that
        // came back as a plain CMidiMetaText would fail here.
        const CMidiTrackEvent& madeAgain = *again;
        const CMidiTrackEvent& before = *copy;
        EXPECT_EQ(typeid(madeAgain), typeid(before)) << c.what;
    }
    // Each row ended with a redo, so the measure still holds the five events, and just one of them
    // is an instrument name.
    CMidiInstrumentNameText* named = nullptr;
    for (CMidiTrackEvent* event : model.Measure(0, 1)->GetEvents()) {
        if (auto* found = dynamic_cast<CMidiInstrumentNameText*>(event))
            named = found;
    }
    ASSERT_NE(named, nullptr);
    // The same id must find nothing after the deletion and find the event again after the undo.
    const LONG id = named->GetId();
    named->Delete(recorder);
    EXPECT_EQ(model.Measure(0, 1)->FindEventById(id), nullptr);
    EXPECT_EQ(TextStep(history), CString("Delete midi event"));
    history.Undo();
    auto* back = dynamic_cast<CMidiInstrumentNameText*>(model.Measure(0, 1)->FindEventById(id));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetNamedInstrument(), &instrument) << "undo links the instrument again";
}

TEST_F(MidiMetaTextEditTest, TheFirstTrackNameNamesAPlainTrack)
{
    CMidiTrackNameText* first = Place<CMidiTrackNameText>(1, 0, "Violin");
    EXPECT_STREQ(static_cast<LPCSTR>(Track(1).GetName()), "Violin");
    CMidiTrackNameText* second = Place<CMidiTrackNameText>(1, 100, "Viola");
    EXPECT_STREQ(static_cast<LPCSTR>(Track(1).GetName()), "Violin") << "a second track name renames nothing";
    // The second event takes the new text while the track keeps "Violin". The stored "Cello"
    // matters further down, when this event becomes the first one left.
    second->SetString("Cello");
    EXPECT_STREQ(static_cast<LPCSTR>(Track(1).GetName()), "Violin");
    recorder.Begin(0);
    first->ChangeString(recorder, "Fiddle");
    recorder.End();
    EXPECT_STREQ(static_cast<LPCSTR>(Track(1).GetName()), "Fiddle");
    history.Undo();
    EXPECT_STREQ(static_cast<LPCSTR>(Track(1).GetName()), "Violin");

    // Removal goes straight to the measure, without the recorder. The track's name must follow at
    // once, and it becomes empty when the last name event is gone.
    model.Measure(0, 1)->RemoveEvent(*first, true);
    EXPECT_STREQ(static_cast<LPCSTR>(Track(1).GetName()), "Cello") << "the next name event names the track";
    model.Measure(0, 1)->RemoveEvent(*second, true);
    EXPECT_STREQ(static_cast<LPCSTR>(Track(1).GetName()), "");
}

TEST_F(MidiMetaTextEditTest, RenamingAPlainTrackGoesThroughItsNameEvent)
{
    recorder.Begin(0);
    // The track has no name event yet, so the rename has to create one, at time 0 in the first
    // measure.
    Track(1).Rename(recorder, "Horn");
    recorder.End();
    EXPECT_STREQ(static_cast<LPCSTR>(Track(1).GetName()), "Horn");
    CMidiMetaText* event = Track(1).GetNameEvent();
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->GetMeasure(), model.Measure(0, 1));
    EXPECT_EQ(event->GetTime(), 0);
    recorder.Begin(0);
    Track(1).Rename(recorder, "Tuba");
    recorder.End();
    // A second rename changes the text of the existing event; the same pointer shows that no
    // further name event took its place.
    EXPECT_EQ(Track(1).GetNameEvent(), event);
    EXPECT_STREQ(static_cast<LPCSTR>(Track(1).GetName()), "Tuba");
    history.Undo();
    EXPECT_STREQ(static_cast<LPCSTR>(Track(1).GetName()), "Horn");
    // The first undo restored "Horn". This one takes back the first rename, and the event it
    // created goes with it.
    history.Undo();
    EXPECT_EQ(Track(1).GetNameEvent(), nullptr);
}

TEST(MidiTrackNameTextTest, AStaffTracksNameEditRenamesTheStaff)
{
    test::MidiScoreGrid grid(1);
    CStaff* staff = grid.grid->GetStaff(0);
    staff->SetName("Flute");
    CMidiMeasure* measure = grid.MidiMeasure(0);
    ASSERT_NE(measure, nullptr);
    // No text is set on this event, so the "Flute" it shows can come from the staff alone.
    auto* name = new CMidiTrackNameText(grid.model.NewId());
    measure->AddEvent(*name);
    EXPECT_STREQ(static_cast<LPCSTR>(name->GetString()), "Flute") << "a staff track's event shows the staff's name";
    grid.recorder.Begin(0);
    name->ChangeString(grid.recorder, "Piccolo");
    grid.recorder.End();
    EXPECT_STREQ(static_cast<LPCSTR>(staff->GetName()), "Piccolo");
    // The edit gives the staff's abbreviation the new text too, not just its full name.
    EXPECT_STREQ(static_cast<LPCSTR>(staff->GetAbbreviation()), "Piccolo");
    EXPECT_STREQ(static_cast<LPCSTR>(name->GetString()), "Piccolo");
    grid.history.Undo();
    EXPECT_STREQ(static_cast<LPCSTR>(staff->GetName()), "Flute");
    measure->RemoveEvent(*name, true);
    EXPECT_STREQ(static_cast<LPCSTR>(staff->GetName()), "Flute") << "the staff keeps its name without an event";
}

TEST(MidiLyricTextTest, ALinkedLyricChangesItsColumnsSyllable)
{
    test::MidiScoreGrid grid(1);
    CStemChunk* stem = grid.Chord(0, 0x1000, { test::MidiScoreGrid::kE4 });
    ASSERT_NE(stem, nullptr);
    CVerticalEventChunk* column = stem->GetVerticalEvent();
    ASSERT_NE(column, nullptr);
    // The lyric lives on the stack and is linked to the column by hand instead of being added to a
    // measure.
    CMidiLyricText lyric(grid.model.NewId());
    lyric.LinkScoreObject(column);
    // These results differ from those of a lyric without a column: "la " keeps its blank inside
    // the syllable as well as giving the separator, and an empty text gives "_" with '-' instead
    // of a blank.
    const struct {
        const char* text;
        const char* syllable;
        char separator;
    } cases[] = { { "la ", "la ", ' ' }, { "", "_", '-' }, { "lo", "lo", '-' } };
    for (const auto& c : cases) {
        // Each row is a recording of its own, so a later undo takes back one text and not the
        // whole series.
        grid.recorder.Begin(0);
        lyric.ChangeString(grid.recorder, c.text);
        grid.recorder.End();
        const CLyricSyllable syllable = column->GetLyric(0);
        EXPECT_STREQ(static_cast<LPCSTR>(syllable.text), c.syllable) << c.text;
        EXPECT_EQ(syllable.separator, c.separator) << c.text;
        EXPECT_STREQ(static_cast<LPCSTR>(lyric.GetLyric().syllable.text), c.syllable) << c.text;
    }
    EXPECT_EQ(lyric.CreateParam(2), nullptr) << "a linked lyric cannot move";
    // Takes back "lo", which brings the column to the "_" left by the empty text before it.
    grid.history.Undo();
    EXPECT_STREQ(static_cast<LPCSTR>(column->GetLyric(0).text), "_");
    // Ends the link while the column still exists and before the lyric goes out of scope.
    lyric.Unlink();
}

TEST(MidiMetaTextScoreTest, InsertingIntoAScoreMeasureMakesAMetaChunkOfTheText)
{
    MidiOnlyModel model{ { { 4, 4 } } };
    test::MeasureGrid grid{ 1, 1 };
    // One document leads to both the score and the MIDI model, so an edit made on a MIDI measure
    // can be recorded in the score.
    grid.document.score = &grid.score;
    grid.document.midi = &model.model;
    COperationHistory history;
    history.SetDocument(&grid.document);
    COperationRecorder recorder{ &grid.document, &history, &grid.document.idCounter };
    // The system is linked first and then its measure. From here on, the MIDI measure stands for
    // the score measure at (0, 0).
    model.part->GetSystemAt(0)->LinkScoreObject(grid.grid->GetSystem(0));
    model.Measure(0, 1)->LinkScoreObject(grid.At(0, 0));
    // The same call that adds an event to a plain measure must here produce a chunk in the score
    // measure, so the result is looked up there and not taken from the return value.
    CMidiMetaText::Insert(recorder, 6, *model.Measure(0, 1), 0, "Coda");
    auto* chunk = dynamic_cast<CMetaEvChunk*>(grid.At(0, 0)->FindChunkByKind(MakeKind("meta")));
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(chunk->GetMetaType(), 6);
    // The chunk holds the four text bytes without a terminating zero, and the type 6 is kept
    // beside them.
    EXPECT_EQ(chunk->GetData(), (Bytes{ 'C', 'o', 'd', 'a' }));
    test::ExpectScoreReloads(grid.score, "a score with a marker chunk");
    // The links are undone in reverse order, measure before system. The grid is destroyed before
    // the model because it was declared later, so links left in place would point to score objects
    // that are gone.
    model.Measure(0, 1)->LinkScoreObject(nullptr);
    model.part->GetSystemAt(0)->LinkScoreObject(nullptr);
}

} // namespace
} // namespace ov
