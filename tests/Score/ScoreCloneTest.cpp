/*
 * Compares clones of a score with their source by the bytes they save. The fixture builds a score,
 * saves it and loads the bytes into m_score, and each test then clones a loaded score into a
 * second document. A clone numbers its objects from its own document's counter, so TakeOverIds
 * first copies its ids onto the original; after a new layout the two byte streams can be compared.
 * The last test covers the state that a clone does not take over.
 */
#include "MIDI/Model/Midi.h"
#include "Score/DrumTrackSettings.h"
#include "Score/Format/ENFReader.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/GridTestSupport.h"
#include "Score/Measures/Measure.h"
#include "Score/Parts/InstrumentTemplateList.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"
#include "Score/Texts/ETextStyleMgr.h"
#include "piano-score/PianoScoreGenerator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace ov {
namespace {

// The original part's objects take the ids of their copies, in the order
// both collect them, and its measures those of the measures at their places
// in the copy's grid, so that equal parts save equal bytes.
void TakeOverIds(CPart& original, CPart& copy)
{
    const CSystemManager* copyGrid = copy.GetSystemManager();
    const CSystemManager* grid = original.GetSystemManager();
    // A failed ASSERT returns from this helper alone and the calling test goes on, so a mismatch
    // here is followed by a failed byte comparison there.
    ASSERT_EQ(grid->GetSystemCount(), copyGrid->GetSystemCount());
    ASSERT_EQ(grid->GetStaffCount(), copyGrid->GetStaffCount());
    for (int column = 0; column < grid->GetSystemCount(); ++column)
        for (int row = 0; row < grid->GetStaffCount(); ++row)
            grid->GetSystem(column)->GetMeasure(row)->SetId(copyGrid->GetSystem(column)->GetMeasure(row)->GetId());

    CScoreObjectList originals;
    CScoreObjectList copies;
    original.CollectInto(originals);
    copy.CollectInto(copies);
    // Equal lengths keep the iterator below from running past the end of the copies.
    ASSERT_EQ(originals.size(), copies.size());
    auto from = copies.begin();
    for (CScoreObject* object : originals) {
        // The pairing rests on order alone, so a differing kind means that the two lists have
        // drifted apart and the ids would go to the wrong objects.
        ASSERT_EQ(object->GetKind(), (*from)->GetKind());
        object->SetId((*from)->GetId());
        ++from;
    }
    original.SetId(copy.GetId());
}

// A generated piano part with notes and a second part of two staves, the
// score's values each set to something a new score lacks; the second part
// plays the drum track.
class ScoreCloneTest : public testing::Test {
protected:
    void SetUp() override
    {
        test::FakeScoreDocument document;
        CScore built;
        built.SetDocument(&document);
        ASSERT_NE(sample::BuildPianoPart(built, 6), nullptr);
        test::AddBuiltPart(built, document, 2, 3);
        built.SetTitleAndComposer("Clone Sonata", "A. Composer");
        built.SetDefaultTempo(3, 1, 72);
        built.ApplyParam(0, 1);
        CInstrumentTemplateList templates;
        templates.AddTemplate();
        // AddTemplate's result serves as the index to name, so the first added template keeps its
        // default name and the second becomes Oboe.
        templates.SetName(templates.AddTemplate(), "Oboe");
        built.SetInstrumentTemplates(templates);
        // A copy of the first style is changed and added as a new one, which leaves the existing
        // style untouched.
        tagETextStyle style = built.GetTextStyles().GetAt(0);
        std::strcpy(style.name, "Clone style");
        style.font.lfHeight = -77;
        built.GetTextStyles().AddStyle(style);
        CDrumTrackSettings drums;
        drums.AddPattern(TDrumTrackPattern{ 2, 4, "Rock" });
        built.SetDrumTrack(&drums, built.GetPart(1));
        // The layout comes after the last change to the score and before the save, so the bytes
        // describe the finished score.
        built.Relayout(nullptr);
        const std::vector<BYTE> bytes = test::SavedScoreBytes(built);
        built.SetDocument(nullptr);

        // Loaded, as the documents that clone their scores are.
        m_score.SetDocument(&m_document);
        CENFReader reader(bytes.data(), static_cast<int>(bytes.size()), &m_document);
        ASSERT_TRUE(m_score.Load(&m_document, reader));
        ASSERT_EQ(m_score.GetPartCount(), 2);
    }
    void TearDown() override { m_score.SetDocument(nullptr); }

    // Clones into m_target and takes ownership of the result. A null part asks for the whole
    // score, otherwise the clone holds that part alone. ASSERT macros need a void function, so
    // this one uses EXPECT and returns the null pointer for the caller to assert on.
    std::unique_ptr<CScore> Clone(const CScore& source, CPart* part)
    {
        std::unique_ptr<CScore> clone(source.Clone(&m_target, part));
        EXPECT_NE(clone, nullptr);
        if (clone != nullptr) {
            EXPECT_EQ(clone->GetDocument(), &m_target);
        }
        return clone;
    }

    test::FakeScoreDocument m_document;
    CScore m_score;
    test::FakeScoreDocument m_target;
};

TEST_F(ScoreCloneTest, AWholeScoreCloneSavesTheSameScore)
{
    std::unique_ptr<CScore> clone = Clone(m_score, nullptr);
    ASSERT_NE(clone, nullptr);
    ASSERT_EQ(clone->GetPartCount(), 2);
    // The drum track must point at the clone's own second part; a pointer carried over from the
    // source would still name a part of m_score.
    EXPECT_EQ(clone->GetDrumTrackPart(), clone->GetPart(1));
    EXPECT_NE(clone->GetPart(0), m_score.GetPart(0));
    EXPECT_GT(m_target.idCounter, 0) << "the copies number their objects from the target's counter";
    EXPECT_GT(clone->GetLayoutGeneration(), 1) << "laid out";

    // Parts, notes, title, composer, tempo, recognised-layout flag, text
    // styles, instrument templates and drum track all save alike.
    for (int part = 0; part < 2; ++part)
        TakeOverIds(*m_score.GetPart(part), *clone->GetPart(part));
    // The clone was laid out when it was made, so the original is laid out again with its new ids
    // before both are saved.
    m_score.Relayout(nullptr);
    EXPECT_EQ(test::SavedScoreBytes(*clone), test::SavedScoreBytes(m_score));
    test::ExpectScoreReloads(*clone, "the clone");
}

TEST_F(ScoreCloneTest, APartCloneHoldsThatPartAlone)
{
    struct Case {
        int part;
        bool playsDrumTrack;
    };
    // A copy, since the loop below sets the score's drum track again and again while these
    // settings have to stay the same.
    const CDrumTrackSettings drums = m_score.GetDrumTrackSettings();
    for (const Case& c : { Case{ 0, false }, Case{ 1, true } }) {
        // The first pass ends with no drum-track part, so the second one needs part 1 put back
        // before it clones.
        m_score.SetDrumTrack(&drums, m_score.GetPart(1));
        std::unique_ptr<CScore> clone = Clone(m_score, m_score.GetPart(c.part));
        ASSERT_NE(clone, nullptr);
        ASSERT_EQ(clone->GetPartCount(), 1) << c.part;
        EXPECT_EQ(clone->GetDrumTrackPart() != nullptr, c.playsDrumTrack) << c.part;
        EXPECT_EQ(clone->GetTitle(), CString("Clone Sonata"));
        EXPECT_TRUE(clone->GetDrumTrackSettings() == m_score.GetDrumTrackSettings());

        // The same bytes as the original saved with only that part, and
        // without a drum-track part that is not in the clone.
        for (int index = 0; index < m_score.GetPartCount(); ++index)
            m_score.GetPart(index)->SetIncluded(index == c.part);
        // For part 0 the drum track's part becomes null, as in its clone; for part 1 it stays on
        // that part, which is the clone's part 0.
        m_score.SetDrumTrack(&drums, c.playsDrumTrack ? m_score.GetPart(c.part) : nullptr);
        TakeOverIds(*m_score.GetPart(c.part), *clone->GetPart(0));
        m_score.Relayout(nullptr);
        // The clone is saved whole, the original with just the part included above: part 0 in the
        // first pass, part 1 in the second.
        EXPECT_EQ(test::SavedScoreBytes(*clone), test::SavedScoreBytes(m_score, true)) << c.part;
        test::ExpectScoreReloads(*clone, "a part's clone");
    }
}

TEST_F(ScoreCloneTest, TheDeviceVolumesViewModeAndPoolsAreNotCopied)
{
    // Device volumes come with a file a MIDI model wrote.
    CMidi midi;
    m_score.LinkMidi(midi, true);
    midi.SetDeviceVolume(5, 1, 2);
    const std::vector<BYTE> bytes = test::SavedScoreBytes(m_score);
    test::FakeScoreDocument document;
    CScore loaded;
    CENFReader reader(bytes.data(), static_cast<int>(bytes.size()), &document);
    ASSERT_TRUE(loaded.Load(&document, reader));
    const int freshViewMode = CScore().GetViewMode();
    // Picks a mode that differs from a new score's whichever that is, because a copied mode would
    // otherwise look the same as the default.
    loaded.SetViewMode(freshViewMode == CScore::kLongViewMode ? 1 : CScore::kLongViewMode);
    // One record taken leaves 999 free in the source, so a clone that copied the pool would not
    // show 1000.
    loaded.GetBoxPool().Take();

    std::unique_ptr<CScore> clone = Clone(loaded, nullptr);
    ASSERT_NE(clone, nullptr);
    int first = 0;
    int second = 0;
    loaded.GetDeviceVolume(5, first, second);
    EXPECT_EQ(std::make_pair(first, second), std::make_pair(1, 2));
    clone->GetDeviceVolume(5, first, second);
    // Both variables still hold 1 and 2 from the source's query, so the result also shows that the
    // call writes them for a device without volumes.
    EXPECT_EQ(std::make_pair(first, second), std::make_pair(0xFFFF, 0xFFFF));
    EXPECT_EQ(clone->GetViewMode(), freshViewMode);
    EXPECT_EQ(clone->GetBoxPool().GetFreeCount(), 1000);
    EXPECT_EQ(loaded.GetBoxPool().GetFreeCount(), 999);
    loaded.SetDocument(nullptr);
}

} // namespace
} // namespace ov
