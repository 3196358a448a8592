// The transposition engine on imported scores: notes moved and spelled,
// key signatures and clefs written, ties repaired, stems and beams turned,
// chord symbols renamed, all in one step that an undo takes back.

#include "Score/Pagging/Transpose/TransposeJob.h"

#include "IO/MusicXML_Import/MusicXmlImport.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/Marks/GuitarChordChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Notes/TabulatureNoteChunk.h"
#include "Score/Chunks/Durations/TabulatureStemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteSpanLink.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Pagging/Transpose/TransposeState.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Spans/Beams/BeamChunkData.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <string>
#include <vector>

namespace ov {
namespace {

// Builds small MusicXML scores as strings, imports them and runs the transposition job on their
// measures, then reads back heads, keys, clefs, ties, stems, strings and chord symbols. The
// fixture snapshots the score's saved bytes after the import; a job runs between the recorder's
// Begin and End so that its changes form one step, and many tests undo that step and compare the
// bytes with the snapshot. The job object lives as long as the test, so options set on it stay in
// force for later runs.
constexpr int kHeadSharp = CNoteChunk::kSharp;
constexpr int kHeadNatural = CNoteChunk::kNatural;
constexpr UINT kTransposeStep = 44184;

// With two divisions to a quarter, a quarter lasts 2 and an eighth 1, so a 4/4 measure adds up to
// 8. The durations and backups written below depend on this.
std::string Attributes(int fifths, const std::string& clef = "<sign>G</sign><line>2</line>")
{
    return "<attributes><divisions>2</divisions><key><fifths>" + std::to_string(fifths)
           + "</fifths></key><time><beats>4</beats><beat-type>4</beat-type></time><clef>" + clef
           + "</clef></attributes>";
}

// A quarter note; alter and accidental only when given, tie "start",
// "stop" or both.
std::string Note(char step, int octave, int alter = 0, const std::string& accidental = "", const std::string& tie = "",
                 const std::string& type = "quarter", int voice = 1)
{
    std::string xml = "<note><pitch><step>" + std::string(1, step) + "</step>";
    if (alter != 0)
        xml += "<alter>" + std::to_string(alter) + "</alter>";
    xml += "<octave>" + std::to_string(octave) + "</octave></pitch><duration>" + (type == "eighth" ? "1" : "2")
           + "</duration>";
    // The tie elements belong before the voice, while the tied notations come near the end of the
    // note, so the notations are gathered here and appended last.
    std::string notations;
    for (const std::string kind : { "start", "stop" }) {
        // The value "both" matches in each pass and yields a stop as well as a start, for a note
        // in the middle of a tie chain.
        if (tie == kind || tie == "both") {
            xml += "<tie type=\"" + kind + "\"/>";
            notations += "<tied type=\"" + kind + "\"/>";
        }
    }
    xml += "<voice>" + std::to_string(voice) + "</voice><type>" + type + "</type>";
    if (!accidental.empty())
        xml += "<accidental>" + accidental + "</accidental>";
    if (!notations.empty())
        xml += "<notations>" + notations + "</notations>";
    return xml + "</note>";
}

std::string Rest()
{
    return "<note><rest/><duration>2</duration><voice>1</voice><type>quarter</type></note>";
}

std::string Score(const std::vector<std::string>& measures)
{
    std::string xml = "<?xml version=\"1.0\"?><score-partwise version=\"3.1\"><part-list>"
                      "<score-part id=\"P1\"><part-name>Music</part-name></score-part></part-list><part id=\"P1\">";
    // Measures are numbered from 1 in the file, while the fixture's columns count from 0.
    int number = 1;
    for (const std::string& measure : measures)
        xml += "<measure number=\"" + std::to_string(number++) + "\">" + measure + "</measure>";
    return xml + "</part></score-partwise>";
}

// A tablature staff of six strings and 4/4 time.
std::string TabAttributes()
{
    return "<attributes><divisions>2</divisions><key><fifths>0</fifths></key><time><beats>4</beats>"
           "<beat-type>4</beat-type></time><clef><sign>TAB</sign><line>5</line></clef>"
           "<staff-details><staff-lines>6</staff-lines></staff-details></attributes>";
}

// A quarter note of a tablature staff on string (1 the top line) and
// fret, in the voice; a chord note with the one before when asked.
std::string TabNote(int string, int fret, int voice = 1, bool chord = false)
{
    // The pitch is E4 whatever the string and fret are. The sounding pitches the tablature tests
    // read follow from the string and the fret, not from this element.
    return std::string("<note>") + (chord ? "<chord/>" : "") + "<pitch><step>E</step><octave>4</octave></pitch>"
           + "<duration>2</duration><voice>" + std::to_string(voice) + "</voice><type>quarter</type><notations>"
           + "<technical><string>" + std::to_string(string) + "</string><fret>" + std::to_string(fret)
           + "</fret></technical></notations></note>";
}

struct Head {
    int step;
    int accidental;
    bool operator==(const Head& other) const { return step == other.step && accidental == other.accidental; }
};

// Lets a failed comparison print the heads. The accidental is shown in hex to match the code
// constants, and the stream is set back to decimal so that later numbers print normally.
std::ostream& operator<<(std::ostream& out, const Head& head)
{
    return out << "(" << head.step << "," << std::hex << head.accidental << std::dec << ")";
}

// Holds one imported score with its document, history and job. Tests call Load first, since it
// links the document to the score and the history and takes the snapshot that
// ExpectOneUndoStepBack compares with.
class TransposeJobTest : public testing::Test {
protected:
    // An ASSERT that fails here ends Load but not the test that called it, so the test body goes
    // on with whatever was loaded.
    void Load(const std::vector<std::string>& measures)
    {
        const QString path = m_folder.filePath("score.xml");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(Score(measures)));
        // Closing flushes the written text before the importer opens the same path.
        file.close();
        CString error;
        ASSERT_TRUE(ImportMusicXml(score, document, CString(path), &error)) << error.ToStdString();
        document.score = &score;
        history.SetDocument(&document);
        saved = test::SavedScoreBytes(score);
    }

    CStaff& Staff() const { return *score.GetPart(0)->GetSystemManager()->GetStaff(0); }
    CMeasure* Measure(int column) const { return Staff().GetMeasure(column); }

    std::vector<CMeasure*> AllMeasures() const
    {
        std::vector<CMeasure*> measures;
        // Relies on GetMeasure returning null for the first column past the end.
        for (int column = 0; Measure(column) != nullptr; ++column)
            measures.push_back(Measure(column));
        return measures;
    }

    // Runs a job over the measures (all without a list) in one step.
    int Run(int changeType, int value, int secondValue, std::vector<CMeasure*> measures = {})
    {
        // For a key change, value is a difference in fifths added to the present key: 2 takes C to
        // D, and six sharps to eight. There secondValue 0 leaves the notes in place, 1 goes up and
        // 2 takes the nearest way. For a pitch change, value counts semitones.
        job.changeType = changeType;
        job.measures = measures.empty() ? AllMeasures() : measures;
        // The step has to be open before the job gets its recorder and stay open until Execute
        // returns, so that the changes gather in one undo step.
        recorder.Begin(kTransposeStep);
        job.SetAction(&recorder, value, secondValue, false);
        test::FakeProgress progress(-1);
        const int result = TTransposeJob::Execute(job, progress);
        recorder.End();
        // Each progress range the job opened must have been closed again.
        EXPECT_EQ(static_cast<int>(progress.ranges.size()), progress.pops);
        return result;
    }

    // The heads of the measure's stems in order: staff step (0 the bottom
    // line) and accidental.
    std::vector<Head> Heads(int column) const
    {
        std::vector<Head> heads;
        // The low 16 bits of a position hold the staff step offset by 0x8000: 0x8005 gives 5,
        // which is C5 under a treble clef. The bits above are masked off.
        for (CNoteChunk* note : Notes(column))
            heads.push_back({ (note->GetPosition() & 0xFFFF) - 0x8000, note->GetAccidental() });
        return heads;
    }

    // Follows the order of Stems, and within a chord the stem's own head order, so an index means
    // the same note before and after a run as long as no note is added or removed.
    std::vector<CNoteChunk*> Notes(int column) const
    {
        std::vector<CNoteChunk*> notes;
        for (CStemChunk* stem : Stems(column)) {
            for (int index = 0; index < stem->GetNoteCount(); ++index)
                notes.push_back(stem->GetNoteHead(index));
        }
        return notes;
    }

    // Goes through the events in chunk order and through the voice slots within each event, so
    // notes of two voices at the same time come out side by side. Rests and empty slots give no
    // stem and are skipped.
    std::vector<CStemChunk*> Stems(int column) const
    {
        std::vector<CStemChunk*> stems;
        for (CScoreObject* object : Measure(column)->GetChunks()) {
            if (const CVerticalEventChunk* event = AsVerticalEvent(object)) {
                for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
                    if (CStemChunk* stem = AsStem(event->GetVoiceChunk(slot)))
                        stems.push_back(stem);
                }
            }
        }
        return stems;
    }

    // The tablature notes of the measure in order, and their strings (0 the
    // bottom line).
    std::vector<CTabulatureNoteChunk*> TabNotes(int column) const
    {
        std::vector<CTabulatureNoteChunk*> notes;
        for (CScoreObject* object : Measure(column)->GetChunks()) {
            if (const CVerticalEventChunk* event = AsVerticalEvent(object)) {
                for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
                    auto* stem = dynamic_cast<CTabulatureStemChunk*>(event->GetVoiceChunk(slot));
                    // The null test is part of the loop condition, so a slot without a tablature
                    // stem runs the loop zero times.
                    for (int index = 0; stem != nullptr && index < stem->GetNoteCount(); ++index)
                        notes.push_back(stem->GetNote(index));
                }
            }
        }
        return notes;
    }
    // MusicXML counts strings from the top and this list from the bottom: string 1 of six reads as
    // 5 and string 6 as 0.
    std::vector<int> TabStrings(int column) const
    {
        std::vector<int> strings;
        for (CTabulatureNoteChunk* note : TabNotes(column))
            strings.push_back(note->GetString());
        return strings;
    }

    // A measure without a key signature chunk reads as 0, the same as a written C major.
    int Key(int column) const
    {
        const CKeySignatureChunk* key = Measure(column)->GetKeySignature();
        return key != nullptr ? key->GetMidiKey() : 0;
    }

    // Comparing saved bytes also catches changes the head and key checks don't look at. The undo
    // brings the count back to 0, so a test may run another job from the loaded score and call
    // this again.
    void ExpectOneUndoStepBack()
    {
        ASSERT_EQ(history.GetUndoCount(), 1);
        ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
        EXPECT_EQ(test::SavedScoreBytes(score), saved);
    }

    QTemporaryDir m_folder;
    // The recorder below stores addresses of the document, its id counter and the history, so
    // these have to be declared ahead of it.
    test::FakeScoreDocument document;
    CScore score;
    COperationHistory history;
    COperationRecorder recorder{ &document, &history, &document.idCounter };
    // Starts as a key change without a recorder or measures. Run replaces the change type, the
    // measures and the action; voiceFilter, strategy and moveRests keep what the test last
    // assigned.
    TTransposeJob job{ nullptr, nullptr, 0, 1, 1, 0, 0, -1, -1, true, true, TTransposeJob::kChangeKey, 1, 1, false };
    std::vector<BYTE> saved;
};

TEST_F(TransposeJobTest, CToDClosestMovesEveryNoteASecondUpUnderTwoSharps)
{
    // The second F sharp has an alter but no accidental, because the sign on the first still holds
    // in that measure.
    Load({ Attributes(0) + Note('C', 5) + Note('F', 5) + Note('B', 4) + Note('E', 5),
           Note('F', 5, 1, "sharp") + Note('F', 5, 1) + Note('B', 4, -1, "flat") + Note('C', 5) });
    ASSERT_EQ(Run(TTransposeJob::kChangeKey, 2, 2), 1);

    EXPECT_EQ(Heads(0), (std::vector<Head>{ { 6, 0 }, { 9, 0 }, { 5, 0 }, { 8, 0 } }))
        << "B becomes C sharp and E F sharp, which the new key gives";
    EXPECT_EQ(Heads(1), (std::vector<Head>{ { 9, kHeadSharp }, { 9, 0 }, { 5, kHeadNatural }, { 6, 0 } }))
        << "G sharp written once, then carried; B flat becomes C natural";
    // Both measures must report the new key, though the source wrote a signature in the first
    // alone.
    EXPECT_EQ(Key(0), 2);
    EXPECT_EQ(Key(1), 2);
    EXPECT_FALSE(job.failed);
    ExpectOneUndoStepBack();
}

TEST_F(TransposeJobTest, NotesThatDoNotMoveKeepTheirPitchUnderTheNewKey)
{
    Load({ Attributes(0) + Note('F', 5) + Note('C', 5) + Note('D', 5) + Note('F', 5) });
    std::vector<int> before;
    for (CNoteChunk* note : Notes(0))
        before.push_back(note->GetMidiPitch(false));
    // With 0 as the second value the notes stay on their lines, so F and C need naturals against
    // the two new sharps. The last F needs none, as the first natural still holds.
    ASSERT_EQ(Run(TTransposeJob::kChangeKey, 2, 0), 1);
    EXPECT_EQ(Heads(0), (std::vector<Head>{ { 8, kHeadNatural }, { 5, kHeadNatural }, { 6, 0 }, { 8, 0 } }));
    std::vector<int> after;
    for (CNoteChunk* note : Notes(0))
        after.push_back(note->GetMidiPitch(false));
    EXPECT_EQ(after, before);
    ExpectOneUndoStepBack();
}

// Six sharps plus two make eight, and 8 - 12 = -4. The spelling changes with the key: F sharp on
// step 8 goes to step 10 as A flat, where G sharp would have been step 9, and it needs no sign
// because four flats include A flat.
TEST_F(TransposeJobTest, AKeyDifferenceBeyondSevenSharpsIsWrittenInFlats)
{
    Load({ Attributes(6) + Note('F', 5, 1) + Note('B', 4) + Note('E', 5, 1) + Note('C', 5, 1) });
    ASSERT_EQ(Run(TTransposeJob::kChangeKey, 2, 2), 1);
    EXPECT_EQ(Key(0), -4) << "eight sharps are four flats";
    // F sharp a major second up is G sharp, spelled A flat in four flats.
    const std::vector<Head> heads = Heads(0);
    ASSERT_EQ(heads.size(), 4u);
    EXPECT_EQ(heads[0], (Head{ 10, 0 }));
    ExpectOneUndoStepBack();
}

// The bottom line is E4 in treble and G2 in bass, twelve staff steps apart. C4 therefore goes from
// step -2 to step 10 and still sounds C4.
TEST_F(TransposeJobTest, ATrebleToBassClefChangeKeepsTheSoundAndMovesTwelveSteps)
{
    Load({ Attributes(0) + Note('C', 4) + Note('E', 4) + Note('G', 3) + Note('C', 5),
           Note('D', 4) + Note('D', 4) + Note('D', 4) + Note('D', 4) });
    std::vector<Head> before = Heads(0);
    std::vector<int> pitches;
    for (CNoteChunk* note : Notes(0))
        pitches.push_back(note->GetMidiPitch(false));
    ASSERT_EQ(Run(TTransposeJob::kChangeClef, CClefChunk::kBass, 0), 1);
    const std::vector<Head> after = Heads(0);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t index = 0; index < after.size(); ++index)
        EXPECT_EQ(after[index].step, before[index].step + 12);
    // The second measure has no clef of its own in the source, so this checks that the new clef
    // reaches later measures too.
    for (int column = 0; column < 2; ++column) {
        ASSERT_NE(Measure(column)->GetStartClef(), nullptr);
        EXPECT_EQ(Measure(column)->GetStartClef()->GetClefKind(), CClefChunk::kBass);
    }
    std::vector<int> sounding;
    for (CNoteChunk* note : Notes(0))
        sounding.push_back(note->GetMidiPitch(false));
    EXPECT_EQ(sounding, pitches);
    ExpectOneUndoStepBack();
}

// One semitone up under an unchanged C major. Linking turns B into C and E into F without signs,
// while keeping the line writes B sharp and E sharp on steps 4 and 7. G and C have no letter a
// semitone above, so both strategies write G sharp and C sharp.
TEST_F(TransposeJobTest, APitchChangeLinksAccidentalsOrKeepsTheLine)
{
    Load({ Attributes(0) + Note('B', 4) + Note('E', 5) + Note('G', 4) + Note('C', 5) });
    job.strategy = TTransposeState::kLinkAccidentals;
    ASSERT_EQ(Run(TTransposeJob::kChangePitch, 1, 1), 1);
    EXPECT_EQ(Heads(0), (std::vector<Head>{ { 5, 0 }, { 8, 0 }, { 2, kHeadSharp }, { 5, kHeadSharp } }));
    ExpectOneUndoStepBack();

    // The undo above put the original notes back, so the second strategy starts from the same
    // score as the first.
    job.strategy = TTransposeState::kKeepLineSpace;
    ASSERT_EQ(Run(TTransposeJob::kChangePitch, 1, 1), 1);
    EXPECT_EQ(Heads(0), (std::vector<Head>{ { 4, kHeadSharp }, { 7, kHeadSharp }, { 2, kHeadSharp }, { 5, kHeadSharp } }));
}

TEST_F(TransposeJobTest, TiesAreRepairedWhereOnlyOneEndMoved)
{
    Load({ Attributes(0) + Rest() + Rest() + Rest() + Note('F', 5, 1, "sharp", "start"),
           Note('F', 5, 1, "", "stop") + Rest() + Rest() + Rest() });
    ASSERT_EQ(Notes(1).size(), 1u);
    ASSERT_NE(Notes(0).back()->GetTiedTo(), nullptr) << "the import ties the two F sharps";
    // Just the first measure is handed to the job, so the far end of the tie lies outside the list
    // and can move only through the tie repair.
    ASSERT_EQ(Run(TTransposeJob::kChangePitch, 2, 1, { Measure(0) }), 1);
    const Head moved = Heads(0).back();
    EXPECT_EQ(moved, (Head{ 9, kHeadSharp }));
    EXPECT_EQ(Heads(1).front().step, 9) << "the tied note follows the first";
    EXPECT_EQ(Heads(1).front().accidental, 0) << "a tie across the barline needs no second sign";
    // The tie must still join the same two heads after the move, not merely leave them at equal
    // pitches.
    EXPECT_EQ(Notes(0).back()->GetTiedTo(), Notes(1).front());
    ExpectOneUndoStepBack();
}

TEST_F(TransposeJobTest, ATieThatLostANoteIsDeleted)
{
    Load({ Attributes(0) + Note('C', 5) + Note('D', 5) + Note('E', 5, 0, "", "start") + Note('E', 5, 0, "", "stop") });
    std::vector<CNoteChunk*> notes = Notes(0);
    ASSERT_NE(notes[2]->GetTieOut(), nullptr);
    auto* tie = notes[2]->GetTieOut();
    // The end's head goes without the tie noticing: the tie keeps one note.
    tie->ForgetNote(*notes[3]);
    notes[3]->SetTie(nullptr, true);
    ASSERT_EQ(tie->GetEndNote(), nullptr);
    ASSERT_EQ(Run(TTransposeJob::kChangePitch, 2, 1), 1);
    EXPECT_EQ(Notes(0)[2]->GetTieOut(), nullptr);
}

TEST_F(TransposeJobTest, OneVoiceStemsAndBeamsTurnAcrossTheMiddleLine)
{
    Load({ Attributes(0) + Note('E', 4) + Note('F', 4) + Note('D', 4, 0, "", "", "eighth")
           + "<note><pitch><step>E</step><octave>4</octave></pitch><duration>1</duration><voice>1</voice>"
             "<type>eighth</type></note>"
           + Note('G', 4) });
    // The heads lie on steps -1 to 2, below the middle line at step 4, so the stems begin upward.
    // An octave adds 7, which puts E on step 7 and F on step 8, both above that line.
    std::vector<CStemChunk*> stems = Stems(0);
    ASSERT_EQ(stems.size(), 5u);
    ASSERT_FALSE(stems[0]->IsStemDown());
    job.voiceFilter = -1;
    ASSERT_EQ(Run(TTransposeJob::kChangeKey, 0, 1), 1); // the same key an octave up
    // The stems are collected again after the run instead of reusing the earlier pointers.
    stems = Stems(0);
    EXPECT_TRUE(stems[0]->IsStemDown()) << "E5 lies above the middle line";
    EXPECT_TRUE(stems[1]->IsStemDown());
    ExpectOneUndoStepBack();
}

TEST_F(TransposeJobTest, TheVoiceFilterLeavesOtherVoicesAndRestsMoveOnlyWhenAsked)
{
    Load({ Attributes(0) + Note('C', 5, 0, "", "", "half") + Note('D', 5, 0, "", "", "half")
           + "<backup><duration>8</duration></backup>" + Note('C', 4, 0, "", "", "half", 2)
           + "<note><rest/><duration>4</duration><voice>2</voice><type>half</type></note>" });
    std::vector<Head> before = Heads(0);
    // Filter 0 picks the first voice, as 1 picks the second in the tablature test further down.
    job.voiceFilter = 0;
    ASSERT_EQ(Run(TTransposeJob::kChangePitch, 2, 1), 1);
    const std::vector<Head> after = Heads(0);
    // The loop below indexes both lists together, so they must be equally long.
    ASSERT_EQ(after.size(), before.size());
    int moved = 0;
    for (std::size_t index = 0; index < after.size(); ++index)
        moved += after[index].step != before[index].step ? 1 : 0;
    EXPECT_EQ(moved, 2) << "only the first voice's two heads";
}

// A tablature note sounds the shift higher or lower: on its own string
// where a fret reaches the pitch, else on the next string that reaches it;
// a pitch below the lowest open string stays as it was. The step undoes to
// the saved bytes.
TEST_F(TransposeJobTest, TablatureNotesSoundTheShiftOnAStringThatReachesIt)
{
    // The open strings used here sound 76, 71, 57 and 52 for strings 1, 2, 5 and 6. Adding the
    // frets gives 76, 71 + 3 = 74, 57 and 52 + 1 = 53.
    Load({ TabAttributes() + TabNote(1, 0) + TabNote(2, 3) + TabNote(5, 0) + TabNote(6, 1) });
    const auto pitches = [this] {
        std::vector<int> sounding;
        for (CTabulatureNoteChunk* note : TabNotes(0))
            sounding.push_back(note->GetMidiPitch());
        return sounding;
    };
    const std::vector<int> before = pitches();
    ASSERT_EQ(before, (std::vector<int>{ 76, 74, 57, 53 })) << "a guitar's strings as a tablature staff writes them";
    const std::vector<int> strings = TabStrings(0);

    // Two semitones down, 74 is under the open top string and becomes fret 3 on the 71 string,
    // while 72 is fret 1 there. 55 becomes fret 3 on the 52 string. The last note would need 51,
    // under the lowest open string, so it remains 53.
    ASSERT_EQ(Run(TTransposeJob::kChangePitch, -2, 0), 1);
    EXPECT_EQ(pitches(), (std::vector<int>{ 74, 72, 55, 53 })) << "no string sounds E flat 3";
    const std::vector<int> movedStrings = TabStrings(0);
    EXPECT_EQ(movedStrings[0], strings[0] - 1) << "D5 lies below the open top string: the B string plays it";
    EXPECT_EQ(movedStrings[1], strings[1]);
    EXPECT_EQ(movedStrings[2], strings[2] - 1) << "G3 lies below the open A string";
    EXPECT_EQ(movedStrings[3], strings[3]) << "the note below the lowest string stays as it was";
    ExpectOneUndoStepBack();

    // Upward each string reaches its new pitch by itself: the frets go from 0, 3, 0 and 1 to 3, 6,
    // 3 and 4.
    ASSERT_EQ(Run(TTransposeJob::kChangePitch, 3, 1), 1);
    EXPECT_EQ(pitches(), (std::vector<int>{ 79, 77, 60, 56 }));
    EXPECT_EQ(TabStrings(0), strings) << "every note stays on its string";
    ExpectOneUndoStepBack();
}

TEST_F(TransposeJobTest, TheVoiceFilterKeepsTheOtherVoicesTablatureNotes)
{
    // The backup of 8 returns to the start of the measure, so the second voice's four quarters
    // share their events with the first voice's.
    Load({ TabAttributes() + TabNote(1, 5) + TabNote(1, 7) + TabNote(1, 8) + TabNote(1, 10)
           + "<backup><duration>8</duration></backup>" + TabNote(6, 3, 2) + TabNote(6, 5, 2) + TabNote(6, 7, 2)
           + TabNote(6, 8, 2) });
    std::vector<int> frets;
    for (CTabulatureNoteChunk* note : TabNotes(0))
        frets.push_back(note->GetFret());
    ASSERT_EQ(frets.size(), 8U);
    job.voiceFilter = 1;
    ASSERT_EQ(Run(TTransposeJob::kChangePitch, 2, 1), 1);
    int moved = 0;
    int kept = 0;
    std::size_t index = 0;
    for (CTabulatureNoteChunk* note : TabNotes(0)) {
        // Frets are matched by index, which works because TabNotes visits the same events and
        // slots in the same order after the run.
        const int shift = note->GetFret() - frets[index++];
        // The string tells the voices apart: the second voice was written on string 6, read as 0,
        // and the first on string 1, read as 5.
        moved += note->GetString() == 0 && shift == 2 ? 1 : 0;
        kept += note->GetString() == 5 && shift == 0 ? 1 : 0;
    }
    EXPECT_EQ(moved, 4) << "the second voice's notes on the lowest string";
    EXPECT_EQ(kept, 4) << "the first voice's notes on the top string";
    ExpectOneUndoStepBack();
}

TEST_F(TransposeJobTest, RestsMoveWithMoveRests)
{
    Load({ Attributes(0) + Rest() + Note('C', 5) + Rest() + Note('C', 5) });
    std::vector<int> before;
    for (CScoreObject* object : Measure(0)->GetChunks()) {
        if (const CVerticalEventChunk* event = AsVerticalEvent(object)) {
            // Slot 0 holds the one voice of this score. The cast gives null for the events that
            // carry a note, so the list keeps just the two rests.
            if (auto* rest = dynamic_cast<CRestChunk*>(event->GetVoiceChunk(0)))
                before.push_back(rest->GetStaffPosition());
        }
    }
    ASSERT_EQ(before.size(), 2u);
    job.moveRests = true;
    ASSERT_EQ(Run(TTransposeJob::kChangePitch, 4, 1), 1);
    std::vector<int> after;
    for (CScoreObject* object : Measure(0)->GetChunks()) {
        if (const CVerticalEventChunk* event = AsVerticalEvent(object)) {
            if (auto* rest = dynamic_cast<CRestChunk*>(event->GetVoiceChunk(0)))
                after.push_back(rest->GetStaffPosition());
        }
    }
    ASSERT_EQ(after.size(), 2u);
    // Four semitones up count as two staff steps, so the rests shift by the same 2 as the notes,
    // which go from C on step 5 to E on step 7.
    EXPECT_EQ(after[0], before[0] + 2);
    EXPECT_EQ(after[1], before[1] + 2);
    EXPECT_EQ(Heads(0), (std::vector<Head>{ { 7, 0 }, { 7, 0 } })) << "placing a rest spells nothing";
}

TEST_F(TransposeJobTest, ChordSymbolsFollowTheKey)
{
    Load({ Attributes(0) + Note('C', 5) + Note('E', 5) + Note('G', 5) + Note('C', 6) });
    auto* chord = new CGuitarChordChunk(++document.idCounter);
    chord->SetPositionDirect(0);
    CGuitarChordChunk::ChordRecord record = CGuitarChordChunk::EmptyRecord();
    record[CGuitarChordChunk::kRootByte] = 1; // C
    record[CGuitarChordChunk::kBassByte] = 3; // E
    chord->SetChordDirect(record, 0);
    chord->SetPitchDirect(CGuitarChordChunk::kDefaultPitch);
    ASSERT_TRUE(Measure(0)->AddChunk(*chord));
    // The chord was added after Load took its snapshot, so the bytes are saved again. Otherwise
    // the undo comparison would fail on the added chord.
    saved = test::SavedScoreBytes(score);

    ASSERT_EQ(Run(TTransposeJob::kChangeKey, 2, 2), 1);
    // The low digit is the letter counted from C as 1, and the high digit carries the sign: 0x44
    // is F with a sharp and 0x83 is E with a flat.
    EXPECT_EQ(chord->GetRecord()[CGuitarChordChunk::kRootByte], 2) << "D";
    EXPECT_EQ(chord->GetRecord()[CGuitarChordChunk::kBassByte], 0x44) << "F sharp";
    EXPECT_EQ(chord->GetChordName().ToStdString().substr(0, 1), "D");
    EXPECT_EQ(chord->GetPitch(), CGuitarChordChunk::kDefaultPitch + 0x100) << "a step higher";
    ExpectOneUndoStepBack();

    // The undo has restored C over E, so this run starts from there: three flats put the root on E
    // flat and the bass on G.
    ASSERT_EQ(Run(TTransposeJob::kChangeKey, -3, 2), 1); // to E flat: spelled with flats
    EXPECT_EQ(chord->GetRecord()[CGuitarChordChunk::kRootByte], 0x83) << "E flat";
    EXPECT_EQ(chord->GetRecord()[CGuitarChordChunk::kBassByte], 5) << "G";
}

TEST_F(TransposeJobTest, ANoteFarBelowTheStaffMovesByTheStepShift)
{
    Load({ Attributes(0) + Note('C', 5) + Note('C', 5) + Note('C', 5) + Note('C', 5) });
    CNoteChunk* far = Notes(0)[1];
    // Writes the position directly, keeping the selector bits and setting the step to -60. The
    // nearest move from C to D adds one step, so -59 is expected even this far from the staff.
    far->SetPositionRaw((far->GetPosition() & CNoteChunk::kSelectorMask) | (0x8000 - 60));
    ASSERT_EQ(Run(TTransposeJob::kChangeKey, 2, 2), 1);
    EXPECT_EQ((far->GetPosition() & 0xFFFF) - 0x8000, -59);
}

TEST_F(TransposeJobTest, AJobWithoutAnActionChangesNothing)
{
    Load({ Attributes(0) + Note('C', 5) + Note('C', 5) + Note('C', 5) + Note('C', 5) });
    // The measures are set by hand because Run would also attach a recorder. Without one, both
    // entry points must return 0 and leave the saved bytes equal.
    job.measures = AllMeasures();
    test::FakeProgress progress(-1);
    EXPECT_EQ(TTransposeJob::Execute(job, progress), 0);
    EXPECT_EQ(RunTransposeJob(job), 0);
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

TEST_F(TransposeJobTest, RunTransposeJobRunsTheEngineAsTheDocumentsTask)
{
    Load({ Attributes(0) + Note('C', 5) + Note('C', 5) + Note('C', 5) + Note('C', 5) });
    // Load points the document at the score but not the score at the document. RunTransposeJob
    // receives nothing but the job, so the link back is made here.
    score.SetDocument(&document);
    job.measures = AllMeasures();
    const std::size_t tasks = document.messages.size();
    // Follows the same order as Run: open the step, attach the recorder, execute, then close the
    // step.
    recorder.Begin(kTransposeStep);
    job.SetAction(&recorder, 2, 2, false);
    EXPECT_EQ(RunTransposeJob(job), 1);
    recorder.End();
    // Exactly one task message may be added by the run, counted from the number present after
    // loading.
    ASSERT_EQ(document.messages.size(), tasks + 1);
    EXPECT_EQ(document.messages.back(), "Transpose");
    EXPECT_TRUE(document.balancedRanges);
    EXPECT_EQ(Heads(0).front(), (Head{ 6, 0 }));
    ExpectOneUndoStepBack();
}

} // namespace
} // namespace ov
