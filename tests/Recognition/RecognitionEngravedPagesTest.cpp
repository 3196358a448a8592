// Recognition of pages printed by other engravers (tests/Recognition/pages/,
// each page listed with what it checks in the folder's README), from their
// files as the program recognises them: what the score makes of them.

#include "IO/MusicXML_Export/ExportMusicXmlTask.h"
#include "IO/MusicXML_Export/ExportedMeasureLengths.h"
#include "IO/MusicXML_Import/MusicXmlImport.h"
#include "MIDI/HeadlessMidiDocument.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiSystem.h"
#include "Recognition/NoteAccuracy.h"
#include "Recognition/PageFileSupport.h"
#include "Recognition/PlayedNoteMatcher.h"
#include "Recognition/PlayedNotes.h"
#include "Recognition/MeasureRests.h"
#include "Recognition/RecognitionEndToEnd.h"
#include "Resources/NotationFont.h"
#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/Notes/NoteBaseChunk.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/HeadlessScoreDocument.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/NoteRecord.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"
#include "Settings/DefaultApplicationValues.h"
#include "recognize-pages/ScorePerformance.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace ov {
namespace {

QString EngravedPage(const char* name)
{
    return QString(OV_ENGRAVED_PAGES) + "/" + name;
}

const CSystemManager* FirstGrid(const CScore& score)
{
    const CPart* part = score.GetPart(0);
    return part != nullptr ? part->GetSystemManager() : nullptr;
}

// Each rest of the measure, standing on its own or in a voice of an event;
// with a duration code, each rest of that code.
// The note that sounds first; the notes are not empty.
const test::SPageNote& EarliestNote(const std::vector<test::SPageNote>& notes)
{
    return *std::min_element(notes.begin(), notes.end(),
                             [](const test::SPageNote& a, const test::SPageNote& b) { return a.onset < b.onset; });
}

// Each note or rest of the measure that carries a fermata, standing on its
// own or in a voice of an event.
int FermataCount(const CMeasure& measure)
{
    const auto held = [](const CScoreObject* object) {
        const auto* duration = dynamic_cast<const CDurationChunk*>(object);
        return duration != nullptr && duration->GetFermata() != 0 ? 1 : 0;
    };
    int fermatas = 0;
    for (const CScoreObject* object : measure.GetChunks()) {
        fermatas += held(object);
        if (const auto* event = dynamic_cast<const CVerticalEventChunk*>(object)) {
            for (int voice = 0; voice < CStaff::kVoiceCount; ++voice)
                fermatas += held(event->GetVoiceChunk(voice));
        }
    }
    return fermatas;
}

// The onsets of the measure's first-voice notes and rests, in units of the
// given ticks.
std::vector<int> FirstVoiceOnsets(const CMeasure& measure, int unitTicks)
{
    std::vector<int> onsets;
    for (const CScoreObject* object : measure.GetChunks()) {
        const auto* event = dynamic_cast<const CVerticalEventChunk*>(object);
        const CChunk* voice = event != nullptr ? event->GetVoiceChunk(0) : nullptr;
        if (voice != nullptr && voice->AsDurationChunk() != nullptr)
            onsets.push_back(event->GetTimeOffset() / unitTicks);
    }
    return onsets;
}

// The columns that hide the row; each must show every other row and hold
// nothing in the hidden one.
int ColumnsLeavingOutRow(const CSystemManager& grid, int hidden)
{
    int columns = 0;
    for (int column = 0; column < grid.GetSystemCount(); ++column) {
        const CSystem* system = grid.GetSystem(column);
        if (system->IsRowVisible(hidden))
            continue;
        ++columns;
        for (int row = 0; row < grid.GetStaffCount(); ++row)
            EXPECT_TRUE(row == hidden || system->IsRowVisible(row)) << "bar " << column + 1 << ", staff " << row + 1;
        EXPECT_TRUE(system->GetMeasure(hidden)->GetChunks().empty()) << "bar " << column + 1;
    }
    return columns;
}

// The score exported as MusicXML to the file, no measure of it longer than
// its time, and the file read back into `read` of `readDocument`.
void ExportAndReadBack(CHeadlessScoreDocument& document, CScore& score, const QString& file,
                       CHeadlessScoreDocument& readDocument, CScore& read)
{
    const CString path(file.toUtf8().constData());
    ASSERT_EQ(ExportMusicXml(document, score, path), ETaskResult::Succeeded);
    EXPECT_EQ(test::MeasuresLongerThanTheirTime(file), std::vector<std::string>());
    read.SetDocument(&readDocument);
    ASSERT_TRUE(ImportMusicXml(read, readDocument, path));
}

TEST_F(RecognitionEndToEndTest, SixteenthRestsAreReadWherePrinted)
{
    // A song's page whose voice and piano rest for a sixteenth: after a
    // sixteenth chord, between the staccato sixteenths of a triplet group,
    // before the piano's bass note on the beat. Each is read as a 16th
    // rest in its measure and staff, and no other measure holds one.
    const CScore* recognised = RecognisedEngravedPage("verovio-verdi-1.tif");
    ASSERT_NE(recognised, nullptr);
    const CScore& score = *recognised;
    const CSystemManager* grid = FirstGrid(score);
    ASSERT_NE(grid, nullptr);
    ASSERT_GE(grid->GetSystemCount(), 35);
    // Measure number, staff (0 the voice, 1 the piano) and 16th rests.
    struct SPrinted {
        int measure;
        int staff;
        int rests;
    };
    const std::vector<SPrinted> printed = {{11, 1, 1}, {13, 1, 1}, {15, 1, 1}, {17, 1, 1}, {19, 0, 1}, {21, 0, 1},
                                           {24, 0, 2}, {24, 1, 3}, {28, 0, 2}, {28, 1, 3}, {35, 0, 1}, {35, 1, 1}};
    constexpr int kSixteenthCode = 6;
    for (int column = 0; column < grid->GetSystemCount(); ++column) {
        const CSystem* system = grid->GetSystem(column);
        for (int staff = 0; staff < system->GetMeasureCount(); ++staff) {
            const auto expected = std::find_if(printed.begin(), printed.end(), [&](const SPrinted& entry) {
                return entry.measure == column + 1 && entry.staff == staff;
            });
            const CMeasure* measure = system->GetMeasure(staff);
            ASSERT_NE(measure, nullptr);
            EXPECT_EQ(test::RestCount(*measure, kSixteenthCode), expected != printed.end() ? expected->rests : 0)
                << "measure " << column + 1 << ", staff " << staff + 1;
        }
    }
}

TEST_F(RecognitionEndToEndTest, AnOctaveMarkCentredUnderATrebleClefSoundsAnOctaveLower)
{
    // One voice of 83 notes from G3 to F4 on three staves, each with a
    // treble clef and its 8 under it; read without the 8 they would sound
    // from G4 up. Today the pages give 75 and 84 notes, all but one in
    // range on each.
    for (const char* name : {"verovio-ciconia-1.tif", "lilypond-ciconia-1.tif"}) {
        SCOPED_TRACE(name);
        const CScore* score = RecognisedEngravedPage(name);
        ASSERT_NE(score, nullptr);
        const std::vector<test::SPageNote> notes = test::CollectScoreNotes(*score);
        ASSERT_GE(notes.size(), 72U);
        const auto inRange = std::count_if(notes.begin(), notes.end(),
                                           [](const test::SPageNote& note) { return note.pitch >= 55 && note.pitch <= 65; });
        EXPECT_GE(20 * inRange, 19 * static_cast<long>(notes.size()));
    }
}

TEST_F(RecognitionEndToEndTest, ABoldTitleCentredOverThePageIsNotReadAsAStaff)
{
    // The title's serif rows, a small staff space apart, fill the middle of
    // the page where the staff search looks: found as a short staff, its
    // letters became a first measure of notes and every printed note came
    // one measure late.
    const CScore* recognised = RecognisedEngravedPage("lilypond-ciconia-1.tif");
    ASSERT_NE(recognised, nullptr);
    const CScore& score = *recognised;
    const std::vector<test::SPageNote> notes = test::CollectScoreNotes(score);
    ASSERT_GE(notes.size(), 70U);
    const test::SPageNote& first = EarliestNote(notes);
    // The printed first note, a dotted quarter, opens the part's first
    // measure.
    EXPECT_EQ(first.onset, 0);
    EXPECT_EQ(first.length, 3 * CDurationChunk::kQuarterTicks / 2);
}

TEST_F(RecognitionEndToEndTest, ATimeSignatureBeforeTheFirstNoteLendsItNoSharp)
{
    // The 2/4 stands a little over two spaces left of the first note's
    // head; the lower digit's upright and crossbar were read as the note's
    // sharp, and the printed C (sounding C4 under the octave-lower treble
    // clef) sounded C sharp.
    for (const char* name : {"verovio-ciconia-1.tif", "lilypond-ciconia-1.tif"}) {
        SCOPED_TRACE(name);
        const CScore* score = RecognisedEngravedPage(name);
        ASSERT_NE(score, nullptr);
        const std::vector<test::SPageNote> notes = test::CollectScoreNotes(*score);
        ASSERT_FALSE(notes.empty());
        const test::SPageNote& first = EarliestNote(notes);
        EXPECT_EQ(first.pitch, 60);
    }
}

TEST_F(RecognitionEndToEndTest, FermatasMeasureNumbersAndWordsAroundAChoraleAreNoRestsAndEveryStaffKeepsItsKey)
{
    // A chorale in A major without a rest, printed by two engravers: a
    // title, a credit, the voices' names, lyrics under the soprano, a
    // fermata over every phrase end and the bar number over each system
    // but the first. Fermatas and bar numbers were read as rests, and some
    // staves of a system lost the key and sounded in C.
    // LilyPond's thick arc over the end of an up stem passed for a beam
    // the stem reached over the paper between them, and the arc and its dot
    // for an eighth rest: every fermata is the note's.
    struct SPage {
        const char* name;
        int bars;
        int fermatas;
    };
    for (const SPage& page : {SPage{"verovio-bwv245.14-1.tif", 15, 28}, SPage{"lilypond-bwv245.14-1.tif", 8, 16}}) {
        SCOPED_TRACE(page.name);
        const CScore* score = RecognisedEngravedPage(page.name);
        ASSERT_NE(score, nullptr);
        const CSystemManager* grid = FirstGrid(*score);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->GetStaffCount(), 4);
        EXPECT_EQ(grid->GetSystemCount(), page.bars);
        int fermatas = 0;
        for (int column = 0; column < grid->GetSystemCount(); ++column) {
            const CSystem* system = grid->GetSystem(column);
            for (int row = 0; row < system->GetMeasureCount(); ++row) {
                const CMeasure* measure = system->GetMeasure(row);
                ASSERT_NE(measure, nullptr);
                fermatas += FermataCount(*measure);
                EXPECT_EQ(test::RestCount(*measure), 0) << "staff " << row + 1 << ", bar " << column + 1;
                const CKeySignatureChunk* key = measure->GetKeySignature();
                EXPECT_TRUE(key != nullptr && key->GetMidiKey() == 3) << "staff " << row + 1 << ", bar " << column + 1;
            }
        }
        EXPECT_EQ(fermatas, page.fermatas);
    }
}

TEST_F(RecognitionEndToEndTest, APickupStaysShortInTheScoreItsPerformanceAndItsMusicXml)
{
    // A chorale in common time whose first measure holds one quarter in
    // every voice. Padded to the time signature, it put every later note
    // three beats late. The case links a performance to the score and
    // exports it: it recognises a score of its own.
    ASSERT_TRUE(RegisterNotationFont());
    const CDefaultApplicationValues settings;
    CHeadlessScoreDocument document;
    CScore score;
    score.SetDocument(&document);
    ASSERT_NO_FATAL_FAILURE(test::RecognisePageFiles({ EngravedPage("verovio-bwv72.6-1.tif") }, score));
    const CSystemManager* grid = FirstGrid(score);
    ASSERT_NE(grid, nullptr);
    ASSERT_GE(grid->GetSystemCount(), 2);
    const CSystem* pickup = grid->GetSystem(0);
    EXPECT_FALSE(pickup->UsesLock());
    EXPECT_EQ(pickup->GetFilledDuration(), CDurationChunk::kQuarterTicks);
    EXPECT_TRUE(grid->GetSystem(1)->UsesLock()) << "the full measures keep to the time signature";

    CHeadlessMidiDocument midiDocument(document.GetIdCounter());
    CMidi performance(&midiDocument);
    midiDocument.SetModel(&performance);
    score.LinkMidi(performance, true);
    const auto* first = dynamic_cast<const CMidiSystem*>(pickup->GetMidiObject());
    const auto* second = dynamic_cast<const CMidiSystem*>(grid->GetSystem(1)->GetMidiObject());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetStartTick() - first->GetStartTick(), performance.GetDivision())
        << "the first full measure is played one quarter in";

    QTemporaryDir folder;
    CHeadlessScoreDocument readDocument;
    CScore read;
    ASSERT_NO_FATAL_FAILURE(ExportAndReadBack(document, score, folder.filePath("pickup.xml"), readDocument, read));
    const CSystemManager* readGrid = FirstGrid(read);
    ASSERT_NE(readGrid, nullptr);
    ASSERT_GE(readGrid->GetSystemCount(), 2);
    EXPECT_FALSE(readGrid->GetSystem(0)->UsesLock()) << "the export writes the pickup short";
    EXPECT_EQ(readGrid->GetSystem(0)->GetFilledDuration(), CDurationChunk::kQuarterTicks);
}

TEST_F(RecognitionEndToEndTest, TheMusicXmlOfARecognisedChoralePlaysAsItsPerformance)
{
    // A chorale's first page where one staff's bar can read longer than
    // the others' (eighths read as quarters): the performance plays such a
    // bar as the time signature gives. The export must write what it plays,
    // or any reader lengthens the bar in every part and plays every later
    // note late: no measure of the file is longer than its time, and the
    // file read back plays the performance's notes at the same times.
    ASSERT_TRUE(RegisterNotationFont());
    const CDefaultApplicationValues settings;
    CHeadlessScoreDocument document;
    CScore score;
    score.SetDocument(&document);
    ASSERT_NO_FATAL_FAILURE(test::RecognisePageFiles({ EngravedPage("lilypond-bwv289-1.tif") }, score));
    QTemporaryDir folder;
    CHeadlessScoreDocument readDocument;
    CScore read;
    ASSERT_NO_FATAL_FAILURE(ExportAndReadBack(document, score, folder.filePath("chorale.xml"), readDocument, read));
    QString error;
    const QString played = folder.filePath("played.mid");
    const QString playedFromXml = folder.filePath("played-xml.mid");
    ASSERT_TRUE(WriteScorePerformance(document, score, played, error)) << error.toStdString();
    ASSERT_TRUE(WriteScorePerformance(readDocument, read, playedFromXml, error)) << error.toStdString();
    test::SPlayedNotes performance;
    test::SPlayedNotes fromXml;
    ASSERT_TRUE(test::ReadPlayedNotes(played, performance, error)) << error.toStdString();
    ASSERT_TRUE(test::ReadPlayedNotes(playedFromXml, fromXml, error)) << error.toStdString();
    const test::CPlayedNoteMatcher matcher(performance, fromXml);
    ASSERT_TRUE(matcher.IsValid());
    const test::CPlayedNoteMatcher::SMatch match = matcher.Strict();
    EXPECT_GT(match.truth, 100);
    EXPECT_EQ(match.matched, match.truth);
    EXPECT_EQ(match.found, match.truth);
}

TEST_F(RecognitionEndToEndTest, ABarEveryStaffPrintsShortAtAPhraseEndPlaysAsPrinted)
{
    // A chorale in common time whose second system opens with a bar of one
    // quarter in every voice, the bar before it full (a half, a quarter
    // with its fermata and a quarter rest): the page prints the phrase's
    // upbeat as a bar of its own. Adding up to a bar with neither
    // neighbour, it was padded to four quarters and every later note came
    // three beats late. Both the performance and the MusicXML export, read
    // back and played, give the notes the score holds at their times.
    ASSERT_TRUE(RegisterNotationFont());
    const CDefaultApplicationValues settings;
    CHeadlessScoreDocument document;
    CScore score;
    score.SetDocument(&document);
    ASSERT_NO_FATAL_FAILURE(test::RecognisePageFiles({ EngravedPage("verovio-bwv48.3-1.tif") }, score));
    const CSystemManager* grid = FirstGrid(score);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetSystemCount(), 12);
    const CSystem* upbeat = grid->GetSystem(5);
    EXPECT_FALSE(upbeat->UsesLock());
    EXPECT_EQ(upbeat->GetFilledDuration(), CDurationChunk::kQuarterTicks);
    EXPECT_TRUE(grid->GetSystem(6)->UsesLock()) << "the full bars keep to the time signature";

    QTemporaryDir folder;
    CHeadlessScoreDocument readDocument;
    CScore read;
    ASSERT_NO_FATAL_FAILURE(ExportAndReadBack(document, score, folder.filePath("chorale.xml"), readDocument, read));
    QString error;
    test::SPlayedNotes truth;
    ASSERT_TRUE(test::ReadPlayedNotes(EngravedPage("truth-bwv48.3.mid"), truth, error)) << error.toStdString();
    const struct {
        const char* route;
        CHeadlessScoreDocument& document;
        CScore& score;
    } routes[] = { { "performance", document, score }, { "MusicXML read back", readDocument, read } };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.route);
        const QString played = folder.filePath("played.mid");
        ASSERT_TRUE(WriteScorePerformance(route.document, route.score, played, error)) << error.toStdString();
        test::SPlayedNotes notes;
        ASSERT_TRUE(test::ReadPlayedNotes(played, notes, error)) << error.toStdString();
        const test::CPlayedNoteMatcher matcher(truth, notes);
        ASSERT_TRUE(matcher.IsValid());
        const test::CPlayedNoteMatcher::SMatch match = matcher.Strict();
        EXPECT_GE(match.F1(), 0.99) << "found " << match.found << " of " << match.truth << ", matched "
                                    << match.matched;
    }
}

TEST_F(RecognitionEndToEndTest, AShortLastSystemAFifthOfThePageWideIsFound)
{
    // A chorale's page of two full systems and a last one of a single bar
    // (three quarters), its staff lines a fifth of the page wide. The
    // second search for staves beside the ones found judged a line's
    // length against all the page's lines, the full systems' among them,
    // and dropped the short ones: the last system was lost, and its notes
    // went to the bass staff above it, ten spaces under its lines (a G-1).
    const CScore* score = RecognisedEngravedPage("verovio-bwv432-1.tif");
    ASSERT_NE(score, nullptr);
    const CSystemManager* grid = FirstGrid(*score);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetStaffCount(), 4);
    ASSERT_EQ(grid->GetSystemCount(), 10);
    const CSystem* last = grid->GetSystem(9);
    EXPECT_EQ(last->GetFilledDuration(), 3 * CDurationChunk::kQuarterTicks);
    for (int row = 0; row < grid->GetStaffCount(); ++row)
        EXPECT_FALSE(last->GetMeasure(row)->GetChunks().empty()) << "staff " << row + 1;
    const CBarlineChunk* final = last->GetRightBarline();
    ASSERT_NE(final, nullptr);
    EXPECT_EQ(final->GetType(), CBarlineChunk::kFinal);
}

TEST_F(RecognitionEndToEndTest, AShortLastSystemOfAScanIsOneSystemOfFiveStaves)
{
    // A madrigal's last page as a flatbed scan leaves it: a system of six
    // bars across the page, then one of a single bar (a whole note in each
    // of five voices), its staff lines a seventh of the page wide. On the
    // turned scan each row crosses a line over a part of its length only,
    // and the columns most rows crossed lay at the lines' left end: the
    // strip searched around them reached past the lines, which were taken
    // to run on into the voices' names. So placed, the stroke joining the
    // five staves stood beside them, unseen: each staff was a system of its
    // own, all five given to the bass.
    const CScore* score = RecognisedEngravedPage("verovio-scanned-madrigal-4.12-7.tif");
    ASSERT_NE(score, nullptr);
    const CSystemManager* grid = FirstGrid(*score);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetStaffCount(), 5);
    ASSERT_EQ(grid->GetSystemCount(), 7);
    const CSystem* last = grid->GetSystem(6);
    EXPECT_EQ(last->GetFilledDuration(), 4 * CDurationChunk::kQuarterTicks);
    for (int row = 0; row < grid->GetStaffCount(); ++row)
        EXPECT_FALSE(last->GetMeasure(row)->GetChunks().empty()) << "staff " << row + 1;
}

TEST_F(RecognitionEndToEndTest, AWholeBarRestInAPickupRestsForThePickupAsTheOtherStavesReadIt)
{
    // A page the program's renderer drew (drawn-pickup-whole-rest.xml): two
    // staves open with a quarter's pickup, the third rests through it under
    // a whole rest, as one engraver prints an empty pickup. Taken at its
    // face, the rest made the pickup a full measure and put every later
    // note three beats late.
    const CScore* recognised = RecognisedEngravedPage("drawn-pickup-whole-rest-1.tif");
    ASSERT_NE(recognised, nullptr);
    const CSystemManager* grid = FirstGrid(*recognised);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetSystemCount(), 5);
    const CSystem* pickup = grid->GetSystem(0);
    EXPECT_FALSE(pickup->UsesLock());
    EXPECT_EQ(pickup->GetFilledDuration(), CDurationChunk::kQuarterTicks);
    ASSERT_EQ(pickup->GetMeasureCount(), 3);
    const CMeasure* bass = pickup->GetMeasure(2);
    ASSERT_NE(bass, nullptr);
    EXPECT_EQ(test::RestCount(*bass), 1);
    EXPECT_EQ(bass->GetFilledDuration(), CDurationChunk::kQuarterTicks) << "the bass rests for the pickup";
    for (int column = 1; column < grid->GetSystemCount(); ++column) {
        EXPECT_TRUE(grid->GetSystem(column)->UsesLock()) << "bar " << column;
        EXPECT_EQ(grid->GetSystem(column)->GetFilledDuration(), 4 * CDurationChunk::kQuarterTicks) << "bar " << column;
    }
}

TEST_F(RecognitionEndToEndTest, AFirstBarOnlyOneVoiceSingsIsNoPickupWhereThatVoiceLostANote)
{
    // A madrigal's first page as a flatbed scan leaves it: in common time
    // only the alto sings the first bar (a dotted half and a quarter), the
    // five other staves show nothing there. The scan's blur lost the
    // dotted half, the alto read one quarter, and that one staff's reading
    // made the bar a pickup of one quarter: every later note came three
    // beats early. The staves that show nothing rest through a full bar.
    // The case links a performance to the score: it recognises a score of
    // its own.
    CHeadlessScoreDocument document;
    CScore score;
    score.SetDocument(&document);
    ASSERT_NO_FATAL_FAILURE(test::RecognisePageFiles({ EngravedPage("lilypond-scanned-madrigal-5.4-1.tif") }, score));
    const CSystemManager* grid = FirstGrid(score);
    ASSERT_NE(grid, nullptr);
    ASSERT_GE(grid->GetSystemCount(), 2);
    const CSystem* first = grid->GetSystem(0);
    EXPECT_TRUE(first->UsesLock()) << "the first bar keeps to its time signature";

    CHeadlessMidiDocument midiDocument(document.GetIdCounter());
    CMidi performance(&midiDocument);
    midiDocument.SetModel(&performance);
    score.LinkMidi(performance, true);
    const auto* opening = dynamic_cast<const CMidiSystem*>(first->GetMidiObject());
    const auto* second = dynamic_cast<const CMidiSystem*>(grid->GetSystem(1)->GetMidiObject());
    ASSERT_NE(opening, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetStartTick() - opening->GetStartTick(), 4 * performance.GetDivision())
        << "the second bar is played a full bar in";
}

TEST_F(RecognitionEndToEndTest, AFinalBarlineDrawnStaffByStaffEndsTheLastMeasure)
{
    // A chorale's last page, one system of four joined staves, its final
    // barline's two strokes cut between the staves as some engravers draw
    // it: every other barline is traced through the gaps, and this one,
    // leaving no stroke there, was never read. The barline before it then
    // ended the staves, the last measure (a dotted half in every voice)
    // merged into the one before, and its notes were cut.
    const CScore* score = RecognisedEngravedPage("verovio-bwv72.6-2-per-staff-final-barline.tif");
    ASSERT_NE(score, nullptr);
    const CSystemManager* grid = FirstGrid(*score);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetStaffCount(), 4);
    ASSERT_EQ(grid->GetSystemCount(), 4);
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(grid->GetSystem(column)->GetFilledDuration(), 4 * CDurationChunk::kQuarterTicks) << column;
    const CSystem* last = grid->GetSystem(3);
    EXPECT_EQ(last->GetFilledDuration(), 3 * CDurationChunk::kQuarterTicks);
    const CBarlineChunk* final = last->GetRightBarline();
    ASSERT_NE(final, nullptr);
    EXPECT_EQ(final->GetType(), CBarlineChunk::kFinal);
}

TEST_F(RecognitionEndToEndTest, AStaffLeftOutOfASystemLeavesTheOtherStavesInTheirParts)
{
    // A madrigal's first page of five voices, its second system without the
    // bass, which rests through it (the page edited so; engravers leave a
    // resting part out so). The four treble-clef staves left belong to the
    // four upper voices: counted from the bottom, the soprano's notes went
    // to the alto's part and the tenor's to the bass's.
    const CScore* recognised = RecognisedEngravedPage("verovio-madrigal4.13-1-bass-left-out.tif");
    ASSERT_NE(recognised, nullptr);
    const CSystemManager* grid = FirstGrid(*recognised);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetStaffCount(), 5);
    EXPECT_EQ(ColumnsLeavingOutRow(*grid, 4), 5) << "the second system's five bars leave the bass out";
}

TEST_F(RecognitionEndToEndTest, APageLeavingAStaffOutOfEverySystemKeepsTheOtherStavesInTheirParts)
{
    // The madrigal's first page as above and its second page, edited so
    // that both its systems leave the resting bass out: the second page's
    // four rows join the five before them where their clefs say (the four
    // upper voices), not counted from the bottom.
    ASSERT_TRUE(RegisterNotationFont());
    const CDefaultApplicationValues settings;
    CHeadlessScoreDocument document;
    CScore score;
    score.SetDocument(&document);
    ASSERT_NO_FATAL_FAILURE(test::RecognisePageFiles({ EngravedPage("verovio-madrigal4.13-1-bass-left-out.tif"),
                                                       EngravedPage("verovio-madrigal4.13-2-bass-left-out.tif") },
                                                     score));
    const CSystemManager* grid = FirstGrid(score);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetStaffCount(), 5);
    EXPECT_EQ(ColumnsLeavingOutRow(*grid, 4), 15)
        << "the first page's second system and the whole second page leave the bass out";
}

TEST_F(RecognitionEndToEndTest, ABeamRunningIntoASystemsClosingBarlineLosesNoMeasure)
{
    // A madrigal's page of two systems of five staves whose barlines are
    // not joined across the gaps; beams run along the top lines through
    // the second system's last barlines and on into the closing one. The
    // staves whose own search took the closing barline for a stem (ink
    // going on over the staff) ended at the barline before it, and the
    // system's last bar was lost: every later note came a bar early.
    const CScore* recognised = RecognisedEngravedPage("verovio-madrigal4.13-7.tif");
    ASSERT_NE(recognised, nullptr);
    const CSystemManager* grid = FirstGrid(*recognised);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetStaffCount(), 5);
    EXPECT_EQ(grid->GetSystemCount(), 9) << "bars 60 to 64 and 65 to 68";
}

TEST_F(RecognitionEndToEndTest, NotesUnderABeamLeftOpenOverQuartersStartWithTheOtherStavesNotes)
{
    // A madrigal's first page of five voices, printed from a file whose
    // beams are never closed: one beam runs on from the canto's and the
    // quinto's eighths over their quarters and halves, across the barlines
    // into later bars. Hanging from it the quarters read as eighths, and
    // the bars fell half a bar short (bar 4 of the canto played its
    // quarter, two eighths and two quarters in two and a half beats). The
    // alto's quarters and the staves that add up place them: every bar of
    // the three upper staves fills its four quarters but bar 9, where the
    // canto reads a dot the page does not print and none of the three adds
    // up to place the others.
    const CScore* recognised = RecognisedEngravedPage("verovio-madrigal4.14-1.tif");
    ASSERT_NE(recognised, nullptr);
    const CSystemManager* grid = FirstGrid(*recognised);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetStaffCount(), 5);
    ASSERT_EQ(grid->GetSystemCount(), 10);
    for (int column = 0; column < grid->GetSystemCount(); ++column) {
        for (int row = 0; row < 3 && column != 8; ++row) {
            const CMeasure* measure = grid->GetSystem(column)->GetMeasure(row);
            ASSERT_NE(measure, nullptr);
            EXPECT_EQ(measure->GetFilledDuration(), 4 * CDurationChunk::kQuarterTicks)
                << "bar " << column + 1 << ", staff " << row + 1;
        }
    }
    // Bar 4 of the canto: a quarter, two eighths and two quarters; only
    // the eighths keep the beam.
    std::vector<int> onsets;
    std::vector<bool> beamed;
    for (const CScoreObject* object : grid->GetSystem(3)->GetMeasure(0)->GetChunks()) {
        const auto* event = dynamic_cast<const CVerticalEventChunk*>(object);
        const CChunk* voice = event != nullptr ? event->GetVoiceChunk(0) : nullptr;
        const CDurationChunk* note = voice != nullptr ? voice->AsDurationChunk() : nullptr;
        if (note == nullptr)
            continue;
        onsets.push_back(event->GetTimeOffset() / (CDurationChunk::kQuarterTicks / 2));
        beamed.push_back(note->IsBeamed());
    }
    EXPECT_EQ(onsets, (std::vector<int>{0, 2, 3, 4, 6})) << "in eighths";
    EXPECT_EQ(beamed, (std::vector<bool>{false, true, true, false, false}));
}

TEST_F(RecognitionEndToEndTest, QuartersUnderThreeBeamsLeftOpenStartWithTheOtherStavesNotes)
{
    // A madrigal's first page printed from a file whose beams are never
    // closed: over the alto's bar 4 (two quarters and a half) run the beam
    // of bar 2's eighths and two more opened under it in bar 3. Hanging
    // from three beams the quarters read as thirty-seconds, two durations
    // longer at most could not fill the bar, and it played in two and a
    // quarter beats; the canto's quarters over them place them.
    const CScore* recognised = RecognisedEngravedPage("verovio-madrigal4.13-1.tif");
    ASSERT_NE(recognised, nullptr);
    const CSystemManager* grid = FirstGrid(*recognised);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetStaffCount(), 5);
    ASSERT_GE(grid->GetSystemCount(), 4);
    const CMeasure* measure = grid->GetSystem(3)->GetMeasure(2);
    ASSERT_NE(measure, nullptr);
    EXPECT_EQ(measure->GetFilledDuration(), 4 * CDurationChunk::kQuarterTicks);
    EXPECT_EQ(FirstVoiceOnsets(*measure, CDurationChunk::kQuarterTicks), (std::vector<int>{0, 1, 2})) << "in quarters";
}

TEST_F(RecognitionEndToEndTest, AStemEndingOverALetterOfTheLyricsKeepsItsFlag)
{
    // A madrigal's third page: in its bar 13 the alto sings a quarter, two
    // eighths with their flags on down stems, and two quarters; the first
    // eighth's stem ends a space and a half above the "g" of the syllable
    // under it. Joined over the paper to the letter's stroke as the pieces
    // of a faded stem, the stem's free end lay in the letter, the flag was
    // looked for there and not found, and the eighth read as a quarter.
    const CScore* recognised = RecognisedEngravedPage("verovio-madrigal3.18-3.tif");
    ASSERT_NE(recognised, nullptr);
    const CSystemManager* grid = FirstGrid(*recognised);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetStaffCount(), 5);
    ASSERT_GE(grid->GetSystemCount(), 13);
    const CMeasure* measure = grid->GetSystem(12)->GetMeasure(2);
    ASSERT_NE(measure, nullptr);
    EXPECT_EQ(measure->GetFilledDuration(), 4 * CDurationChunk::kQuarterTicks);
    EXPECT_EQ(FirstVoiceOnsets(*measure, CDurationChunk::kQuarterTicks / 2), (std::vector<int>{0, 2, 3, 4, 6}))
        << "in eighths";
}

TEST_F(RecognitionEndToEndTest, ALetterOfTheLyricsBesideTwoBeamedEighthsIsNoTriplet)
{
    // A madrigal's third page: in its bar 10 the quinto sings a quarter,
    // two beamed eighths and two quarters, and a letter of the lyrics
    // under the eighths' beam reads as a 3. Taken for a triplet, the two
    // eighths played two thirds of a quarter and the bar ran a third of a
    // quarter short; two notes of one length are no triplet.
    const CScore* recognised = RecognisedEngravedPage("verovio-madrigal3.8-3.tif", kOwnTextEngine);
    ASSERT_NE(recognised, nullptr);
    const CSystemManager* grid = FirstGrid(*recognised);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetStaffCount(), 5);
    ASSERT_GE(grid->GetSystemCount(), 10);
    const CMeasure* measure = grid->GetSystem(9)->GetMeasure(1);
    ASSERT_NE(measure, nullptr);
    EXPECT_EQ(measure->GetFilledDuration(), 4 * CDurationChunk::kQuarterTicks);
    EXPECT_EQ(FirstVoiceOnsets(*measure, CDurationChunk::kQuarterTicks / 2), (std::vector<int>{0, 2, 3, 4, 6}))
        << "in eighths";
}

TEST_F(RecognitionEndToEndTest, TwoStemsAtOnePlaceInEveryStaffOfAnUnjoinedSystemAreNoBarline)
{
    // A madrigal of two voices whose barlines are not joined across the
    // gap: in bar 37 both voices start a half note on their staff's top
    // line, the stems running down to half a space above the last line at
    // one place in both staves. Taken for a barline there, they added a bar
    // and every later note came a bar late; a barline runs through every
    // line.
    const CScore* recognised = RecognisedEngravedPage("verovio-angnel-son-biancho-1.tif");
    ASSERT_NE(recognised, nullptr);
    const CSystemManager* grid = FirstGrid(*recognised);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetStaffCount(), 2);
    EXPECT_EQ(grid->GetSystemCount(), 51) << "the page prints bars 1 to 51";
}

TEST_F(RecognitionEndToEndTest, TheCurlOfASystemsBracketIsNoRest)
{
    // A chorale of five staves opening with a quarter-note pickup; the
    // bracket of the four voices ends in a curl just below the bass
    // staff's start, where an eighth rest was read: the bass's pickup grew
    // to three eighths and every later note came an eighth late.
    const CScore* recognised = RecognisedEngravedPage("lilypond-bwv1.6-1.tif");
    ASSERT_NE(recognised, nullptr);
    const CScore& score = *recognised;
    const CSystemManager* grid = FirstGrid(score);
    ASSERT_NE(grid, nullptr);
    ASSERT_GE(grid->GetSystemCount(), 2);
    const CSystem* pickup = grid->GetSystem(0);
    ASSERT_EQ(pickup->GetMeasureCount(), 5);
    for (int row = 0; row < pickup->GetMeasureCount(); ++row) {
        const CMeasure* measure = pickup->GetMeasure(row);
        ASSERT_NE(measure, nullptr);
        for (const CScoreObject* object : measure->GetChunks())
            EXPECT_EQ(dynamic_cast<const CRestChunk*>(object), nullptr) << "a rest in the pickup of staff " << row + 1;
    }
    EXPECT_EQ(pickup->GetFilledDuration(), CDurationChunk::kQuarterTicks);
}

TEST_F(RecognitionEndToEndTest, TheBracketsOfAnEditorsAccidentalAreNoRests)
{
    // A Gloria's third page whose editor adds accidentals in brackets,
    // "(#)" and "(b)", before the notes of its two upper voices. The thin
    // curve of a bracket beside its sharp or flat passed for a quarter,
    // eighth or sixteenth rest: each such bar ran a beat long, and the
    // note after the bracket came late and was cut short. The page prints
    // its rests in these bars alone (the tenor's whole rests among them).
    const CScore* recognised = RecognisedEngravedPage("verovio-gloria-24-5-3.tif");
    ASSERT_NE(recognised, nullptr);
    const CSystemManager* grid = FirstGrid(*recognised);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetStaffCount(), 3);
    ASSERT_EQ(grid->GetSystemCount(), 41);
    const std::vector<std::vector<int>> printed = {
        {2, 11, 24, 28, 39}, {2, 11, 24, 35, 39}, {8, 9, 10, 11, 12, 13, 14, 15, 40, 41}};
    for (int row = 0; row < 3; ++row) {
        std::vector<int> read;
        for (int bar = 1; bar <= grid->GetSystemCount(); ++bar) {
            const CMeasure* measure = grid->GetSystem(bar - 1)->GetMeasure(row);
            if (measure != nullptr && test::RestCount(*measure) > 0)
                read.push_back(bar);
        }
        EXPECT_EQ(read, printed[std::size_t(row)]) << "staff " << row + 1;
    }
}

// The chorale of eight staves (three trumpets and the timpani rest a quarter
// in the pickup) opens its four voices with a quarter's pickup and no rest.
void ExpectAQuarterPickupWithoutRestsInTheVoices(const char* page)
{
    ASSERT_TRUE(RegisterNotationFont());
    const CDefaultApplicationValues settings;
    CHeadlessScoreDocument document;
    CScore score;
    score.SetDocument(&document);
    ASSERT_NO_FATAL_FAILURE(test::RecognisePageFiles({ EngravedPage(page) }, score));
    const CSystemManager* grid = FirstGrid(score);
    ASSERT_NE(grid, nullptr);
    ASSERT_GE(grid->GetSystemCount(), 2);
    const CSystem* pickup = grid->GetSystem(0);
    ASSERT_EQ(pickup->GetMeasureCount(), 8);
    for (int row = 3; row < 7; ++row) {
        const CMeasure* measure = pickup->GetMeasure(row);
        ASSERT_NE(measure, nullptr);
        EXPECT_EQ(test::RestCount(*measure), 0) << "a rest in the pickup of the voice on staff " << row + 1;
    }
    EXPECT_EQ(pickup->GetFilledDuration(), CDurationChunk::kQuarterTicks);
}

TEST_F(RecognitionEndToEndTest, ABeamLyingAlongAStaffLineIsNoHeadAtItsStemsEnd)
{
    // A scanned chorale of eight staves (three trumpets and the timpani rest
    // a quarter in the pickup) whose tenor opens with two beamed eighths;
    // their beam lies along the staff's top line, and the scan's blur merged
    // the two into one band that read as a filled head at the top of the
    // second stem. With a head at either end that stem was dropped: the
    // pickup became a quarter and an eighth rest, and every later note came
    // an eighth late.
    ExpectAQuarterPickupWithoutRestsInTheVoices("lilypond-scanned-bwv149.7-1.tif");
}

TEST_F(RecognitionEndToEndTest, TheCurlOfABracketCrossingTheSystemsBarlineIsNoRest)
{
    // The clean page of the same chorale: the curl that ends the voices'
    // bracket reaches just under the bass staff across the system's
    // barline, its tail standing right of the staff's first column, and a
    // network read it as the lower part of a quarter rest cut by a staff
    // line; the bass's pickup grew to two quarters and every later note
    // came a quarter late.
    ExpectAQuarterPickupWithoutRestsInTheVoices("lilypond-bwv149.7-1.tif");
}

TEST_F(RecognitionEndToEndTest, TheCrossbarOfANaturalIsNoDotOfTheNoteBeforeIt)
{
    // Two voices of eighths on a bass staff: right of the lower voice's
    // E in the second measure stands the upper voice's natural, whose
    // upper crossbar between the uprights is a blob as wide and high as a
    // dot in a space; the dot network took it for one, the E became a
    // dotted eighth and the rest of the measure came a sixteenth late.
    // Every note of the page starts on an eighth.
    const CScore* recognised = RecognisedEngravedPage("verovio-two-voices-1.tif");
    ASSERT_NE(recognised, nullptr);
    const CScore& score = *recognised;
    const std::vector<test::SPageNote> notes = test::CollectScoreNotes(score);
    ASSERT_GE(notes.size(), 20U);
    for (const test::SPageNote& note : notes)
        EXPECT_EQ(note.onset % (CDurationChunk::kQuarterTicks / 2), 0) << "the note of pitch " << note.pitch;
}

TEST_F(RecognitionEndToEndTest, AnOctaveMarkUnderATrebleClefWithLyricsBesideItIsRead)
{
    // Two voices in treble clefs with the 8 below, a bass under them, on
    // two systems; the tenor's lyrics of the second system begin right of
    // its clef, level with the 8, which was then taken for a word and the
    // voice read an octave high.
    const CScore* recognised = RecognisedEngravedPage("lilypond-lusitano-1.tif");
    ASSERT_NE(recognised, nullptr);
    const CScore& score = *recognised;
    const CSystemManager* grid = FirstGrid(score);
    ASSERT_NE(grid, nullptr);
    int clefs = 0;
    for (int column = 0; column < grid->GetSystemCount(); ++column) {
        for (int row = 0; row < 2; ++row) {
            const CMeasure* measure = grid->GetSystem(column)->GetMeasure(row);
            if (measure == nullptr)
                continue;
            for (const CScoreObject* object : measure->GetChunks()) {
                if (const auto* clef = dynamic_cast<const CClefChunk*>(object)) {
                    ++clefs;
                    EXPECT_EQ(clef->GetClefKind(), CClefChunk::kTrebleOctaveDown)
                        << "staff " << row + 1 << ", column " << column + 1;
                }
            }
        }
    }
    // A line's clef that restates the clef in force is no clef change.
    EXPECT_GE(clefs, 2) << "the two upper voices' first clefs";
}

TEST_F(RecognitionEndToEndTest, AnOctaveMarkCentredUnderTheClefOfASystemsFirstStaffIsRead)
{
    // The next page of the same piece, three systems: the 8 under the top
    // staff's clef, centred under it, begins left of the clef's middle
    // columns, where the curl of the system's bracket passes on the first
    // staff; its own ink there was taken for the curl and the top voice of
    // the first and last systems read an octave high.
    const CScore* recognised = RecognisedEngravedPage("lilypond-lusitano-2.tif");
    ASSERT_NE(recognised, nullptr);
    const CScore& score = *recognised;
    const CSystemManager* grid = FirstGrid(score);
    ASSERT_NE(grid, nullptr);
    ASSERT_GE(grid->GetSystemCount(), 12);
    int clefs = 0;
    for (int column = 0; column < grid->GetSystemCount(); ++column) {
        for (int row = 0; row < 2; ++row) {
            const CMeasure* measure = grid->GetSystem(column)->GetMeasure(row);
            if (measure == nullptr)
                continue;
            for (const CScoreObject* object : measure->GetChunks()) {
                if (const auto* clef = dynamic_cast<const CClefChunk*>(object)) {
                    ++clefs;
                    EXPECT_EQ(clef->GetClefKind(), CClefChunk::kTrebleOctaveDown)
                        << "staff " << row + 1 << ", column " << column + 1;
                }
            }
        }
    }
    EXPECT_GE(clefs, 2) << "the two upper voices' first clefs";
    // The top voice lies between C4 and C5 (sounding), none of its notes an
    // octave higher.
    for (const test::SPageNote& note : test::CollectScoreNotes(score)) {
        if (note.staff == 0) {
            EXPECT_LE(note.pitch, 72) << "at " << note.onset;
        }
    }
}

TEST_F(RecognitionEndToEndTest, ChurchRestsUnderTheirNumberAreAMultiMeasureRest)
{
    // Five staves of an organ score whose rests of several measures are
    // printed as church rests under their number: a longa rest (four
    // measures) and a whole rest for 5, a longa, a breve rest (two) and a
    // whole rest for 7, a longa and a breve for 6, two longas for 8. Each
    // was read as one measure (the longas of 8 as chords of notes), and the
    // whole notes after them came far too early. The smaller lowest staff's
    // clef is no octave clef: the last rows of its ball, just past where
    // the 8 would stand, are no digit. On the page as a flatbed scan leaves
    // it, a rest's outermost column is ragged (paper specks inside it, or
    // fewer of its rows) and its whole rests a pixel wider: the 5 was read
    // on no staff, and every later note came four measures early.
    for (const char* name : {"lilypond-layouttestmore-1.tif", "lilypond-scanned-layouttestmore-1.tif"}) {
        SCOPED_TRACE(name);
        const CScore* recognised = RecognisedEngravedPage(name);
        ASSERT_NE(recognised, nullptr);
        const CScore& score = *recognised;
        const CSystemManager* grid = FirstGrid(score);
        ASSERT_NE(grid, nullptr);
        std::vector<int> rests;
        for (int column = 0; column < grid->GetSystemCount(); ++column) {
            if (grid->GetSystem(column)->GetMultiRest() > 1)
                rests.push_back(grid->GetSystem(column)->GetMultiRest());
        }
        EXPECT_EQ(rests, (std::vector<int>{5, 7, 6, 8, 8}));
        for (const test::SPageNote& note : test::CollectScoreNotes(score)) {
            if (note.staff == 4 && note.length == 4 * CDurationChunk::kQuarterTicks) {
                EXPECT_GE(note.pitch, 72) << "at " << note.onset;
            }
        }
    }
}

TEST_F(RecognitionEndToEndTest, AnAltoClefAfterTheSystemsBarlineIsReadAndItsWingsAreNoNotes)
{
    // A string quartet's first page: the viola's staff (the third) opens
    // with an alto C clef half a space behind the system's barline, its
    // wings' bowls standing mostly in the staff's outer spaces. Missed, the
    // staff had no clef and the wings became a whole-note chord (C5 and D5)
    // that filled the pickup column.
    const CScore* recognised = RecognisedEngravedPage("verovio-haydn-op1no1-1.tif");
    ASSERT_NE(recognised, nullptr);
    const CScore& score = *recognised;
    const CSystemManager* grid = FirstGrid(score);
    ASSERT_NE(grid, nullptr);
    ASSERT_GE(grid->GetSystemCount(), 3);
    const CSystem* first = grid->GetSystem(0);
    ASSERT_EQ(first->GetMeasureCount(), 4);
    const CMeasure* viola = first->GetMeasure(2);
    ASSERT_NE(viola, nullptr);
    ASSERT_NE(viola->GetStartClef(), nullptr);
    EXPECT_EQ(viola->GetStartClef()->GetClefKind(), CClefChunk::kAlto);
    EXPECT_EQ(first->GetMeasure(0)->GetStartClef()->GetClefKind(), CClefChunk::kTreble);
    EXPECT_EQ(first->GetMeasure(3)->GetStartClef()->GetClefKind(), CClefChunk::kBass);
    // Every line of the page opens with it: read as a bass clef on the
    // second line, the viola sounded a seventh low there.
    for (int c = 1; c < grid->GetSystemCount(); ++c) {
        const CMeasure* measure = grid->GetSystem(c)->GetMeasure(2);
        ASSERT_NE(measure, nullptr);
        ASSERT_NE(measure->GetStartClef(), nullptr);
        EXPECT_EQ(measure->GetStartClef()->GetClefKind(), CClefChunk::kAlto) << "measure column " << c;
    }
    // The viola's pickup is one eighth; its first measures hold no whole
    // note.
    EXPECT_EQ(viola->GetFilledDuration(), CDurationChunk::kQuarterTicks / 2);
    std::int64_t end = 0;
    for (int c = 0; c < 3; ++c)
        end += grid->GetSystem(c)->GetMeasure(0)->GetDuration();
    for (const test::SPageNote& note : test::CollectScoreNotes(score)) {
        if (note.staff == 2 && note.onset < end) {
            EXPECT_LT(note.length, 4 * CDurationChunk::kQuarterTicks) << "at " << note.onset << ", pitch " << note.pitch;
        }
    }
}

TEST_F(RecognitionEndToEndTest, AStaccatoDotOverTheNextNoteIsNoDotOfTheNoteBeforeIt)
{
    // A quartet's first page, in 6/8 with no dotted eighth in the first
    // violin: the staccato dot over a beamed eighth stands right of the
    // eighth before it, a little above its head, where that note's dot
    // search looked; four of the violin's eighths were read dotted, each
    // measure a sixteenth too long and every later note late.
    const CScore* recognised = RecognisedEngravedPage("verovio-haydn-op1no1-1.tif");
    ASSERT_NE(recognised, nullptr);
    const CScore& score = *recognised;
    const std::vector<test::SPageNote> notes = test::CollectScoreNotes(score);
    int violin = 0;
    for (const test::SPageNote& note : notes) {
        if (note.staff != 0)
            continue;
        ++violin;
        EXPECT_NE(note.length, 3 * CDurationChunk::kQuarterTicks / 4) << "at " << note.onset << ", pitch " << note.pitch;
    }
    EXPECT_GE(violin, 60);
}

TEST_F(RecognitionEndToEndTest, ASyllableOfLyricsUnderAStaffIsNoTrill)
{
    // Three voices with their lyrics hung just under each staff, the next
    // staff some spaces lower; syllables standing alone ("So", "b'e")
    // passed the trill sign's tests and were taken for trills over the
    // staff below, each note of theirs played as eight trill notes.
    const CScore* recognised = RecognisedEngravedPage("verovio-lusitano-1.tif");
    ASSERT_NE(recognised, nullptr);
    const CScore& score = *recognised;
    const CSystemManager* grid = FirstGrid(score);
    ASSERT_NE(grid, nullptr);
    int stems = 0;
    for (int column = 0; column < grid->GetSystemCount(); ++column) {
        const CSystem* system = grid->GetSystem(column);
        for (int row = 0; row < system->GetMeasureCount(); ++row) {
            const CMeasure* measure = system->GetMeasure(row);
            if (measure == nullptr)
                continue;
            for (const CScoreObject* object : measure->GetChunks()) {
                const auto* event = dynamic_cast<const CVerticalEventChunk*>(object);
                if (event == nullptr)
                    continue;
                const CNoteRecord record(*event);
                for (const CNoteRecord::SPitchGroup& group : record.GetGroups()) {
                    for (const CNoteBaseChunk* head : group.heads) {
                        if (const auto* stem = dynamic_cast<const CStemChunk*>(head->GetStemChunk())) {
                            ++stems;
                            EXPECT_EQ(stem->GetTrillCount(), 0) << "staff " << row + 1 << ", column " << column + 1;
                        }
                    }
                }
            }
        }
    }
    EXPECT_GE(stems, 100);
}

TEST_F(RecognitionEndToEndTest, AScansRepeatAndFinalBarlinesKeepTheirKindWhereAStemWasTakenForABarline)
{
    // A chorale's page as a flatbed scan leaves it: each of its three
    // systems ends in a thin and a thick line (a repeat with its dots after
    // the fourth measure, plain on the second system, final on the last).
    // On the scan a line at each system's end also passed for a column of
    // headless stems, whose barline overwrote the kind read there with a
    // plain one: the repeat was never played and every note after it came
    // four measures early.
    const CScore* recognised = RecognisedEngravedPage("verovio-scanned-bwv25.6-1.tif");
    ASSERT_NE(recognised, nullptr);
    const CScore& score = *recognised;
    const CSystemManager* grid = FirstGrid(score);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetSystemCount(), 13);
    const auto typeAfter = [grid](int column) {
        const CBarlineChunk* barline = grid->GetSystem(column)->GetRightBarline();
        return barline != nullptr ? barline->GetType() : 0;
    };
    EXPECT_EQ(typeAfter(3), CBarlineChunk::kEndRepeat);
    EXPECT_EQ(typeAfter(12), CBarlineChunk::kFinal);
    for (int column = 0; column < 12; ++column) {
        if (column != 3) {
            EXPECT_EQ(typeAfter(column), CBarlineChunk::kSingle) << "after measure column " << column;
        }
    }
}

TEST_F(RecognitionEndToEndTest, AScansThickBarlineAmongThinOnesOfScatteredWidthsIsThick)
{
    // A chorale's first page as a flatbed scan leaves it: its second system
    // holds a repeat (a thin line, a thick one, the dots before them) after
    // the third measure. The scan's threshold left the thin lines two to
    // four pixels wide, two width clusters that were taken for the thin and
    // the thick class, and the one thick line of the page, three times as
    // wide, was read as thin: no repeat, and every note after it came six
    // measures early.
    const CScore* recognised = RecognisedEngravedPage("verovio-scanned-bwv174.5-1.tif");
    ASSERT_NE(recognised, nullptr);
    const CScore& score = *recognised;
    const CSystemManager* grid = FirstGrid(score);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetSystemCount(), 15);
    for (int column = 0; column < grid->GetSystemCount() - 1; ++column) {
        const CBarlineChunk* barline = grid->GetSystem(column)->GetRightBarline();
        ASSERT_NE(barline, nullptr);
        EXPECT_EQ(barline->GetType(), column == 6 ? CBarlineChunk::kEndRepeat : CBarlineChunk::kSingle)
            << "after measure column " << column;
    }
}

TEST_F(RecognitionEndToEndTest, ATieBetweenTwoStemsDownIsNoEndingBracket)
{
    // A song's last page as a flatbed scan leaves it: under the piano's
    // upper staff a tie joins two notes whose stems hang down from its
    // ends, and the tie with the two stems passed for a first ending's
    // bracket over the lower staff; a first ending before the final
    // barline played the whole song twice.
    const CScore* recognised = RecognisedEngravedPage("lilypond-scanned-beach-7.tif");
    ASSERT_NE(recognised, nullptr);
    const CScore& score = *recognised;
    const CSystemManager* grid = FirstGrid(score);
    ASSERT_NE(grid, nullptr);
    ASSERT_GE(grid->GetSystemCount(), 2);
    for (int column = 0; column < grid->GetSystemCount(); ++column) {
        for (const CBarlineChunk* barline :
             { grid->GetSystem(column)->GetLeftBarline(), grid->GetSystem(column)->GetRightBarline() }) {
            if (barline == nullptr)
                continue;
            EXPECT_EQ(barline->GetEndingPasses(), 0u) << "measure column " << column;
            EXPECT_FALSE(barline->IsEndingEnd()) << "measure column " << column;
        }
    }
    const CBarlineChunk* last = grid->GetSystem(grid->GetSystemCount() - 1)->GetRightBarline();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetType(), CBarlineChunk::kFinal);
}

TEST_F(RecognitionEndToEndTest, AShortLastSystemBelowFullOnesIsFound)
{
    // A quartet's last page: a system of nine measures across the page,
    // then one of four that stops short of the page's middle, where the
    // staff search looked. The four measures were lost, and with them the
    // repeat they end in.
    const CScore* recognised = RecognisedEngravedPage("verovio-haydn-op74no1-ii-7.tif");
    ASSERT_NE(recognised, nullptr);
    const CScore& score = *recognised;
    const CSystemManager* grid = FirstGrid(score);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetSystemCount(), 13);
    for (int column = 0; column < grid->GetSystemCount(); ++column)
        EXPECT_EQ(grid->GetSystem(column)->GetMeasureCount(), 4) << "measure column " << column + 1;
    const CBarlineChunk* last = grid->GetSystem(12)->GetRightBarline();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetType(), CBarlineChunk::kEndRepeat);
}

TEST_F(RecognitionEndToEndTest, StemsOfTwoVoicesMovingTogetherAreNoBarlineWhereTheThirdStaffShowsNone)
{
    // A caccia's fourth page in 2/4 (three voices, barlines drawn staff by
    // staff): in its last system's second bar the two upper voices' beamed
    // sixteenths end on an F sharp at one column, each down stem reaching
    // from its head on the top line to its beam on the bottom line. Both
    // passed for barlines, the bass staff, whose lines run on there with
    // nothing across them, was given one too, and the bar split in two, its
    // halves a bar each: every later note came a bar late. The page reads
    // 14 bars.
    const CScore* recognised = RecognisedEngravedPage("lilypond-chon-brachi-assai-4.tif");
    ASSERT_NE(recognised, nullptr);
    const CSystemManager* grid = FirstGrid(*recognised);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetSystemCount(), 14);
    for (int column = 0; column < grid->GetSystemCount(); ++column)
        EXPECT_EQ(grid->GetSystem(column)->GetMeasureCount(), 3) << "bar " << column + 1;
}

TEST_F(RecognitionEndToEndTest, AStackOfBeamsBetweenTwoStemsIsNoHeadAtTheirEnd)
{
    // A quartet's last page whose cello plays sixteenths, stems down to two
    // beams under the staff. Between the last two stems of a group the two
    // beams with the paper between them fill a head's window at the lower
    // end of the stem before the last; read as its head (an E2, below every
    // note the page prints), it made a chord there and took the last
    // sixteenth into it. The cello's lowest note on the page is its G2.
    const CScore* recognised = RecognisedEngravedPage("verovio-haydn-op74no1-ii-7.tif");
    ASSERT_NE(recognised, nullptr);
    const CScore& score = *recognised;
    constexpr int kLowestCelloPitch = 43;
    int cello = 0;
    for (const test::SPageNote& note : test::CollectScoreNotes(score)) {
        if (note.staff != 3)
            continue;
        ++cello;
        EXPECT_GE(note.pitch, kLowestCelloPitch) << "at " << note.onset;
    }
    EXPECT_GE(cello, 25);
}

TEST_F(RecognitionEndToEndTest, ThirtySecondBeamsAlongStaffLinesAreNoHeadAtAStemsEnd)
{
    // A quartet's first page whose first violin plays groups of four
    // thirty-seconds, stems down to three beams lying across the staff's
    // upper lines, one line in the paper between two beams. Read across
    // that line as one beam only, the stack left the two inner beams to a
    // head tried at the lower end of the group's second stem, and the B4
    // found there made a chord of that stem and put every later note of the
    // group a thirty-second early. The violin's thirty-seconds on the page
    // are single notes.
    const CScore* recognised = RecognisedEngravedPage("verovio-haydn-op74no1-ii-1.tif");
    ASSERT_NE(recognised, nullptr);
    const CScore& score = *recognised;
    std::map<std::int64_t, std::vector<test::SPageNote>> chords;
    int shortest = 0;
    for (const test::SPageNote& note : test::CollectScoreNotes(score)) {
        if (note.staff != 0)
            continue;
        chords[note.onset].push_back(note);
        shortest = shortest == 0 ? note.length : std::min(shortest, note.length);
    }
    int thirtySeconds = 0;
    for (const auto& [onset, notes] : chords) {
        for (const test::SPageNote& note : notes) {
            if (note.length != shortest)
                continue;
            ++thirtySeconds;
            EXPECT_EQ(notes.size(), 1U) << "at " << onset << " pitch " << note.pitch;
        }
    }
    EXPECT_GE(thirtySeconds, 8);
}

TEST_F(RecognitionEndToEndTest, TheDotsOfARepeatAreNoDotOfTheRestBeforeThem)
{
    // A quartet's page where the first half ends in a measure of five
    // eighths (a quarter note, a quarter rest and an eighth rest, the
    // complement of the pickup) before a barline that repeats both ways;
    // each staff's eighth rest stands just left of the repeat's dots. Read
    // as dotted, the measure filled five eighths and a sixteenth: in the
    // whole score (in 6/8, which this page does not restate) it no longer
    // added up to one measure with the second half's eighth-note pickup,
    // and both were padded to full measures, every later note late.
    const CScore* recognised = RecognisedEngravedPage("verovio-haydn-op1no1-2.tif");
    ASSERT_NE(recognised, nullptr);
    const CScore& score = *recognised;
    const CSystemManager* grid = FirstGrid(score);
    ASSERT_NE(grid, nullptr);
    int repeats = 0;
    for (int column = 0; column + 1 < grid->GetSystemCount(); ++column) {
        const CSystem* system = grid->GetSystem(column);
        const CBarlineChunk* right = system->GetRightBarline();
        if (right == nullptr || right->GetType() != CBarlineChunk::kEndAndStartRepeat)
            continue;
        ++repeats;
        SCOPED_TRACE(testing::Message() << "measure column " << column + 1);
        for (int row = 0; row < system->GetMeasureCount(); ++row) {
            for (const CScoreObject* object : system->GetMeasure(row)->GetChunks()) {
                if (const auto* rest = dynamic_cast<const CRestChunk*>(object)) {
                    EXPECT_EQ(rest->GetDots(), 0) << "a rest of staff " << row + 1;
                }
            }
        }
        EXPECT_EQ(system->GetFilledDuration(), 5 * CDurationChunk::kQuarterTicks / 2);
        EXPECT_EQ(grid->GetSystem(column + 1)->GetFilledDuration(), CDurationChunk::kQuarterTicks / 2);
    }
    EXPECT_EQ(repeats, 1);
}

TEST_F(RecognitionEndToEndTest, AnEighthRestBeforeARepeatsDotsIsNoCommonTime)
{
    // The scanned page of the quartet whose first half ends in an eighth
    // rest just left of a repeat's dots and barline: the rest, with the
    // dots and the bar in its square, was read as a common-time C in the
    // first violin's staff, and from that measure on the whole score ran
    // in 4/4 instead of 6/8. The page prints no time signature.
    const CScore* recognised = RecognisedEngravedPage("verovio-scanned-haydn-op1no1-2.tif");
    ASSERT_NE(recognised, nullptr);
    const CScore& score = *recognised;
    const CSystemManager* grid = FirstGrid(score);
    ASSERT_NE(grid, nullptr);
    ASSERT_GE(grid->GetSystemCount(), 10);
    for (int column = 0; column < grid->GetSystemCount(); ++column)
        EXPECT_EQ(grid->GetSystem(column)->GetTimeSignature(), nullptr) << "measure column " << column + 1;
}

TEST_F(RecognitionEndToEndTest, TheRoundLettersOfATempoWordAreNoWholeNote)
{
    // The scanned first page of the quartet: the bold "Presto" over the
    // first violin's staff stands with its letters' feet on the row of the
    // first ledger line, and its e and s passed for whole notes on and
    // over that line; the pickup of one eighth then filled a whole 6/8
    // measure and every later note came two and a half beats late. The
    // program's own text engine reads the word.
    const CScore* recognised = RecognisedEngravedPage("verovio-scanned-haydn-op1no1-1.tif", kOwnTextEngine);
    ASSERT_NE(recognised, nullptr);
    const CScore& score = *recognised;
    const CSystemManager* grid = FirstGrid(score);
    ASSERT_NE(grid, nullptr);
    ASSERT_GE(grid->GetSystemCount(), 2);
    EXPECT_EQ(grid->GetSystem(0)->GetFilledDuration(), CDurationChunk::kQuarterTicks / 2);
}

} // namespace
} // namespace ov
