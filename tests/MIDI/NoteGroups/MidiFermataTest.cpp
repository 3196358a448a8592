// The fermata group on a score: the fermata's percentage of the tempo in
// force from the onset of its note or rest to its end, the tempo before it
// afterwards; a fermata ending inside a longer, slower one hands over to
// that one's tempo; two fermatas meeting at one tick share one event; the
// events go with the note and are forgotten when destroyed elsewhere; a
// score written before its model is attached plays its fermatas and
// accelerandos.

#include "MIDI/NoteGroups/MidiFermata.h"

#include "MIDI/NoteGroups/MidiTempoGroupTestSupport.h"
#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Spans/Dynamics/AccelerandoChunkData.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using test::MidiScoreGrid;
using test::PlayedTempo;

// Each step up in the code halves the length: 480, 240 and 120 ticks.
constexpr int kHeldWhole = 2;
constexpr int kHeldHalf = 3;
constexpr int kHeldQuarter = 4;

// One measure at 120 beats per minute whose columns the tests fill.
struct FermataScore {
    // With 120 as the tempo in force the percentages give whole numbers: 25 % is 30, 50 % is 60,
    // 150 % is 180.
    FermataScore() { score.model.SetQuarterTempo(120); }

    // Every call places its column 0x1000 further on, so the order of the calls is the order in
    // time.
    CVerticalEventChunk* Column()
    {
        auto* event = new CVerticalEventChunk(score.NewId());
        event->SetPositionDirect(m_position);
        m_position += 0x1000;
        EXPECT_TRUE(score.Measure(0)->AddChunk(*event));
        return event;
    }
    // The slot is the voice. A failed insert is reported here without touching the null stem, and
    // the null is handed on, so a caller that goes on to use the chunk has to test it.
    CDurationChunk* Note(CVerticalEventChunk& column, int slot, int code)
    {
        auto* stem = dynamic_cast<CStemChunk*>(CStemChunk::Insert(score.direct, column, slot, code));
        EXPECT_NE(stem != nullptr ? CNoteChunk::Insert(score.direct, *stem, MidiScoreGrid::kG4) : nullptr, nullptr);
        return stem;
    }
    CDurationChunk* Rest(CVerticalEventChunk& column, int slot, int code)
    {
        return CRestChunk::Insert(score.direct, column, slot, code);
    }
    // The chunk takes the percentage, then the fermata.
    static CMidiFermata* Hold(CDurationChunk& chunk, int percent)
    {
        // The length goes in first because setting the fermata makes the group at once, as the
        // next lines rely on; the group then finds its percentage in place.
        chunk.SetParamRaw(CDurationChunk::kParamFermataLength, percent);
        chunk.SetParamRaw(CDurationChunk::kParamFermata, 1);
        return dynamic_cast<CMidiFermata*>(chunk.GetFermataGroup());
    }
    std::vector<PlayedTempo> Tempos() const { return test::GeneratedTempos(score); }

    MidiScoreGrid score{ 1 };
    int m_position = 0x1000;
};

// The quarter in front moves the held chunk to 120, so an event wrongly put at the start of the
// measure would show. At 50 % the tempo is 60 from 120 on and 120 again from 360, where the last
// quarter begins.
TEST(MidiFermataTest, HoldsTheNoteOrRestAtItsPercentage)
{
    struct Case {
        const char* name;
        bool rest;
        int percent;
        std::vector<PlayedTempo> tempos;
    };
    // A quarter, then the held half note (120 to 360), then a quarter.
    const Case cases[] = {
        { "50 % on a half note", false, 50, { { 120, 60 }, { 360, 120 } } },
        { "150 % speeds up", false, 150, { { 120, 180 }, { 360, 120 } } },
        { "50 % on a half rest", true, 50, { { 120, 60 }, { 360, 120 } } },
    };
    for (const Case& test : cases) {
        FermataScore fermata;
        fermata.Note(*fermata.Column(), 0, kHeldQuarter);
        CVerticalEventChunk* held = fermata.Column();
        CDurationChunk* chunk = test.rest ? fermata.Rest(*held, 0, kHeldHalf) : fermata.Note(*held, 0, kHeldHalf);
        fermata.Note(*fermata.Column(), 0, kHeldQuarter);
        ASSERT_NE(chunk, nullptr) << test.name;
        CMidiFermata* group = FermataScore::Hold(*chunk, test.percent);
        ASSERT_NE(group, nullptr) << test.name;
        EXPECT_EQ(group->GetChunk(), chunk);
        EXPECT_EQ(fermata.score.model.GetNoteGroupKind(*group), 2);
        EXPECT_EQ(group->GetStartTime(), 120) << test.name;
        EXPECT_EQ(group->GetEndTime(), 360) << test.name;
        // A rest has no note to join as a member, yet the group still has its start and end, so
        // the times cannot hang on the members.
        EXPECT_EQ(group->GetMembers().size(), test.rest ? 0u : 1u) << test.name;
        EXPECT_EQ(fermata.Tempos(), test.tempos) << test.name;
        ASSERT_NE(group->GetStartTempo(), nullptr) << test.name;
        EXPECT_EQ(group->GetStartTempo()->GetGeneratingGroup(), group);

        // Performing the measure again has to update the two events in place; a second pair would
        // make the list four long.
        fermata.score.model.RefreshMeasure(*fermata.score.Measure(0));
        EXPECT_EQ(fermata.Tempos(), test.tempos) << test.name << ": the events are reused";
        // Clearing the parameter removes the group, so the group pointer is not used after this
        // line.
        chunk->SetParamRaw(CDurationChunk::kParamFermata, 0);
        EXPECT_EQ(chunk->GetFermataGroup(), nullptr) << test.name;
        EXPECT_TRUE(fermata.Tempos().empty()) << test.name << ": gone with the fermata";
    }
}

// The whole note sets 30 at tick 0. The inner fermata takes 50 % of the score's 120, not of the 30
// in force, and so gives 60 at 120. When it ends at 240 the tempo goes back to 30, since the outer
// one still holds; 120 returns only at 480.
TEST(MidiFermataTest, AFermataEndingInsideASlowerOneHandsOverToIt)
{
    // A whole note held at 25 % in the first voice; in the second the
    // quarter from 120 to 240 held at 50 %.
    FermataScore fermata;
    // Both voices start in this column: the whole note in slot 0, the first quarter of the second
    // voice in slot 1.
    CVerticalEventChunk* first = fermata.Column();
    CDurationChunk* whole = fermata.Note(*first, 0, kHeldWhole);
    fermata.Note(*first, 1, kHeldQuarter);
    CDurationChunk* quarter = fermata.Note(*fermata.Column(), 1, kHeldQuarter);
    // These two quarters, at 240 and 360, fill the second voice up to the end of the whole note.
    fermata.Note(*fermata.Column(), 1, kHeldQuarter);
    fermata.Note(*fermata.Column(), 1, kHeldQuarter);
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(quarter, nullptr);
    ASSERT_NE(FermataScore::Hold(*whole, 25), nullptr);
    CMidiFermata* inner = FermataScore::Hold(*quarter, 50);
    ASSERT_NE(inner, nullptr);
    ASSERT_EQ(inner->GetStartTime(), 120);
    EXPECT_EQ(fermata.Tempos(), (std::vector<PlayedTempo>{ { 0, 30 }, { 120, 60 }, { 240, 30 }, { 480, 120 } }));
}

// Each fermata alone would want an event at 240: the first to restore 120, the second to start its
// 30. Only one may remain, and it must carry the 30, or the tempo at that tick would hang on the
// order of two events.
TEST(MidiFermataTest, FermatasMeetingAtOneTickShareOneEvent)
{
    // Two held halves: the first one's end event takes the second's slow
    // tempo instead of a second event at 240.
    FermataScore fermata;
    CDurationChunk* first = fermata.Note(*fermata.Column(), 0, kHeldHalf);
    CDurationChunk* second = fermata.Note(*fermata.Column(), 0, kHeldHalf);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    CMidiFermata* earlier = FermataScore::Hold(*first, 50);
    CMidiFermata* later = FermataScore::Hold(*second, 25);
    ASSERT_NE(earlier, nullptr);
    ASSERT_NE(later, nullptr);
    // Performs the measure once more now that both fermatas exist, so the result is checked in its
    // settled state.
    fermata.score.model.RefreshMeasure(*fermata.score.Measure(0));
    EXPECT_EQ(fermata.Tempos(), (std::vector<PlayedTempo>{ { 0, 60 }, { 240, 30 }, { 480, 120 } }));
    // A fermata in force can therefore have no start event of its own; code that reads
    // GetStartTempo must be ready for null.
    EXPECT_EQ(later->GetStartTempo(), nullptr) << "handed over to the earlier one's end event";
    EXPECT_NE(earlier->GetEndTempo(), nullptr);
}

TEST(MidiFermataTest, TheEventsGoWithTheNote)
{
    FermataScore fermata;
    fermata.Note(*fermata.Column(), 0, kHeldQuarter);
    CDurationChunk* held = fermata.Note(*fermata.Column(), 0, kHeldHalf);
    ASSERT_NE(held, nullptr);
    ASSERT_NE(FermataScore::Hold(*held, 50), nullptr);
    ASSERT_EQ(fermata.Tempos().size(), 2u);
    // The held chunk goes while its fermata is still set, so the group and both of its events must
    // go without the parameter being cleared first.
    held->DetachFromEvent(true);
    EXPECT_TRUE(fermata.Tempos().empty());
    // The group is looked for in the first measure of the system, the same place
    // UnlinkedScore::Tempos reads the generated events from.
    EXPECT_TRUE(fermata.score.MidiMeasure(0)->GetSystem()->GetFirstMeasure()->GetNoteGroups().empty());
}

// The group keeps pointers to its tempo events, which their measure can destroy without asking it.
// It must then drop the pointer, or the next pass would write to a dead event instead of making a
// new one.
TEST(MidiFermataTest, ATempoEventDestroyedElsewhereIsForgotten)
{
    FermataScore fermata;
    CDurationChunk* held = fermata.Note(*fermata.Column(), 0, kHeldHalf);
    ASSERT_NE(held, nullptr);
    CMidiFermata* group = FermataScore::Hold(*held, 50);
    ASSERT_NE(group, nullptr);
    CMidiTempo* start = group->GetStartTempo();
    ASSERT_NE(start, nullptr);
    // The start event is taken out through its own measure, past the group; the pointer is not
    // used afterwards.
    start->GetMeasure()->RemoveEvent(*start, true);
    EXPECT_EQ(group->GetStartTempo(), nullptr);
    fermata.score.model.RefreshMeasure(*fermata.score.Measure(0));
    // Exactly two events: the missing start is made again and the end at 240 is not doubled.
    EXPECT_EQ(fermata.Tempos(), (std::vector<PlayedTempo>{ { 0, 60 }, { 240, 120 } })) << "made again";
}

TEST(MidiFermataTest, AGroupThatGoesOnItsOwnLeavesTheChunk)
{
    FermataScore fermata;
    CDurationChunk* held = fermata.Note(*fermata.Column(), 0, kHeldHalf);
    ASSERT_NE(held, nullptr);
    CMidiFermata* group = FermataScore::Hold(*held, 50);
    ASSERT_NE(group, nullptr);
    // Deletes only the group. The chunk's fermata parameter stays set, and that is what lets the
    // refresh below build a new group; the old pointer must not be used again.
    fermata.score.model.DeleteFermataGroup(*group);
    EXPECT_EQ(held->GetFermataGroup(), nullptr);
    EXPECT_TRUE(fermata.Tempos().empty());
    held->RefreshMidiGroups();
    EXPECT_NE(held->GetFermataGroup(), nullptr) << "made again for the fermata the chunk still carries";
    EXPECT_EQ(fermata.Tempos(), (std::vector<PlayedTempo>{ { 0, 60 }, { 240, 120 } }));
}

// A score of one staff and one column, written before a MIDI model is
// attached.
struct UnlinkedScore {
    // Builds the score, its document and one part, but does not link the model, so everything a
    // test writes first exists without MIDI objects.
    UnlinkedScore()
    {
        document.score = &score;
        score.SetDocument(&document);
        part = new CPart(NewId());
        score.AddPart(part);
        part->AttachNew(&score);
        part->GetSystemManager()->GetSystem(0)->SetWidth(0x2000);
    }
    // Draws on the document's counter, the one the recorder is given too, so ids from both sources
    // do not collide.
    DWORD NewId() { return static_cast<DWORD>(++document.idCounter); }
    CMeasure* Measure() const { return part->GetSystemManager()->GetSystem(0)->GetMeasure(0); }
    CStemChunk* Quarter(int position)
    {
        auto* event = new CVerticalEventChunk(NewId());
        event->SetPositionDirect(position);
        EXPECT_TRUE(Measure()->AddChunk(*event));
        auto* stem = dynamic_cast<CStemChunk*>(CStemChunk::Insert(direct, *event, -1, kHeldQuarter));
        EXPECT_NE(stem != nullptr ? CNoteChunk::Insert(direct, *stem, MidiScoreGrid::kG4) : nullptr, nullptr);
        return stem;
    }
    // Before the model is linked the measure has no MIDI object, so the cast gives null and the
    // result is empty. Afterwards only tempo events with a generating group count, which leaves
    // out any tempo set by other means.
    std::vector<PlayedTempo> Tempos() const
    {
        std::vector<PlayedTempo> tempos;
        const auto* measure = dynamic_cast<const CMidiMeasure*>(Measure()->GetMidiObject());
        const CMidiMeasure* first = measure != nullptr ? measure->GetSystem()->GetFirstMeasure() : nullptr;
        // Without a MIDI measure the loop runs over an empty temporary list, which lives until the
        // loop ends.
        for (const CMidiTrackEvent* event : first != nullptr ? first->GetEvents() : CMidiMeasure::EventList()) {
            const auto* tempo = dynamic_cast<const CMidiTempo*>(event);
            if (tempo != nullptr && tempo->GetGeneratingGroup() != nullptr)
                tempos.push_back({ tempo->GetAbsoluteTime(), tempo->GetBpm() });
        }
        return tempos;
    }

    CChunkBoxPool boxes;
    CChunkHitAreaPool hitAreas;
    // Members are destroyed in reverse order, so the recorder and the model go before the score,
    // and the score before the document it points to. Keep this order when adding members.
    test::FakeScoreDocument document;
    CScore score;
    test::FakeMidiDocument midiDocument;
    CMidi model{ &midiDocument };
    CPart* part = nullptr;
    COperationRecorder direct{ &document, nullptr, &document.idCounter };
};

// Linking has to find marks that were written earlier and make their groups. The fermata halves
// 100 to 50 from 120 to 240. The accelerando changes every 48 ticks by a ninth of the way from 100
// to 200, with fractions cut off: the fifth step is 100 + 500 / 9 = 155 at tick 240. The ninth
// reaches 200 at 432, and at 480 the tempo returns to 100.
TEST(MidiFermataTest, AScoreWrittenBeforeItsModelPlaysItsTempoMarks)
{
    struct Case {
        const char* name;
        bool fermata;
        std::vector<PlayedTempo> tempos;
    };
    const Case cases[] = {
        { "a fermata at 50 % on the second quarter", true, { { 120, 50 }, { 240, 100 } } },
        { "an accelerando 100 to 200 % over the measure",
          false,
          { { 48, 111 }, { 96, 122 }, { 144, 133 }, { 192, 144 }, { 240, 155 }, { 288, 166 }, { 336, 177 },
            { 384, 188 }, { 432, 200 }, { 480, 100 } } },
    };
    // The score's default tempo: 100 beats per minute.
    for (const Case& test : cases) {
        UnlinkedScore written;
        std::vector<CStemChunk*> stems;
        for (int index = 0; index < 4; ++index)
            stems.push_back(written.Quarter(0x1000 * (index + 1)));
        if (test.fermata) {
            // The same order as in FermataScore::Hold, though with no model attached no group is
            // made yet.
            stems[1]->SetParamRaw(CDurationChunk::kParamFermataLength, 50);
            stems[1]->SetParamRaw(CDurationChunk::kParamFermata, 1);
        } else {
            // The span runs from before the first column at 0x1000 to past the last at 0x4000, so
            // all four quarters lie within it.
            CAccelerandoChunkData* span = CreateAccelerandoSpan(written.direct, *written.Measure(), 0x0800,
                                                                *written.Measure(), 0x7000,
                                                                CAccelerandoChunkData::kAccelerando);
            ASSERT_NE(span, nullptr) << test.name;
            span->SetStartEndPercent(written.direct, 100, 200);
        }
        // Shows that the events checked after the next line come from linking alone.
        EXPECT_TRUE(written.Tempos().empty()) << test.name;
        written.score.LinkMidi(written.model, true);
        EXPECT_EQ(written.Tempos(), test.tempos) << test.name;
    }
}

} // namespace
} // namespace ov
