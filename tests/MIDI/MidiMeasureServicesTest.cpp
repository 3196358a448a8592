// The MIDI measure's services over its whole content: the key signature of
// its track, the voices its notes use.

#include "MIDI/MidiMeasure.h"

#include "MIDI/MidiMetaKeySignature.h"
#include "MIDI/MidiModelTestSupport.h"
#include "MIDI/MidiNote.h"
#include "MIDI/MidiScoreColumnFixture.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/ScoreTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace ov {
namespace {

using test::MidiOnlyModel;

CMidiNote* AddNote(MidiOnlyModel& m, CMidiMeasure& measure, LONG time, LONG duration, int pitch, int voice)
{
    auto* note = new CMidiNote(m.model.NewId(), pitch, 80, time, duration);
    note->StoreVoice(voice);
    measure.AddEvent(*note);
    return note;
}

TEST(MidiMeasureTest, KeySignatureOfTheTrackOrTheFirstTrack)
{
    const struct {
        const char* what;
        int firstTrackKey; // 99: none
        int ownKey;        // 99: none
        bool fallback;
        int found; // 99: none
    } cases[] = {
        { "own key", 3, -2, false, -2 },
        { "own key before the first track's", 3, -2, true, -2 },
        { "none of its own", 3, 99, false, 99 },
        { "the first track's", 3, 99, true, 3 },
        { "none anywhere", 99, 99, true, 99 },
    };
    for (const auto& c : cases) {
        MidiOnlyModel m({ { 4, 4 }, { 4, 4 } }, 2);
        if (c.firstTrackKey != 99)
            m.Measure(0, 0)->SetTrackKeySignature(c.firstTrackKey, 0);
        if (c.ownKey != 99)
            m.Measure(0, 2)->SetTrackKeySignature(c.ownKey, 1);
        const CMidiMetaKeySignature* key = m.Measure(1, 2)->GetKeySignature(c.fallback);
        if (c.found == 99) {
            EXPECT_EQ(key, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(key, nullptr) << c.what;
        EXPECT_EQ(key->GetKey(), c.found) << c.what << ": in force from the system before";
    }
}

TEST(MidiMeasureTest, TrackKeySignatureSetAndRemovedInItsSystem)
{
    MidiOnlyModel m({ { 4, 4 }, { 4, 4 } });
    CMidiMeasure& first = *m.Measure(0, 1);
    CMidiMeasure& second = *m.Measure(1, 1);
    first.SetTrackKeySignature(2, 0);
    second.SetTrackKeySignature(-4, 1);
    EXPECT_EQ(second.GetEventCount(), 1);
    second.RemoveKeySignature();
    EXPECT_EQ(second.GetEventCount(), 0);
    ASSERT_NE(second.GetKeySignature(false), nullptr);
    EXPECT_TRUE(second.GetKeySignature(false)->Is(2, 0)) << "the earlier key is in force again";
    second.RemoveKeySignature();
    EXPECT_EQ(first.GetEventCount(), 1) << "a key of an earlier system stays";
}

TEST(MidiMeasureTest, KeySignatureSetOnAnUnlinkedMeasure)
{
    MidiOnlyModel m({ { 4, 4 }, { 4, 4 } });
    test::FakeScoreDocument document;
    document.midi = &m.model;
    COperationHistory history;
    history.SetDocument(&document);
    COperationRecorder recorder(&document, &history, &m.document.idCounter);
    CMidiMeasure& measure = *m.Measure(1, 1);
    measure.AddEvent(*new CMidiNote(m.model.NewId(), 60, 80, 0, 120));

    // The callers make one step of the change.
    const auto set = [&](int key, int mode) {
        recorder.Begin(0);
        CMidiMetaKeySignature* answer = measure.SetKeySignature(recorder, key, mode);
        recorder.End();
        return answer;
    };
    EXPECT_EQ(set(-3, 1), nullptr) << "none was in force";
    CMidiMetaKeySignature* inserted = measure.GetKeySignature(false);
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(inserted->GetMeasure(), &measure);
    EXPECT_EQ(inserted->GetTime(), 0);
    EXPECT_TRUE(inserted->Is(-3, 1));
    EXPECT_EQ(measure.GetEvents().front(), inserted) << "in front of the note at its tick";

    EXPECT_EQ(set(2, 0), inserted) << "the key in force changes";
    EXPECT_TRUE(inserted->Is(2, 0));
    history.Undo();
    EXPECT_TRUE(inserted->Is(-3, 1));
    history.Undo();
    EXPECT_EQ(measure.GetKeySignature(false), nullptr);
}

class MidiMeasureLinkedTest : public test::MidiScoreColumnFixture {};

TEST_F(MidiMeasureLinkedTest, KeySignatureSetThroughTheScoreMeasure)
{
    auto* event = new CMidiMetaKeySignature(model.model.NewId());
    Measure().AddEvent(*event);
    recorder.Begin(0);
    EXPECT_EQ(Measure().SetKeySignature(recorder, -3, 1), event) << "the event in force";
    recorder.End();
    const CKeySignatureChunk* key = grid.At(0, 0)->GetKeySignature();
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->GetCount(), 3);
    EXPECT_EQ(key->GetAccidentalKind(), CKeySignatureChunk::kFlats);
    EXPECT_EQ(event->GetMode(), 1) << "the score has no mode: the event takes it";
    history.Undo();
    EXPECT_EQ(grid.At(0, 0)->GetKeySignature(), nullptr);
    EXPECT_EQ(event->GetMode(), 0);
}

TEST(MidiMeasureTest, VoicesOfItsNoteOns)
{
    const struct {
        const char* what;
        std::vector<int> voices;
        std::array<bool, 4> used;
    } cases[] = {
        { "none", {}, { false, false, false, false } },
        { "voices 0 and 2", { 2, 0, 2 }, { true, false, true, false } },
        { "a note without voice", { -1, 3 }, { false, false, false, true } },
    };
    for (const auto& c : cases) {
        MidiOnlyModel m({ { 4, 4 } });
        CMidiMeasure& measure = *m.Measure(0, 1);
        measure.SetVoiceUsed(1, true);
        LONG time = 0;
        for (const int voice : c.voices)
            AddNote(m, measure, time += 10, 5, 60, voice);
        measure.CollectVoices();
        for (int voice = 0; voice < CMidiMeasure::kVoiceCount; ++voice)
            EXPECT_EQ(measure.IsVoiceUsed(voice), c.used[static_cast<std::size_t>(voice)]) << c.what << ", " << voice;
    }
}

} // namespace
} // namespace ov
