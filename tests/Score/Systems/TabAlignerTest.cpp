// Tablature alignment: note records filed by pitch, matching two events by
// pitch classes, pairing the events of one measure with the one allowed
// skip and the walk back from the end, choosing the staff pairs, and the
// rhythm (values, dots, second voice, beams, tuplets) that a matched
// tablature staff takes from the notation staff above it.

#include "Score/Systems/TabAligner.h"

#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Durations/TabulatureStemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Chunks/Notes/TabulatureNoteChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Spans/Beams/BeamChunkData.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Spans/TupletChunkData.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/NoteRecord.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace ov {
namespace {

// Default six-string tuning, lowest string first.
constexpr int kTabAlignerOpen[] = { 52, 57, 62, 67, 71, 76 };
// Treble-clef staff positions (own staff) and their pitches.
struct TabAlignerPitch {
    // Counts staff steps, one unit per line or space: G4 at 0x88002 lies two steps above E4 at
    // 0x88000, and C5 lies five above it.
    int position;
    // Counts semitones on the same scale as the open strings, so a notation head and a fretted
    // note can be compared directly.
    int pitch;
};
constexpr TabAlignerPitch kTabAlignerE4{ 0x88000, 64 };
constexpr TabAlignerPitch kTabAlignerG4{ 0x88002, 67 };
constexpr TabAlignerPitch kTabAlignerA4{ 0x88003, 69 };
constexpr TabAlignerPitch kTabAlignerB4{ 0x88004, 71 };
constexpr TabAlignerPitch kTabAlignerC5{ 0x88005, 72 };

// Records made of free heads with the given pitches; the heads live as
// long as the fixture.
class TabAlignerRecords {
public:
    // An empty list gives a record without groups, which the matching cases use as a rest. Pitches
    // are added in the order given, so any sorting seen later is done by the record.
    CNoteRecord Make(const std::vector<int>& pitches)
    {
        CNoteRecord record;
        for (int pitch : pitches) {
            // The size is read before the head is added, so ids run 1, 2, 3 across all records of
            // one fixture. Each head has its own allocation, so it keeps its address when the
            // vector grows and earlier records still point at it.
            m_heads.push_back(std::make_unique<CNoteChunk>(static_cast<DWORD>(m_heads.size() + 1), 0, 0));
            record.AddHead(*m_heads.back(), pitch);
        }
        return record;
    }
    // The list is complete before any matching starts. A partner is held as the address of another
    // record, so growing a list after matching could move its records and leave those links
    // dangling.
    std::vector<CNoteRecord> MakeList(const std::vector<std::vector<int>>& events)
    {
        std::vector<CNoteRecord> list;
        for (const std::vector<int>& pitches : events)
            list.push_back(Make(pitches));
        return list;
    }

private:
    std::vector<std::unique_ptr<CNoteChunk>> m_heads;
};

TEST(CNoteRecordTest, GroupsByPitchInAscendingOrder)
{
    TabAlignerRecords records;
    // The pitches are out of order and 67 comes twice: four heads must give three groups, with
    // both heads of 67 in the last one.
    const CNoteRecord record = records.Make({ 67, 60, 67, 64 });
    ASSERT_EQ(record.GetGroupCount(), 3);
    EXPECT_EQ(record.GetGroups()[0].pitch, 60);
    EXPECT_EQ(record.GetGroups()[1].pitch, 64);
    EXPECT_EQ(record.GetGroups()[2].pitch, 67);
    EXPECT_EQ(record.GetGroups()[2].heads.size(), 2u);
    EXPECT_FALSE(record.HasPartner());
}

// Pitches are compared modulo 12, and how many classes must be shared depends on the sizes of both
// events. A successful match also links the two records to each other; a failed one must leave
// both without a partner.
TEST(CTabAlignerTest, EventsMatchByPitchClass)
{
    struct Case {
        const char* what;
        std::vector<int> tablature;
        std::vector<int> notation;
        bool match;
    };
    // 52 and 64 both give class 4 and match; 64 and 65 give 4 and 5 and do not. In the crossed
    // case 55 and 60 give 7 and 0, while 48 and 67 give 0 and 7. Three-note chords may differ in
    // one class, but a three-note chord does not match an event of fewer notes.
    const Case cases[] = {
        { "same note", { 64 }, { 64 }, true },
        { "an octave apart", { 52 }, { 64 }, true },
        { "a semitone apart", { 64 }, { 65 }, false },
        { "two notes against one they share", { 55, 59 }, { 59 }, true },
        { "two against two sharing only the crossed outer notes", { 55, 60 }, { 48, 67 }, true },
        { "two against two sharing nothing", { 55, 60 }, { 57, 62 }, false },
        { "a chord against a single note", { 48, 52, 55 }, { 48 }, false },
        { "a chord missing one note", { 48, 52, 55 }, { 48, 55 }, false },
        { "three-note chords, one class differs", { 48, 52, 55 }, { 48, 52, 56 }, true },
        { "three-note chords, two classes differ", { 48, 52, 55 }, { 48, 53, 56 }, false },
        { "the same chord an octave down", { 40, 47, 52, 56 }, { 52, 59, 64, 68 }, true },
        { "two rests", {}, {}, true },
        { "a rest against a note", {}, { 60 }, false },
    };
    for (const Case& test : cases) {
        // New records for each case, because a link left by an earlier match would block the next
        // one.
        TabAlignerRecords records;
        CNoteRecord tablature = records.Make(test.tablature);
        CNoteRecord notation = records.Make(test.notation);
        EXPECT_EQ(CTabAligner::MatchEvents(tablature, notation), test.match) << test.what;
        // The addresses are compared, so the link must lead to this very record and not to one
        // with equal pitches.
        EXPECT_EQ(tablature.GetPartner(), test.match ? &notation : nullptr) << test.what;
        EXPECT_EQ(notation.GetPartner(), test.match ? &tablature : nullptr) << test.what;
    }
}

TEST(CTabAlignerTest, ARecordWithAPartnerMatchesNothingElse)
{
    TabAlignerRecords records;
    CNoteRecord tablature = records.Make({ 64 });
    CNoteRecord first = records.Make({ 64 });
    CNoteRecord second = records.Make({ 64 });
    ASSERT_TRUE(CTabAligner::MatchEvents(tablature, first));
    // The pitches are equal here too, so the refusal comes from the partner the tablature record
    // already has. The first link must survive and the second record must stay free.
    EXPECT_FALSE(CTabAligner::MatchEvents(tablature, second));
    EXPECT_EQ(tablature.GetPartner(), &first);
    EXPECT_FALSE(second.HasPartner());
}

// MeasureAgrees returns a verdict on the measure and also links the events it could pair. The two
// are checked apart, since a measure can agree without a single pair.
TEST(CTabAlignerTest, MeasuresAgreeWithOneSkipOrFromTheEnd)
{
    struct Case {
        const char* what;
        std::vector<std::vector<int>> tablature;
        std::vector<std::vector<int>> notation;
        bool agrees;
        // Index of the notation partner of each tablature event, -1 none.
        std::vector<int> partners;
    };
    // With the extra fret number, 64 pairs with 64, 50 finds no match and is skipped, and 67 and
    // 72 then pair one index lower in the notation. In the backwards case the first two events
    // differ, so pairs are found from the end at indexes 4, 3 and 2. A lone event on both sides,
    // or a side with no events, agrees with no partner set.
    const Case cases[] = {
        { "the same events", { { 64 }, { 67 }, { 72 } }, { { 64 }, { 67 }, { 72 } }, true, { 0, 1, 2 } },
        { "an extra fret number in the tablature", { { 64 }, { 50 }, { 67 }, { 72 } }, { { 64 }, { 67 }, { 72 } },
          true, { 0, -1, 1, 2 } },
        { "a head missing in the tablature", { { 64 }, { 72 } }, { { 64 }, { 67 }, { 72 } }, true, { 0, 2 } },
        { "the first events differ, the rest match backwards",
          { { 61 }, { 62 }, { 67 }, { 69 }, { 71 } }, { { 60 }, { 63 }, { 67 }, { 69 }, { 71 } }, true,
          { -1, -1, 2, 3, 4 } },
        { "nothing matches", { { 61 }, { 62 }, { 66 } }, { { 60 }, { 63 }, { 67 } }, false, { -1, -1, -1 } },
        { "one event always agrees", { { 61 } }, { { 60 } }, true, { -1 } },
        { "no event in the notation", { { 61 }, { 62 } }, {}, true, { -1, -1 } },
        { "no event in the tablature", {}, { { 60 } }, true, {} },
    };
    for (const Case& test : cases) {
        TabAlignerRecords records;
        // Both lists must stay in place until the checks below are done, as the partners are
        // addresses of their elements.
        std::vector<CNoteRecord> tablature = records.MakeList(test.tablature);
        std::vector<CNoteRecord> notation = records.MakeList(test.notation);
        EXPECT_EQ(CTabAligner::MeasureAgrees(tablature, notation), test.agrees) << test.what;
        // A fatal check, because the loop below indexes the expected partners by tablature event.
        ASSERT_EQ(tablature.size(), test.partners.size()) << test.what;
        for (std::size_t index = 0; index < tablature.size(); ++index) {
            const CNoteRecord* expected = test.partners[index] < 0
                ? nullptr
                : &notation[static_cast<std::size_t>(test.partners[index])];
            EXPECT_EQ(tablature[index].GetPartner(), expected) << test.what << ", event " << index;
        }
    }
}

// A part of two staves: a notation staff (treble clef unless another is
// given) and a six-string tablature staff below it, over the given number
// of columns.
class TabAlignerScore {
public:
    // Row 0 is the upper staff and row 1 the tablature. The clefs go on column 0 alone, while the
    // six staff lines are set on the tablature measure of each column.
    explicit TabAlignerScore(int columns, int upperClef = CClefChunk::kTreble) : grid(2, columns)
    {
        grid.document.score = &grid.score;
        SetClef(0, upperClef);
        SetClef(1, CClefChunk::kTablature);
        for (int column = 0; column < columns; ++column)
            grid.At(1, column)->SetStaffLines(6);
    }

    void SetClef(int row, int kind)
    {
        CClefChunk clef(0);
        clef.SetKindDirect(kind);
        grid.At(row, 0)->CreateStartClef(clef, grid.NewId());
        // Relinking follows the new start clef so that the staff's clef links take it into
        // account; the columns after the first are given no clef of their own here.
        grid.grid->GetStaff(row)->RelinkClefs();
    }

    CVerticalEventChunk* Event(int row, int column, int position)
    {
        auto* event = new CVerticalEventChunk(grid.NewId());
        event->SetPositionDirect(position);
        // A non-fatal check, since the fatal kind needs a function returning void. The position is
        // set before this call, so the measure receives an event that already has its place.
        EXPECT_TRUE(grid.At(row, column)->AddChunk(*event));
        return event;
    }

    // A notation stem of the code in the slot with a head per position.
    CStemChunk* Stem(int column, int position, int slot, int code, const std::vector<TabAlignerPitch>& heads,
                     CVerticalEventChunk* event = nullptr)
    {
        // With an event passed in, the new stem joins that column as a further voice and the
        // position argument is ignored, so callers may pass 0 for it.
        if (event == nullptr)
            event = Event(0, column, position);
        // The cast gives null when the insertion fails or yields another kind of chunk, so callers
        // check the result before using it.
        auto* stem = dynamic_cast<CStemChunk*>(CStemChunk::Insert(direct, *event, slot, code));
        if (stem == nullptr)
            return nullptr;
        for (const TabAlignerPitch& head : heads)
            stem->AddNewNote(grid.NewId())->SetPositionRaw(head.position);
        // Sorting waits until all heads have their positions. Callers may list heads in any order
        // but then read them by index, counting from the lowest.
        stem->SortNotes();
        return stem;
    }

    // A tablature quarter stem at the position with a note per pitch, each
    // on the highest string at or below it.
    CTabulatureStemChunk* Tab(int column, int position, const std::vector<int>& pitches)
    {
        CVerticalEventChunk* event = Event(1, column, position);
        // Tablature stems start as quarters in the first voice, so any other value or voice found
        // after alignment was set by the aligner.
        auto* stem = dynamic_cast<CTabulatureStemChunk*>(CTabulatureStemChunk::Insert(&direct, *event, 0, 4));
        for (int pitch : pitches) {
            int string = 5;
            // The search goes down from the highest string. For 64 it passes 76, 71 and 67 and
            // stops at 62, string 2, fret 2; 72 lands on string 4, fret 1. It stops at string 0 in
            // any case, so a pitch below 52 would get a negative fret; callers stay at or above
            // 52.
            while (string > 0 && kTabAlignerOpen[string] > pitch)
                --string;
            CTabulatureNoteChunk* note = stem != nullptr ? CTabulatureNoteChunk::Insert(direct, *stem, string) : nullptr;
            if (note == nullptr)
                return nullptr;
            note->SetParamRaw(CTabulatureNoteChunk::kParamFret, pitch - kTabAlignerOpen[string]);
        }
        return stem;
    }

    CStaff* Staff(int row) const { return grid.grid->GetStaff(row); }

    test::MeasureGrid grid;
    // Must be declared after the grid: members are initialized in declaration order, and this one
    // takes addresses inside it. It also shares the document's id counter.
    COperationRecorder direct{ &grid.document, nullptr, &grid.document.idCounter };
};

TEST(CTabAlignerTest, TheNotationRecordsCarryTheSoundingPitches)
{
    TabAlignerScore score(1);
    // The heads are given as C5, E4, G4, so the ascending groups expected below cannot come from
    // the order of insertion.
    CStemChunk* chord = score.Stem(0, 0x1000, 0, 4, { kTabAlignerC5, kTabAlignerE4, kTabAlignerG4 });
    ASSERT_NE(chord, nullptr);
    ASSERT_NE(score.Tab(0, 0x1000, { 64, 72 }), nullptr);
    std::vector<std::vector<CNoteRecord>> notation;
    std::vector<std::vector<CNoteRecord>> tablature;
    // The outer list has one entry per measure and the inner one a record per event, hence the
    // double index below.
    score.Staff(0)->CollectMeasureRecords(notation);
    score.Staff(1)->CollectMeasureRecords(tablature);
    ASSERT_EQ(notation.size(), 1u);
    ASSERT_EQ(notation[0].size(), 1u);
    ASSERT_EQ(notation[0][0].GetGroupCount(), 3);
    EXPECT_EQ(notation[0][0].GetGroups()[0].pitch, 64);
    EXPECT_EQ(notation[0][0].GetGroups()[1].pitch, 67);
    EXPECT_EQ(notation[0][0].GetGroups()[2].pitch, 72);
    ASSERT_EQ(tablature[0].size(), 1u);
    ASSERT_EQ(tablature[0][0].GetGroupCount(), 2);
    // The pitch is worked out from string and fret: 72 was placed on the open string 71 at fret 1.
    EXPECT_EQ(tablature[0][0].GetGroups()[1].pitch, 72);
}

TEST(CTabAlignerTest, EveryVoiceFilesItsNotesUnderTheirPitches)
{
    TabAlignerScore score(1);
    // A dotted half and a quarter on G4, an eighth on E4, a rest.
    CStemChunk* half = score.Stem(0, 0x1000, 0, 3, { kTabAlignerG4, kTabAlignerC5 });
    ASSERT_NE(half, nullptr);
    half->SetParamRaw(CDurationChunk::kParamDots, 1);
    CVerticalEventChunk* event = half->GetVerticalEvent();
    // The eighth goes in before the quarter although its slot comes later, so the order of heads
    // expected below is not the order of insertion.
    CStemChunk* eighth = score.Stem(0, 0x1000, 2, 5, { kTabAlignerE4, kTabAlignerG4 }, event);
    CStemChunk* quarter = score.Stem(0, 0x1000, 1, 4, { kTabAlignerG4 }, event);
    ASSERT_TRUE(eighth && quarter);
    ASSERT_NE(CRestChunk::Insert(score.direct, *event, 3, 4), nullptr);
    const CNoteRecord record(*event);
    // The record gathers the heads of all voices in the column: E4 from the eighth, G4 from three
    // stems and C5 from the half. The rest in the fourth slot adds no group.
    ASSERT_EQ(record.GetGroupCount(), 3);
    EXPECT_EQ(record.GetGroups()[0].pitch, 64);
    EXPECT_EQ(record.GetGroups()[1].pitch, 67);
    EXPECT_EQ(record.GetGroups()[2].pitch, 72);
    // The heads of one pitch by their stem's value, the longest first.
    const std::vector<CNoteBaseChunk*> g4 = record.GetGroups()[1].heads;
    ASSERT_EQ(g4.size(), 3u);
    EXPECT_EQ(g4[0], half->GetNoteHead(0));
    EXPECT_EQ(g4[1], quarter->GetNoteHead(0));
    // Index 1, because the eighth also carries E4, which sorts below G4.
    EXPECT_EQ(g4[2], eighth->GetNoteHead(1));

    // A tablature column files its notes the same way.
    CTabulatureStemChunk* tab = score.Tab(0, 0x1000, { 72, 64 });
    ASSERT_NE(tab, nullptr);
    const CNoteRecord tabRecord(*tab->GetVerticalEvent());
    ASSERT_EQ(tabRecord.GetGroupCount(), 2);
    EXPECT_EQ(tabRecord.GetGroups()[0].pitch, 64);
    EXPECT_EQ(tabRecord.GetGroups()[1].heads.front()->GetStemChunk(), tab);
}

// One alignment call has to carry over values, a dot, a beam, a tuplet and a second voice. In both
// measures the events pair one to one, so the staves count as matching.
TEST(CTabAlignerTest, TheTablatureTakesTheNotationRhythm)
{
    TabAlignerScore score(2);
    // Two beamed eighths, a triplet of eighths, a dotted quarter over a
    // half note in the second voice.
    std::vector<CStemChunk*> notes;
    notes.push_back(score.Stem(0, 0x0800, 0, 5, { kTabAlignerE4 }));
    notes.push_back(score.Stem(0, 0x1800, 0, 5, { kTabAlignerG4 }));
    notes.push_back(score.Stem(0, 0x2800, 0, 5, { kTabAlignerC5 }));
    notes.push_back(score.Stem(0, 0x3800, 0, 5, { kTabAlignerB4 }));
    notes.push_back(score.Stem(0, 0x4800, 0, 5, { kTabAlignerA4 }));
    notes.push_back(score.Stem(0, 0x5800, 0, 4, { kTabAlignerG4 }));
    for (CStemChunk* stem : notes)
        ASSERT_NE(stem, nullptr);
    notes[5]->SetParamRaw(CDurationChunk::kParamDots, 1);
    // The half joins the column of the dotted quarter in the second slot; the position 0 is
    // ignored because the event is given.
    ASSERT_NE(score.Stem(0, 0, 1, 3, { kTabAlignerE4 }, notes[5]->GetVerticalEvent()), nullptr);
    CBeamChunkData* beam = CBeamChunkData::Create(&score.direct, *score.Staff(0));
    ASSERT_NE(beam, nullptr);
    ASSERT_TRUE(beam->AssociateWithSpan(*notes[0]));
    ASSERT_TRUE(beam->AssociateWithSpan(*notes[1]));
    // The range from 0x2700 to 0x4900 takes in the stems at 0x2800, 0x3800 and 0x4800 and leaves
    // out those at 0x1800 and 0x5800.
    CTupletChunkData* triplet =
        CTupletChunkData::Create(&score.direct, *score.grid.At(0, 0), 0x2700, *score.grid.At(0, 0), 0x4900);
    ASSERT_NE(triplet, nullptr);
    ASSERT_EQ(triplet->GetMembers().size(), 3u);
    // The second column: the same single note on both staves.
    ASSERT_NE(score.Stem(1, 0x1000, 0, 1, { kTabAlignerE4 }), nullptr);

    std::vector<CTabulatureStemChunk*> tabs;
    for (const auto& [position, pitches] : std::vector<std::pair<int, std::vector<int>>>{
             { 0x0800, { 64 } }, { 0x1800, { 67 } }, { 0x2800, { 72 } }, { 0x3800, { 71 } }, { 0x4800, { 69 } },
             { 0x5800, { 64, 67 } } })
        tabs.push_back(score.Tab(0, position, pitches));
    for (CTabulatureStemChunk* stem : tabs)
        ASSERT_NE(stem, nullptr);
    // 52 is an octave below the E4 above it, so this pair relies on matching by pitch class.
    CTabulatureStemChunk* whole = score.Tab(1, 0x1000, { 52 });
    ASSERT_NE(whole, nullptr);
    // Taken before the alignment, to show that the new beam and tuplet are not added to the
    // notation staff.
    const std::size_t notationSpans = score.Staff(0)->GetSpanData().size();

    score.grid.grid->AlignTablatureStaves();

    // The last stem keeps the quarter it started with, so its dot is the visible change there.
    const int codes[] = { 5, 5, 5, 5, 5, 4 };
    for (std::size_t index = 0; index < 6; ++index)
        EXPECT_EQ(tabs[index]->GetDurationCode(), codes[index]) << index;
    EXPECT_EQ(tabs[5]->GetDots(), 1);
    EXPECT_EQ(whole->GetDurationCode(), 1);
    EXPECT_EQ(score.Staff(0)->GetSpanData().size(), notationSpans) << "the notation staff is untouched";

    // The beam: a new one on the tablature staff.
    CBeamChunkData* tabBeam = tabs[0]->GetBeam();
    ASSERT_NE(tabBeam, nullptr);
    EXPECT_NE(tabBeam, beam);
    EXPECT_EQ(tabBeam->GetStaff(), score.Staff(1));
    EXPECT_EQ(tabs[1]->GetBeam(), tabBeam);
    EXPECT_EQ(tabBeam->GetStemCount(), 2);
    // The triplet eighths have no beam in the notation, so their tablature stems must not get one
    // either.
    EXPECT_FALSE(tabs[2]->IsBeamed());

    // The triplet: one tablature tuplet grown over the three columns.
    ASSERT_EQ(tabs[2]->GetTupletCount(), 1);
    CTupletChunkData* tabTriplet = tabs[2]->GetTuplet(0);
    ASSERT_NE(tabTriplet, nullptr);
    EXPECT_EQ(tabTriplet->GetStaff(), score.Staff(1));
    EXPECT_EQ(tabTriplet->GetFirstNumber(), 3);
    EXPECT_EQ(tabTriplet->GetSecondNumber(), 2);
    EXPECT_EQ(tabTriplet->GetMembers().size(), 3u);
    EXPECT_EQ(tabs[4]->GetTuplet(0), tabTriplet);
    // The markers sit one unit outside the outer members, 0x2800 - 1 and 0x4800 + 1. They are not
    // copies of the wider notation range 0x2700 to 0x4900.
    EXPECT_EQ(tabTriplet->GetStartMarker()->GetPosition(), 0x27FF);
    EXPECT_EQ(tabTriplet->GetEndMarker()->GetPosition(), 0x4801);
    EXPECT_EQ(tabs[1]->GetTupletCount(), 0);
    EXPECT_EQ(tabs[5]->GetTupletCount(), 0);

    // The chord: the low note went down into the second voice as a half.
    const CVerticalEventChunk* chord = tabs[5]->GetVerticalEvent();
    ASSERT_NE(chord, nullptr);
    // The original stem stays in the first voice with 67, whose partner is the dotted quarter. The
    // note 64 matches the half in the second voice, so it moves to a new stem there.
    EXPECT_EQ(tabs[5]->GetVoice(), 0);
    ASSERT_EQ(tabs[5]->GetNoteCount(), 1);
    EXPECT_EQ(tabs[5]->GetNote(0)->GetMidiPitch(), 67);
    const auto* second = dynamic_cast<const CTabulatureStemChunk*>(chord->GetVoiceChunk(1));
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->GetNoteCount(), 1);
    EXPECT_EQ(second->GetNote(0)->GetMidiPitch(), 64);
    EXPECT_EQ(second->GetDurationCode(), 3);

    // The load numbers the ids afresh; the file it saves is a fixed point.
    score.grid.part->Relayout();
    std::vector<BYTE> saved = test::SavedScoreBytes(score.grid.score);
    // The first pass may change the bytes because of the new ids, so only the second is compared,
    // with the output of the first. Each pass loads into a fresh document.
    for (int pass = 0; pass < 2; ++pass) {
        test::FakeScoreDocument document;
        CScore loaded;
        CENFReader reader(saved.data(), static_cast<int>(saved.size()), &document);
        ASSERT_TRUE(loaded.Load(&document, reader));
        const std::vector<BYTE> again = test::SavedScoreBytes(loaded);
        if (pass == 1) {
            EXPECT_EQ(again, saved);
        }
        // Replaced only after loading, since the reader was given a pointer into this buffer.
        saved = again;
    }
}

// Unlike a chord split between two voices, this column would leave nothing behind in the first
// voice, so the whole stem moves and no second one is needed.
TEST(CTabAlignerTest, ASingleNoteInTheSecondVoiceMovesItsStem)
{
    TabAlignerScore score(1);
    CStemChunk* upper = score.Stem(0, 0x2000, 0, 4, { kTabAlignerC5 });
    ASSERT_NE(upper, nullptr);
    // At 0x4000 the notation has nothing in the first slot, so the tablature note there can take
    // its rhythm from the second voice alone.
    ASSERT_NE(score.Stem(0, 0x4000, 1, 3, { kTabAlignerE4 }), nullptr) << "an event of its own, voice 2";
    CTabulatureStemChunk* first = score.Tab(0, 0x2000, { 72 });
    CTabulatureStemChunk* low = score.Tab(0, 0x4000, { 64 });
    ASSERT_NE(first, nullptr);
    ASSERT_NE(low, nullptr);
    score.grid.grid->AlignTablatureStaves();
    EXPECT_EQ(first->GetVoice(), 0);
    EXPECT_EQ(low->GetVoice(), 1) << "the stem itself changed slot";
    EXPECT_EQ(low->GetDurationCode(), 3);
}

TEST(CTabAlignerTest, OnlyATablatureStaffBelowANotationStaffIsAligned)
{
    struct Case {
        const char* what;
        int upperClef;
        bool aligned;
    };
    const Case cases[] = {
        { "below a notation staff", CClefChunk::kTreble, true },
        { "below a percussion staff", CClefChunk::kPercussion, false },
        { "below a tablature staff", CClefChunk::kTablature, false },
    };
    for (const Case& test : cases) {
        TabAlignerScore score(1, test.upperClef);
        // Made before the branch, so that either kind of upper stem stands at the position where
        // the lower staff gets its note.
        CVerticalEventChunk* upper = score.Event(0, 0, 0x2000);
        if (test.upperClef == CClefChunk::kTablature) {
            score.grid.At(0, 0)->SetStaffLines(6);
            auto* stem = dynamic_cast<CTabulatureStemChunk*>(CTabulatureStemChunk::Insert(&score.direct, *upper, 0, 5));
            ASSERT_NE(stem, nullptr);
            ASSERT_NE(CTabulatureNoteChunk::Insert(score.direct, *stem, 0), nullptr);
        } else {
            ASSERT_NE(score.Stem(0, 0, 0, 5, { kTabAlignerE4 }, upper), nullptr);
        }
        // The tablature note takes the pitch class the upper staff sounds,
        // so that only the staff kinds keep the pair apart.
        std::vector<std::vector<CNoteRecord>> records;
        score.Staff(0)->CollectMeasureRecords(records);
        ASSERT_EQ(records[0].size(), 1u);
        ASSERT_EQ(records[0][0].GetGroupCount(), 1);
        // The second modulo keeps the class between 0 and 11 even for a negative pitch, as the C++
        // remainder takes the sign of the dividend.
        const int pitchClass = ((records[0][0].GetGroups()[0].pitch % 12) + 12) % 12;
        // Gives the pitch of that class in the octave from 52 to 63. As 52 has class 4, adding 8
        // turns class 4 into offset 0: E4, 64, gives 52, and class 0 gives 60.
        CTabulatureStemChunk* tab = score.Tab(0, 0x2000, { 52 + (pitchClass + 8) % 12 });
        ASSERT_NE(tab, nullptr);
        score.grid.grid->AlignTablatureStaves();
        // The upper stem is an eighth and the tablature stem starts as a quarter, so 5 means the
        // rhythm was taken over and 4 that the pair was left alone.
        EXPECT_EQ(tab->GetDurationCode(), test.aligned ? 5 : 4) << test.what;
    }
}

TEST(CTabAlignerTest, StavesMatchingInHalfTheMeasuresOrFewerStayAsTheyAre)
{
    TabAlignerScore score(4);
    // Columns 0 and 1 agree, 2 and 3 do not: two of four is not more than
    // half.
    const int notationPitches[] = { 64, 67, 64, 67 };
    const int tabPitches[] = { 64, 67, 65, 68 };
    for (int column = 0; column < 4; ++column) {
        const TabAlignerPitch pitch = notationPitches[column] == 64 ? kTabAlignerE4 : kTabAlignerG4;
        ASSERT_NE(score.Stem(column, 0x1000, 0, 5, { pitch }), nullptr);
        ASSERT_NE(score.Stem(column, 0x3000, 0, 5, { pitch }), nullptr);
        // The first note is a semitone above the second, so even the agreeing columns match in one
        // event: column 0 has 65 and 64 against two 64s. Column 2 has 66 and 65 and finds no
        // match.
        ASSERT_NE(score.Tab(column, 0x1000, { tabPitches[column] + 1 }), nullptr);
        ASSERT_NE(score.Tab(column, 0x3000, { tabPitches[column] }), nullptr);
    }
    // Layout runs before both snapshots, so a difference in the bytes can only come from the
    // alignment. The notation has eighths and the tablature quarters, so a rhythm taken over would
    // show.
    score.grid.part->Relayout();
    const std::vector<BYTE> before = test::SavedScoreBytes(score.grid.score);
    score.grid.grid->AlignTablatureStaves();
    score.grid.part->Relayout();
    EXPECT_EQ(test::SavedScoreBytes(score.grid.score), before);
}

} // namespace
} // namespace ov
