// Notated values of converted measures: lengths broken at beat lines and at
// the voice's own times into plain and dotted values with ties, rests only
// at the whole-note grid, tuplets for runs that only fit a tuplet ratio,
// the whole-measure rest of an empty voice, ties across a barline, untied
// tablature pieces, and time signatures that give a beat no ticks.

#include "MIDI/Conversion/NotatedValues.h"

#include "MIDI/Conversion/ConversionTestSupport.h"
#include "MIDI/Conversion/VoiceGroupTable.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Durations/TabulatureStemChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Chunks/Notes/TabulatureNoteChunk.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Spans/TupletChunkData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace ov {
namespace {

using test::ConversionModel;

// Score duration units in one 1/512 of a whole note.
constexpr int kUnitsPer512th = 43008 * 4 / 512;

// What the measure holds in the voice, event by event: "n" note stem, "t"
// tablature stem or "r" rest, the duration code, ".dots" when dotted, "@"
// the time in 1/512, "~" when the (first) head is tied on, "[text]" for a
// tuplet.
std::vector<std::string> Written(const CMeasure& measure, int voice = 0)
{
    std::vector<CVerticalEventChunk*> events;
    measure.CollectVerticalEvents(events);
    std::vector<std::string> written;
    for (const CVerticalEventChunk* event : events) {
        const auto* chunk = dynamic_cast<const CDurationChunk*>(event->GetVoiceChunk(voice));
        if (chunk == nullptr)
            continue;
        const auto* stem = dynamic_cast<const CStemChunk*>(chunk);
        std::string text = stem != nullptr ? "n" : dynamic_cast<const CRestChunk*>(chunk) != nullptr ? "r" : "t";
        text += std::to_string(chunk->GetDurationCode());
        if (chunk->GetDots() != 0)
            text += "." + std::to_string(chunk->GetDots());
        text += "@" + std::to_string(event->GetTimeOffset() / kUnitsPer512th);
        const auto* head = stem != nullptr ? dynamic_cast<const CNoteChunk*>(stem->GetNote(0)) : nullptr;
        if (head != nullptr && head->GetTiedTo() != nullptr)
            text += "~";
        if (chunk->GetTupletCount() != 0)
            text += "[" + std::string(static_cast<const char*>(chunk->GetTuplet(0)->GetText())) + "]";
        written.push_back(text);
    }
    return written;
}

// A MIDI track of the time signature beside a score row of the same, each
// MIDI measure converted into its score measure.
struct Scene {
    explicit Scene(std::pair<int, int> signature = { 4, 4 }, int division = 480, bool tablature = false)
        : model(division, { signature, signature })
    {
        for (int column = 0; column < 2; ++column)
            grid.grid->GetSystem(column)->SetTimeSignature(recorder, signature.first, signature.second);
        if (tablature) {
            grid.At(0, 0)->SetStaffLines(6);
            CClefChunk clef(0);
            clef.SetKindDirect(CClefChunk::kTablature);
            grid.At(0, 0)->CreateStartClef(clef, grid.NewId());
        }
    }

    CMeasure& Score(int column) const { return *grid.At(0, column); }

    // Voices assigned, then each used voice (voice 0 when none is)
    // written; false when a voice was refused.
    bool Convert(int column)
    {
        if (!assigned) {
            CVoiceGroupTable groups(3);
            model.Track().AssignVoices(groups);
            assigned = true;
        }
        CMidiMeasure& measure = model.Measure(column);
        const auto voices = CNotatedValues::CollectVoiceEvents(measure);
        CNotatedValues writer(measure, Score(column), recorder, 0);
        bool done = true;
        bool any = false;
        for (int voice = 0; voice < CNotatedValues::kVoiceCount; ++voice) {
            if (measure.IsVoiceUsed(voice)) {
                any = true;
                done = writer.ConvertVoice(voices[static_cast<std::size_t>(voice)], voice) && done;
            }
        }
        return any ? done : writer.ConvertVoice(voices[0], 0);
    }

    test::MeasureGrid grid{ 1, 2 };
    COperationRecorder recorder{ &grid.document, nullptr, &grid.document.idCounter };
    ConversionModel model;
    bool assigned = false;
};

struct NotatedCase {
    const char* what;
    std::vector<std::pair<LONG, LONG>> notes;  // (tick, ticks) at division 480
    std::vector<std::string> written;
};

TEST(NotatedValuesTest, WrittenMeasuresInFourFour)
{
    // 3.75 ticks to 1/512 of a whole note.
    const NotatedCase cases[] = {
        { "64+192: one dotted quarter, cut only at its own times", { { 240, 720 } }, { "r5@0", "n4.1@64", "r3@256" } },
        { "0+320: a half tied to an eighth", { { 0, 1200 } }, { "n3@0~", "n5@256", "r4.1@320" } },
        { "96+320: sixteenth, half, sixteenth", { { 360, 1200 } },
          { "r5.1@0", "n6@96~", "n3@128~", "n6@384", "r5.1@416" } },
        { "96+288: sixteenth tied to a half", { { 360, 1080 } }, { "r5.1@0", "n6@96~", "n3@128", "r4@384" } },
        { "eighth triplets", { { 0, 160 }, { 160, 160 }, { 320, 160 } },
          { "n5@0[3]", "n5@42[3]", "n5@85[3]", "r3.1@128" } },
        { "a rest from 64 to the end is one rest", { { 0, 240 } }, { "n5@0", "r3.2@64" } },
        { "a half rest at 256", { { 0, 960 } }, { "n3@0", "r3@256" } },
        { "an empty voice has the whole-measure rest", {}, { "r2@0" } },
    };
    for (const NotatedCase& c : cases) {
        Scene scene;
        int pitch = 60;
        for (const auto& [time, length] : c.notes)
            scene.model.Note(0, time, length, pitch++);
        ASSERT_TRUE(scene.Convert(0)) << c.what;
        EXPECT_EQ(Written(scene.Score(0)), c.written) << c.what;
    }
}

TEST(NotatedValuesTest, TwoTripletsAndAPlainEighthMakeNoTuplet)
{
    Scene scene;
    scene.model.Note(0, 0, 160, 60);
    scene.model.Note(0, 160, 160, 62);
    scene.model.Note(0, 320, 240, 64);
    ASSERT_TRUE(scene.Convert(0));
    const std::vector<std::string> written = Written(scene.Score(0));
    ASSERT_FALSE(written.empty());
    for (const std::string& chunk : written)
        EXPECT_EQ(chunk.find('['), std::string::npos) << chunk;
    // The two notes are split and tied into values that fit; the eighth is
    // written as it is.
    EXPECT_EQ(written.front(), "n6@0~");
    EXPECT_EQ(std::count_if(written.begin(), written.end(),
                            [](const std::string& chunk) { return chunk.rfind("n5@", 0) == 0; }),
              1);
}

TEST(NotatedValuesTest, DottedValuesAreNoTupletMembers)
{
    // 9/8: three dotted quarters fill the measure.
    Scene scene({ 9, 8 });
    for (LONG time : { 0, 720, 1440 })
        scene.model.Note(0, time, 720);
    ASSERT_TRUE(scene.Convert(0));
    EXPECT_EQ(Written(scene.Score(0)), (std::vector<std::string>{ "n4.1@0", "n4.1@192", "n4.1@384" }));
}

TEST(NotatedValuesTest, ALengthOfFiveBeatsIsWrittenTied)
{
    Scene scene({ 5, 4 });
    scene.model.Note(0, 0, 2400);
    ASSERT_TRUE(scene.Convert(0));
    EXPECT_EQ(Written(scene.Score(0)), (std::vector<std::string>{ "n2@0~", "n4@512" }));
}

TEST(NotatedValuesTest, PiecesAreTiedAcrossTheBarline)
{
    Scene scene;
    CMidiNote* note = scene.model.Note(0, 1440, 960);
    CMidiNote* next = note->GetNextTie();
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(scene.Convert(0));
    ASSERT_TRUE(scene.Convert(1));
    EXPECT_EQ(Written(scene.Score(0)), (std::vector<std::string>{ "r3.1@0", "n4@384" }));
    EXPECT_EQ(Written(scene.Score(1)), (std::vector<std::string>{ "n4@0", "r3.1@128" }));
    ASSERT_NE(note->GetFirstHead(), nullptr);
    EXPECT_EQ(note->GetLastHead(), note->GetFirstHead());

    // The conversion links each MIDI measure with its score measure once
    // it is written.
    scene.model.Measure(0).LinkScoreObject(&scene.Score(0));
    scene.model.Measure(1).LinkScoreObject(&scene.Score(1));
    CNotatedValues::TieAcrossMeasures(scene.recorder, { { note, next } }, scene.grid.part);
    EXPECT_EQ(Written(scene.Score(0)), (std::vector<std::string>{ "r3.1@0", "n4@384~" }));
    const auto* head = dynamic_cast<const CNoteChunk*>(note->GetFirstHead());
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->GetTiedTo(), next->GetFirstHead());

    // Once tied, the pair changes nothing more.
    CNotatedValues::TieAcrossMeasures(scene.recorder, { { note, next } }, scene.grid.part);
    EXPECT_EQ(head->GetTiedTo(), next->GetFirstHead());
}

TEST(NotatedValuesTest, ARewrittenNoteKeepsItsOldHeadsProperties)
{
    Scene scene;
    // The head the note stood for, in the other column.
    CNoteChunk* old = scene.Score(1).AddNote(scene.recorder, 60, 0.0, 0x80, 0);
    ASSERT_NE(old, nullptr);
    CStemChunk* oldStem = old->GetStem();
    oldStem->SetStemLength(scene.recorder, 0x900);
    oldStem->SetArticulation(scene.recorder, 1, true);
    oldStem->SetParam(scene.recorder, CDurationChunk::kParamFermata, 1);
    oldStem->SetParam(scene.recorder, CDurationChunk::kParamFermataLength, 50);
    old->SetHeadShape(scene.recorder, 2);

    CMidiNote* note = scene.model.Note(0, 0, 1200);
    note->StoreVelocities(90, 90, true);
    note->LinkToChunk(old);
    ASSERT_TRUE(scene.Convert(0));
    ASSERT_EQ(Written(scene.Score(0)), (std::vector<std::string>{ "n3@0~", "n5@256", "r4.1@320" }));

    int heads = 0;
    for (const CNoteChunk* head = dynamic_cast<const CNoteChunk*>(note->GetFirstHead()); head != nullptr;
         head = head->GetTiedTo(), ++heads) {
        const CStemChunk* stem = head->GetStem();
        ASSERT_NE(stem, nullptr);
        EXPECT_EQ(stem->GetStoredStemLength(), 0x900);
        EXPECT_TRUE(stem->GetArticulations().HasMarksAbove());
        EXPECT_EQ(stem->GetParam(CDurationChunk::kParamFermata), 1);
        EXPECT_EQ(stem->GetParam(CDurationChunk::kParamFermataLength), 50);
        EXPECT_EQ(head->GetParam(CNoteChunk::kParamHeadShape), 2);
        EXPECT_EQ(head->GetParam(CNoteChunk::kParamVelocity), 90) << "no dynamic in force";
    }
    EXPECT_EQ(heads, 2) << "both tied pieces";
}

TEST(NotatedValuesTest, TablaturePiecesStayUntied)
{
    Scene scene({ 4, 4 }, 480, true);
    scene.model.Note(0, 0, 1200, 57);
    ASSERT_TRUE(scene.Convert(0));
    EXPECT_EQ(Written(scene.Score(0)), (std::vector<std::string>{ "t3@0", "t5@256", "r4.1@320" }));
    // Both pieces are fret numbers, which take no ties.
    CMidiNote* note = dynamic_cast<CMidiNote*>(scene.model.Measure(0).GetEvents().front());
    ASSERT_NE(note, nullptr);
    EXPECT_NE(dynamic_cast<CTabulatureNoteChunk*>(note->GetFirstHead()), nullptr);
    EXPECT_NE(dynamic_cast<CTabulatureNoteChunk*>(note->GetLastHead()), nullptr);
    EXPECT_NE(note->GetFirstHead(), note->GetLastHead());
}

TEST(NotatedValuesTest, ABeatWithoutTicksIsRefused)
{
    // Division 1 in 3/8: a beat of 4 / 8 ticks.
    Scene scene({ 3, 8 }, 1);
    scene.model.Note(0, 0, 1);
    EXPECT_FALSE(scene.Convert(0));
    EXPECT_EQ(scene.Score(0).CountVerticalEvents(), 0);
}

TEST(NotatedValuesTest, UnitsAndGrids)
{
    struct Case {
        int value;
        bool dotted;
        int roundedUpTo128;
    };
    const Case cases[] = {
        { 0, true, 0 },       { 128, true, 128 },  { 192, true, 256 },  { 448, true, 512 },
        { 320, false, 384 },  { 96, true, 128 },   { 42, false, 128 },  { 130, false, 256 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CNotatedValues::IsDottedForm(c.value), c.dotted) << c.value;
        EXPECT_EQ(CNotatedValues::RoundUpToGrid(c.value, 128), c.roundedUpTo128) << c.value;
    }
    struct TupletCase {
        LONG ticks;  // at 480 a quarter, 128 units a beat
        bool member;
        int normal;
        int actual;
        int written;
    };
    const TupletCase tuplets[] = {
        { 240, false, 0, 0, 0 },   // plain eighth
        { 720, false, 0, 0, 0 },   // dotted quarter
        { 160, true, 2, 3, 64 },   // triplet eighth
        { 320, true, 2, 3, 128 },  // triplet quarter
    };
    for (const TupletCase& c : tuplets) {
        CNotatedValues::STuplet tuplet;
        EXPECT_EQ(CNotatedValues::DetectTuplet(128, 480, c.ticks, tuplet), c.member) << c.ticks;
        EXPECT_EQ(tuplet.normal, c.normal) << c.ticks;
        EXPECT_EQ(tuplet.actual, c.actual) << c.ticks;
        EXPECT_EQ(tuplet.written, c.written) << c.ticks;
    }
}

} // namespace
} // namespace ov
