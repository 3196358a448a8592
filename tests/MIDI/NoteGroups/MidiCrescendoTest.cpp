// The crescendo group on real MIDI notes: velocities along the straight
// line from the span's begin to its end velocity by the notes' onsets.

#include "MIDI/NoteGroups/MidiCrescendo.h"

#include "MIDI/MidiScoreTestSupport.h"
#include "Score/Spans/Dynamics/CrescendoChunkData.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using test::MidiScoreGrid;

// A crescendo whose velocities are given.
class FixedRampSpan : public CCrescendoChunkData {
public:
    // The ends of the ramp come from the constructor through the two overridden getters, so the
    // expected velocities do not depend on any dynamics in the score.
    FixedRampSpan(DWORD id, int begin, int end) : CCrescendoChunkData(id, 1), m_begin(begin), m_end(end) {}
    int GetBeginVelocity() const override { return m_begin; }
    int GetEndVelocity() const override { return m_end; }

private:
    int m_begin;
    int m_end;
};

// The group is filled in a fixed order: created for the span, cleared, given its heads one by one,
// then recomputed. Over the onsets 0 to 480 a note gets begin + (end - begin) * onset / 480, so 50
// to 90 gives 50 + 40 * 120 / 480 = 60 at tick 120. Results stop at 127, and equal ends leave the
// written 85 alone instead of setting 60.
TEST(MidiCrescendoTest, RampsTheVelocitiesByOnset)
{
    struct Case {
        const char* name;
        int begin;
        int end;
        std::vector<int> played;
    };
    // Notes at 0, 120, 240 and 480 ticks (velocity 85 each).
    const Case cases[] = {
        { "crescendo 50 to 90", 50, 90, { 50, 60, 70, 90 } },
        { "diminuendo 90 to 10", 90, 10, { 90, 70, 50, 10 } },
        { "equal velocities", 60, 60, { 85, 85, 85, 85 } },
        { "beyond 127", 100, 200, { 100, 125, 127, 127 } },
    };
    for (const Case& test : cases) {
        MidiScoreGrid score(2);
        std::vector<CNoteChunk*> heads;
        for (int index = 0; index < 3; ++index)
            heads.push_back(MidiScoreGrid::Head(score.Chord(0, 0x1000 * (index + 1), { MidiScoreGrid::kG4 })));
        // The quarter at 360 is kept out of the heads, so the group never gets it. The gap it
        // leaves shows that the ramp follows onsets: by note count the third head would not lie at
        // the middle value.
        score.Chord(0, 0x4000, { MidiScoreGrid::kB4 });
        heads.push_back(MidiScoreGrid::Head(score.Chord(1, 0x1000, { MidiScoreGrid::kG4 })));
        FixedRampSpan span(score.NewId(), test.begin, test.end);
        CMidiSyncObject* group = score.model.CreateCrescendoGroup(span);
        ASSERT_NE(group, nullptr) << test.name;
        EXPECT_EQ(span.GetMidiObject(), group);
        EXPECT_EQ(score.model.GetNoteGroupKind(*group), 3);
        score.model.ClearCrescendoGroup(*group);
        // Each head is passed with its own measure, as the last one lies in the second.
        for (CNoteChunk* head : heads)
            score.model.AddCrescendoNote(*group, *head, *head->GetMeasure());
        score.model.RecomputeCrescendoGroup(*group);
        for (std::size_t index = 0; index < heads.size(); ++index) {
            const CMidiNote* note = MidiScoreGrid::MidiNoteOf(*heads[index]);
            ASSERT_NE(note, nullptr);
            EXPECT_EQ(note->GetVelocity(), test.played[index]) << test.name << " " << index;
            EXPECT_EQ(note->GetSecondVelocity(), test.played[index]) << test.name << " " << index;
        }
        // The span outlives the group here, so it lets go of the group before that is deleted.
        span.UnlinkMidi();
        score.model.DeleteCrescendoGroup(*group);
        EXPECT_EQ(MidiScoreGrid::MidiNoteOf(*heads[1])->GetVelocity(), 85) << test.name << ": the ramp goes with it";
    }
}

} // namespace
} // namespace ov
