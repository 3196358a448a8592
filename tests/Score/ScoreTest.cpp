/*
 * Checks the score as the owner of its parts and as the source that a MIDI model mirrors. Linking
 * a model builds a MIDI part for each score part that has a grid and hands over the tempo and
 * device volumes; later changes to the score's parts, tempo or drum track reach the model through
 * that link. Parts must therefore have their grid before LinkMidi is called. The fixture tests
 * share one score for each test and cover adding, removing, inserting with undo, and including
 * parts.
 */
#include "Score/Score.h"

#include "MIDI/Model/Midi.h"
#include "MIDI/MidiDocument.h"
#include "MIDI/Model/MidiPart.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/MidiSyncObject.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/ChunkMarker.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/StaffPositionRecord.h"
#include "Score/Parts/Part.h"
#include "Score/ScoreTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

namespace ov {
namespace {

using test::FakeScoreDocument;

TEST(ScoreTest, NewScoreHasItsDefaults)
{
    const CScore score;
    EXPECT_EQ(score.GetKind(), MakeKind("scor"));
    EXPECT_EQ(score.GetId(), 0u);
    EXPECT_EQ(score.GetLayoutGeneration(), 1);
    EXPECT_EQ(score.GetViewMode(), 1) << "the setting's default without application settings";
    int unit = 0;
    // Starts at a value that differs from the expected 0, so the check fails if the call leaves it
    // untouched.
    int dotted = -1;
    int beatsPerMinute = 0;
    score.GetDefaultTempo(unit, dotted, beatsPerMinute);
    EXPECT_EQ(unit, 4);
    EXPECT_EQ(dotted, 0);
    EXPECT_EQ(beatsPerMinute, 100);
    EXPECT_EQ(score.GetTextStyles().GetSize(), 6);
    EXPECT_EQ(score.GetPartCount(), 0);
    EXPECT_EQ(score.GetParam(0), 0);
    ASSERT_NE(score.GetIdCounter(), nullptr) << "without a document the score counts on its own";
    EXPECT_EQ(*score.GetIdCounter(), 0);
    EXPECT_EQ(score.GetDocumentProperties(), nullptr);
    int first = 0;
    int second = 0;
    // Devices run from 0 to 31, so this reads the last one; a volume never set reads 0xFFFF on
    // both sides.
    score.GetDeviceVolume(31, first, second);
    EXPECT_EQ(first, 0xFFFF);
    EXPECT_EQ(second, 0xFFFF);
}

TEST(ScoreTest, FivePoolsOfAThousandFreeRecords)
{
    CScore score;
    EXPECT_EQ(score.GetBoxPool().GetFreeCount(), 1000);
    EXPECT_EQ(score.GetHitAreaPool().GetFreeCount(), 1000);
    EXPECT_EQ(score.GetVelocityMarkerPool().GetFreeCount(), 1000);
    EXPECT_EQ(score.GetTempoMarkerPool().GetFreeCount(), 1000);
    EXPECT_EQ(score.GetStaffPositionPool().GetFreeCount(), 1000);
    // Records are handed out from the top index down: of 1000 free ones, the first taken is 999.
    EXPECT_EQ(score.GetBoxPool().Take(), 999);
    EXPECT_EQ(score.GetVelocityMarkerPool().Take(), 999);
    EXPECT_EQ(score.GetTempoMarkerPool().GetFreeCount(), 1000) << "the two marker pools are apart";
}

TEST(ScoreTest, LayoutGenerationSkipsZero)
{
    CScore score;
    score.AdvanceLayoutGeneration();
    EXPECT_EQ(score.GetLayoutGeneration(), 2);
    // -1 + 1 would give 0, which is skipped, so the answer is 1.
    EXPECT_EQ(CScore::NextLayoutGeneration(-1), 1);
    // Past the largest value the count goes on at the smallest. A plain signed increment would be
    // undefined here, so the step must not be written as one.
    EXPECT_EQ(CScore::NextLayoutGeneration(INT_MAX), INT_MIN);
    EXPECT_EQ(CScore::NextLayoutGeneration(0), 1);
}

TEST(ScoreTest, DocumentGivesTheCounterAndSettings)
{
    FakeScoreDocument document(true);
    CScore score;
    score.SetDocument(&document);
    // Compares addresses: the score uses the document's counter itself, so ids taken through
    // either stay in one sequence.
    EXPECT_EQ(score.GetIdCounter(), &document.idCounter);
    EXPECT_EQ(score.GetDocumentProperties(), document.settings.get());
}

// The unit is a power of two counted from the whole note, 4 being the quarter and 3 the half. Each
// step below 4 doubles the tempo and each step above halves it; a dot adds half. Thus a half at 60
// gives 120, a dotted quarter at 60 gives 90, and unit 1 at 65535 gives 65535 * 8 = 524280.
TEST(ScoreTest, DefaultQuarterTempo)
{
    struct Case {
        int unit;
        int dotted;
        int beatsPerMinute;
        int quarterTempo;
    };
    const Case cases[] = {
        { 4, 0, 100, 100 }, { 3, 0, 60, 120 }, { 4, 1, 60, 90 }, { 5, 0, 120, 60 }, { 1, 0, 65535, 524280 },
    };
    CScore score;
    CMidi midi;
    // Linked before the loop, so each SetDefaultTempo has to pass the new tempo on by itself.
    score.LinkMidi(midi, true);
    for (const Case& c : cases) {
        score.SetDefaultTempo(c.unit, c.dotted, c.beatsPerMinute);
        EXPECT_EQ(score.GetDefaultQuarterTempo(), c.quarterTempo);
        // The model keeps microseconds per quarter, rounded down: 100 gives 600000, and 524280
        // gives 114.
        EXPECT_EQ(midi.GetTempo(), 60000000 / c.quarterTempo) << "the MIDI model follows";
    }
}

TEST(ScoreTest, ParamZeroIsTheRecognisedLayoutFlag)
{
    CScore score;
    // Any value other than 0 is stored as 1, so 7 reads back as 1. Index 1 is no parameter of the
    // score: setting it does nothing and it reads 0.
    score.ApplyParam(0, 7);
    EXPECT_EQ(score.GetParam(0), 1);
    score.ApplyParam(1, 1);
    EXPECT_EQ(score.GetParam(1), 0);
    score.ApplyParam(0, 0);
    EXPECT_EQ(score.GetParam(0), 0);
}

TEST(ScoreTest, ViewModeChangeLaysOutAgain)
{
    CScore score;
    score.SetViewMode(3);
    EXPECT_EQ(score.GetViewMode(), 3);
    EXPECT_EQ(score.GetLayoutGeneration(), 2) << "one layout pass";
}

TEST(ScoreTest, DrumTrackChangeTakesTheSettingsAndThePart)
{
    CScore score;
    CDrumTrackSettings settings;
    TDrumTrackPattern pattern;
    pattern.name = "Swing";
    settings.AddPattern(pattern);
    auto* part = new CPart(5);
    ASSERT_TRUE(score.AddPart(part));
    score.SetDrumTrack(&settings, part);
    EXPECT_TRUE(score.GetDrumTrackSettings() == settings);
    EXPECT_EQ(score.GetDrumTrackPart(), part);
    // Null settings stand for an empty set of patterns, and the part is cleared along with them.
    score.SetDrumTrack(nullptr, nullptr);
    EXPECT_TRUE(score.GetDrumTrackSettings().GetPatterns().empty());
    EXPECT_EQ(score.GetDrumTrackPart(), nullptr);
}

TEST(ScoreTest, LinkMidiLetsTheModelAttachOnce)
{
    CScore score;
    for (DWORD id : { 11, 12 }) {
        auto* part = new CPart(id);
        score.AddPart(part);
        // Gives the part its grid, which the model needs before it can mirror the part.
        part->AttachNew(&score);
    }
    CMidi midi;
    score.LinkMidi(midi, true);
    EXPECT_EQ(score.GetMidi(), &midi);
    EXPECT_EQ(midi.GetScore(), &score);
    ASSERT_EQ(midi.GetPartCount(), 2) << "one MIDI part per score part";
    const CMidiPart* first = midi.GetPart(0);
    EXPECT_EQ(first->GetId(), 11);
    EXPECT_EQ(first->GetScorePart(), score.GetPart(0));
    EXPECT_EQ(score.GetPart(0)->GetMidiPart(), first);
    EXPECT_EQ(first->GetTrackCount(), 2) << "the fixed track and the staff's";
    // Tried both from the score and from the model; the first MIDI part must remain the same
    // object, since score parts hold pointers to it.
    score.LinkMidi(midi, true);
    midi.AttachScore(score);
    EXPECT_EQ(midi.GetPart(0), first) << "attaching the same score again builds nothing";

    // A part without a grid cannot be mirrored: the model keeps no part.
    CScore gridless;
    gridless.AddPart(new CPart(13));
    CMidi unbuilt;
    gridless.LinkMidi(unbuilt, true);
    EXPECT_EQ(unbuilt.GetPartCount(), 0);

    // A linked object that is no CMidi must not be taken for a model, so GetMidi answers null
    // although a counterpart is there.
    CMidiSyncObject notAModel;
    CScore other;
    other.LinkMidiObject(&notAModel);
    EXPECT_EQ(other.GetMidi(), nullptr);
    EXPECT_EQ(midi.GetMidiPart(notAModel), nullptr);
}

TEST(ScoreTest, TheModelTakesTheDeviceVolumes)
{
    CScore score;
    CMidi midi;
    midi.SetDeviceVolume(3, 10, 20);
    // One past the last device: the call is ignored, and reading it gives 0 and 0 rather than
    // 0xFFFF.
    midi.SetDeviceVolume(32, 10, 20);
    int first = 0;
    int second = 0;
    midi.GetDeviceVolume(32, first, second);
    EXPECT_EQ(std::make_pair(first, second), std::make_pair(0, 0)) << "no device 32";
    score.LinkMidi(midi, true);
    // Linking overwrites all 32 devices with the score's volumes, including device 3, which was
    // set to 10 and 20 before.
    for (int device = 0; device < 32; ++device) {
        midi.GetDeviceVolume(device, first, second);
        EXPECT_EQ(std::make_pair(first, second), std::make_pair(0xFFFF, 0xFFFF)) << device;
    }
    midi.SetDeviceVolume(5, 1, 2);
    score.PassDeviceVolumes(midi);
    EXPECT_EQ(midi.GetDeviceVolumeLeft(5), 0xFFFF);
}

TEST(ScoreTest, TheDrumPartsMidiPartKeepsTheDrumTrack)
{
    CScore score;
    auto* first = new CPart(5);
    auto* second = new CPart(6);
    score.AddPart(first);
    score.AddPart(second);
    first->AttachNew(&score);
    second->AttachNew(&score);
    // Only a drum track with notes to play is kept: a built-in pattern.
    CDrumTrackSettings settings;
    settings.AddPattern({ 0, CDrumTrackSettings::kOpenEnd, "Swing" });
    // Set before the link, so the model has to pick up the drum track while it builds its parts.
    // The later calls change it on a model that already exists.
    score.SetDrumTrack(&settings, second);
    CMidi midi;
    score.LinkMidi(midi, true);
    EXPECT_EQ(midi.GetPart(0)->GetDrumTrackIfAny(), nullptr);
    EXPECT_NE(midi.GetPart(1)->GetDrumTrackIfAny(), nullptr) << "built with the score";
    score.SetDrumTrack(&settings, first);
    EXPECT_NE(midi.GetPart(0)->GetDrumTrackIfAny(), nullptr);
    EXPECT_EQ(midi.GetPart(1)->GetDrumTrackIfAny(), nullptr) << "moved to the new drum part";
    score.SetDrumTrack(nullptr, nullptr);
    EXPECT_EQ(midi.GetPart(0)->GetDrumTrackIfAny(), nullptr);
}

// Gives each test a score of its own. Objects local to a test are destroyed before m_score, so a
// test that hands the score a local document must take it back at the end.
class ScorePartsTest : public testing::Test {
protected:
    CPart* AddPart(DWORD id)
    {
        auto* part = new CPart(id);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that answers a pointer.
        EXPECT_TRUE(m_score.AddPart(part));
        return part;
    }
    // A part with its grid (one staff, one column), which a MIDI model can
    // mirror.
    CPart* AddMirroredPart(DWORD id)
    {
        CPart* part = AddPart(id);
        part->AttachNew(&m_score);
        return part;
    }

    CScore m_score;
};

TEST_F(ScorePartsTest, AddedPartsAreNumberedAndFound)
{
    CPart* first = AddPart(11);
    CPart* second = AddPart(12);
    EXPECT_EQ(m_score.GetPartCount(), 2);
    EXPECT_EQ(first->GetIndex(), 0);
    EXPECT_EQ(second->GetIndex(), 1);
    EXPECT_EQ(second->GetScore(), &m_score);
    EXPECT_EQ(m_score.FindPart(12), second);
    EXPECT_EQ(m_score.FindPart(13), nullptr);
    EXPECT_EQ(m_score.GetPartIndex(second), 1);
    EXPECT_EQ(m_score.GetPartIndex(nullptr), -1);
    // An index just past the end and a negative one both answer null.
    EXPECT_EQ(m_score.GetPart(2), nullptr);
    EXPECT_EQ(m_score.GetPart(-1), nullptr);
}

TEST_F(ScorePartsTest, APartIsAddedOnce)
{
    CPart* part = AddPart(11);
    EXPECT_FALSE(m_score.AddPart(part));
    EXPECT_EQ(m_score.GetPartCount(), 1);
    CScore other;
    EXPECT_FALSE(other.AddPart(part)) << "it belongs to the first score";
}

TEST_F(ScorePartsTest, RemovePartAtDeletesAndRenumbers)
{
    AddMirroredPart(11);
    CPart* second = AddMirroredPart(12);
    AddMirroredPart(13);
    CMidi midi;
    m_score.LinkMidi(midi, true);
    ASSERT_EQ(midi.GetPartCount(), 3);

    // The last part goes first, when no other index changes; removing part 0 afterwards makes the
    // remaining part move from 1 to 0, in the score and in the model.
    m_score.RemovePartAt(2);
    ASSERT_EQ(midi.GetPartCount(), 2) << "the MIDI part went with its part";
    EXPECT_EQ(midi.FindPartById(13), nullptr);
    m_score.RemovePartAt(0);
    EXPECT_EQ(m_score.GetPartCount(), 1);
    EXPECT_EQ(second->GetIndex(), 0);
    ASSERT_EQ(midi.GetPartCount(), 1);
    EXPECT_EQ(midi.GetPart(0)->GetId(), 12);
    EXPECT_EQ(midi.GetPart(0)->GetIndex(), 0);
    // An index past the end is ignored.
    m_score.RemovePartAt(5);
    EXPECT_EQ(m_score.GetPartCount(), 1);
}

// A document whose MIDI views hear the model's hints.
class MidiScoreDocument : public test::FakeScoreDocument, public IMidiDocument {
public:
    // Gives the MIDI side the same counter as the score side, so the ids of both come from one
    // sequence.
    LONG& GetIdCounter() override { return idCounter; }
    CMidiInstrumentList* GetInstrumentList() override { return instruments; }
    CMidi* GetMidiModel() override { return nullptr; }
    COperationRecorder* GetRecorder() const override { return nullptr; }
    void UpdateMidiViews(CView* /*sender*/, LPARAM hint, CObject* /*hintObject*/) override
    {
        // Kept in the order of arrival, because the undo test checks the sequence and not just
        // which hints came.
        hints.push_back(static_cast<int>(hint));
    }

    std::vector<int> hints;
};

TEST_F(ScorePartsTest, InsertedPartsGetTheirMidiPartsAlsoOnUndoAndRedo)
{
    MidiScoreDocument document;
    COperationHistory history;
    history.SetDocument(&document);
    // This recorder has a history, unlike one made with null there, so the insertion below can be
    // undone and redone.
    COperationRecorder recorder(&document, &history, &document.idCounter);
    m_score.SetDocument(&document);
    document.score = &m_score;
    AddMirroredPart(static_cast<DWORD>(++document.idCounter));
    CMidi midi;
    m_score.LinkMidi(midi, true);
    ASSERT_EQ(midi.GetPartCount(), 1);

    // Drops the hints sent while linking, so the list shows what the insertion alone sends.
    document.hints.clear();
    CPart* inserted = m_score.InsertPart(recorder, 0);
    ASSERT_NE(inserted, nullptr);
    // Kept as a number, because undo takes the part out of the score and the pointer is not used
    // after that.
    const DWORD id = inserted->GetId();
    ASSERT_EQ(midi.GetPartCount(), 2);
    EXPECT_EQ(midi.GetPart(0)->GetId(), static_cast<LONG>(id)) << "the score part's id, at its index";
    EXPECT_EQ(inserted->GetMidiPart(), midi.GetPart(0));
    // Inserting at 0 pushes the MIDI part that was there to index 1, in step with its score part.
    EXPECT_EQ(midi.GetPart(1)->GetIndex(), 1);
    ASSERT_GE(document.hints.size(), 1u);
    EXPECT_EQ(document.hints.front(), 9);

    document.hints.clear();
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    ASSERT_EQ(midi.GetPartCount(), 1);
    EXPECT_EQ(midi.FindPartById(static_cast<LONG>(id)), nullptr);
    EXPECT_EQ(document.hints, (std::vector<int>{ 7, 8 }));

    ASSERT_EQ(history.Redo(), COperationHistory::EStepResult::Done);
    ASSERT_EQ(midi.GetPartCount(), 2);
    // Redo must bring back the old id, not a new one, and link the part at index 0 to its MIDI
    // part again.
    EXPECT_EQ(midi.GetPart(0)->GetId(), static_cast<LONG>(id));
    EXPECT_EQ(m_score.GetPart(0)->GetMidiPart(), midi.GetPart(0));
    // The document is local and goes before m_score, so the score must let go of it here.
    m_score.SetDocument(nullptr);
}

TEST_F(ScorePartsTest, IncludedParts)
{
    CPart* first = AddPart(11);
    CPart* second = AddPart(12);
    EXPECT_EQ(m_score.GetFirstIncludedPart(), nullptr);
    // Sets the part's own flag, which is all GetFirstIncludedPart looks at. IsIncluded and
    // CountIncludedParts ask for a selected staff or system as well, so they still answer false
    // and 0.
    second->SetIncluded(true);
    EXPECT_EQ(m_score.GetFirstIncludedPart(), second);
    // A part without a selected staff or system is not included.
    EXPECT_EQ(m_score.CountIncludedParts(), 0);
    EXPECT_FALSE(second->IsIncluded());
    EXPECT_FALSE(first->IsIncluded());
}

TEST_F(ScorePartsTest, CollectIntoGathersThePartsButNotTheScore)
{
    CPart* first = AddPart(11);
    CPart* second = AddPart(12);
    CScoreObjectList list;
    m_score.CollectInto(list);
    // The parts come in score order, and the list holds nothing else as they have no grid.
    EXPECT_EQ(list, (CScoreObjectList{ first, second }));
}

} // namespace
} // namespace ov
