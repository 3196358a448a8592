// The voice assignment of a track's notes: chords by start and end, one
// voice per sounding chord, slots freed at note ends and kept busy by a note
// that goes on into the next measure, two notes of one pitch apart, chords
// spread over idle voices, the voices each measure uses, and a voice count
// above 3 taken as 3.

#include "MIDI/Conversion/VoiceGroupTable.h"

#include "MIDI/Conversion/ConversionTestSupport.h"
#include "MIDI/Conversion/VoiceTimeline.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using test::ConversionModel;

// One note to place: the measure it starts in, its start tick counted from that measure's start,
// its length and its pitch. A length may run past the measure's end, as with 960 + 1440 = 2400 in
// a measure of 1920 ticks, which leaves 480 ticks for measure 1.
struct NoteRow {
    int system;
    LONG time;
    LONG duration;
    int pitch;
};

// Expected voices are listed per piece, not per note, so a note that crosses the barline takes two
// entries in a row. The value -1 stands for a piece that was given no voice.
struct VoiceCase {
    const char* what;
    int voiceCount;
    std::vector<NoteRow> notes;
    std::vector<int> voices;  // of the notes' pieces in the order given
    std::vector<int> used;    // voices marked used in measure 0
};

// A voice count of N offers voices 0 to N: with 0 there is only voice 0, with 1 there are two
// voices. The same pair of equal pitches therefore splits into 0 and 1 under a count of 1, but
// shares voice 0 under a count of 0.
TEST(VoiceGroupTableTest, VoicesOfATrack)
{
    // Division 480: 1920 ticks a measure.
    const VoiceCase cases[] = {
        { "N = 0: a group that starts while another sounds gets none", 0,
          { { 0, 0, 960, 60 }, { 0, 480, 960, 64 }, { 0, 1440, 240, 62 } }, { 0, -1, 0 }, { 0 } },
        { "N = 3: a held note keeps voice 0, the short ones share voice 1", 3,
          { { 0, 0, 1920, 48 }, { 0, 480, 240, 60 }, { 0, 720, 240, 62 }, { 0, 960, 240, 64 } },
          { 0, 1, 1, 1 }, { 0, 1 } },
        { "a chord alone while voice 1 is idle is spread to it", 1,
          { { 0, 0, 960, 60 }, { 0, 0, 480, 55 }, { 0, 960, 960, 64 }, { 0, 960, 960, 67 } },
          { 0, 1, 0, 1 }, { 0, 1 } },
        { "a chord crossed by another note stays together", 1,
          { { 0, 0, 480, 55 }, { 0, 960, 960, 64 }, { 0, 960, 960, 67 }, { 0, 1200, 240, 72 } },
          { 0, 0, 0, 1 }, { 0, 1 } },
        { "one pitch twice takes two voices", 1, { { 0, 0, 480, 60 }, { 0, 0, 480, 60 } }, { 0, 1 }, { 0, 1 } },
        { "one pitch twice without a second voice shares one", 0, { { 0, 0, 480, 60 }, { 0, 0, 480, 60 } },
          { 0, 0 }, { 0 } },
        { "a note ending in the next measure keeps its slot busy", 1,
          { { 0, 960, 1440, 60 }, { 0, 1440, 240, 64 }, { 1, 600, 100, 65 } }, { 0, 0, 1, 0 }, { 0, 1 } },
        { "a voice count above 3 gives out voices 0 to 3 only", 9,
          { { 0, 0, 100, 60 }, { 0, 0, 200, 61 }, { 0, 0, 300, 62 }, { 0, 0, 400, 63 }, { 0, 0, 500, 64 } },
          { 0, 1, 2, 3, -1 }, { 0, 1, 2, 3 } },
    };
    for (const VoiceCase& c : cases) {
        // A new model for each case keeps stored voices and used flags from leaking into the next
        // one. The second measure gives a crossing note somewhere to continue.
        ConversionModel model(480, { { 4, 4 }, { 4, 4 } });
        std::vector<CMidiNote*> pieces;
        for (const NoteRow& row : c.notes) {
            CMidiNote* note = model.Note(row.system, row.time, row.duration, row.pitch);
            // Following the ties from the first piece puts continuations directly behind it, which
            // is the order the expected voices rely on.
            for (CMidiNote* piece = note; piece != nullptr; piece = piece->GetNextTie())
                pieces.push_back(piece);
        }
        CVoiceGroupTable groups(c.voiceCount);
        EXPECT_LE(groups.GetVoiceCount(), 3) << c.what;
        model.Track().AssignVoices(groups);
        std::vector<int> voices;
        for (const CMidiNote* piece : pieces)
            voices.push_back(piece->GetVoice());
        EXPECT_EQ(voices, c.voices) << c.what;
        std::vector<int> used;
        // Scanning upwards yields the used voices in ascending order, as the expected lists are
        // written.
        for (int voice = 0; voice < CMidiMeasure::kVoiceCount; ++voice) {
            if (model.Measure(0).IsVoiceUsed(voice))
                used.push_back(voice);
        }
        EXPECT_EQ(used, c.used) << c.what;
        EXPECT_TRUE(groups.GetGroups().empty()) << "cleared after the pass";
    }
}

// CollectVoices rebuilds the flags from the voices stored in the notes, so a flag set beforehand
// must not survive it.
TEST(VoiceGroupTableTest, UsedFlagsAreReadFromTheNotes)
{
    ConversionModel model(480, { { 4, 4 } });
    model.Note(0, 0, 480)->StoreVoice(2);
    model.Note(0, 480, 480)->StoreVoice(7);
    // This stale flag has no note behind it, since the two notes hold voices 2 and 7.
    model.Measure(0).SetVoiceUsed(0, true);
    model.Measure(0).CollectVoices();
    EXPECT_FALSE(model.Measure(0).IsVoiceUsed(0));
    EXPECT_TRUE(model.Measure(0).IsVoiceUsed(2));
    EXPECT_FALSE(model.Measure(0).IsVoiceUsed(7)) << "no fifth slot";
    EXPECT_FALSE(model.Measure(0).IsVoiceUsed(-1));
}

// Calls at equal times fall into one point, so the six calls make four points: 0, 100, 200 and
// 300.
TEST(VoiceGroupTableTest, TimePointsAccumulateTheSoundingNotes)
{
    CVoiceTimeline points;
    points.AddNoteOn(0, 0);
    points.AddNoteOn(0, 0);
    points.AddNoteOn(100, 1);
    points.AddNoteOff(200, 1);
    points.AddNoteOff(300, 0);
    points.AddNoteOff(300, 0);
    // The flags tell which voices are in use, here 0 and 1. Accumulate turns the on and off calls
    // into running counts and has to run before the points are read.
    points.Accumulate({ true, true, false, false });
    const std::vector<CVoiceTimeline::SPoint>& list = points.GetPoints();
    ASSERT_EQ(list.size(), 4u);
    const int sounding[] = { 2, 3, 2, 0 };
    const int freeCounts[] = { 1, 0, 1, 2 };
    // Surplus is the number of sounding notes beyond one per busy voice. At 100 three notes sound
    // in two voices, which gives 1; at 300 nothing sounds, which gives 0.
    const int surplus[] = { 1, 1, 1, 0 };
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].sounding, sounding[i]) << "point " << i;
        EXPECT_EQ(list[i].freeCount, freeCounts[i]) << "point " << i;
        EXPECT_EQ(list[i].surplus, surplus[i]) << "point " << i;
    }
    EXPECT_TRUE(list[0].free[1]);
    EXPECT_FALSE(list[0].free[2]) << "an unused voice is never free";
}

} // namespace
} // namespace ov
