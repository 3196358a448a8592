// Key-signature events: clamped key and mode, bodies, the value columns,
// recorded changes, insertion and deletion, and the score measure's key
// signature that a linked measure's edits change.

#include "MIDI/MetaEvents/MidiMetaKeySignature.h"

#include "MIDI/Files/MidiByteBuffer.h"
#include "MIDI/Params/MidiKeySignatureParams.h"
#include "MIDI/MidiModelTestSupport.h"
#include "MIDI/MidiScoreColumnFixture.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/GridTestSupport.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ov {
namespace {

using test::MidiOnlyModel;
using Bytes = std::vector<BYTE>;

// Key-signature events are checked at three levels here: a free-standing event's bytes and column
// texts, recorded edits in a MIDI-only model, and edits of an event whose measure belongs to a
// score column. Edits run through a COperationRecorder into a COperationHistory, and this helper
// returns the name of the history's current step, or an empty string without one, so a test can
// tell which kind of step was recorded. Edits build on one another within a test, so the order of
// changes, undos and redos decides the expected values.
CString KeySignatureStep(const COperationHistory& history)
{
    return history.GetCurrent() != nullptr ? history.GetCurrent()->LoadNameText() : CString();
}

TEST(MidiMetaKeySignatureTest, BodiesReadClampedAndWritten)
{
    const struct {
        const char* what;
        // The first body byte is a signed count of sharps or flats, the second the mode: 0xFD
        // reads as -3, three flats, and 0x9C as -100, which is clamped to -7.
        Bytes body;
        bool taken;
        int key;
        int mode;
        const char* keyText;
        const char* modeText;
    } cases[] = {
        { "three flats minor", { 0xFD, 0x01 }, true, -3, 1, "3 b", "minor" },
        { "C major", { 0x00, 0x00 }, true, 0, 0, "C", "major" },
        { "two sharps", { 0x02, 0x00 }, true, 2, 0, "2 #", "major" },
        { "key 9", { 0x09, 0x00 }, true, 7, 0, "7 #", "major" },
        { "key -100", { 0x9C, 0x00 }, true, -7, 0, "7 b", "major" },
        { "mode 5", { 0x01, 0x05 }, true, 1, 1, "1 #", "minor" },
        { "short", { 0x03 }, false, 4, 1, "4 #", "minor" },
    };
    // Each event starts at key 4, minor, so the short body shows that a refused body leaves both
    // values alone instead of resetting them.
    for (const auto& c : cases) {
        CMidiMetaKeySignature event(1);
        event.SetKey(4);
        event.SetMode(1);
        EXPECT_EQ(event.SetData(c.body), c.taken) << c.what;
        EXPECT_EQ(event.GetKey(), c.key) << c.what;
        EXPECT_EQ(event.GetMode(), c.mode) << c.what;
        EXPECT_STREQ(static_cast<LPCSTR>(event.GetParamText(5, 0)), c.keyText) << c.what;
        EXPECT_STREQ(static_cast<LPCSTR>(event.GetParamText(6, 0)), c.modeText) << c.what;
        // The body is built from the clamped values, so reading 09 00 gives back 07 00. The signed
        // char cast turns -3 into 0xFD again.
        EXPECT_EQ(event.GetData(), (Bytes{ static_cast<BYTE>(static_cast<signed char>(c.key)),
                                           static_cast<BYTE>(c.mode) }))
            << c.what;
    }
    CMidiMetaKeySignature event(1);
    event.SetKey(-2);
    CMidiByteBuffer buffer;
    ASSERT_TRUE(event.WriteToFile(buffer, 0));
    // FF 59 02 is the meta marker, the key-signature type and the body length. 0xFE is -2, and the
    // mode stays 0 because it was never set.
    EXPECT_EQ(Bytes(buffer.GetData(), buffer.GetData() + buffer.GetLength()), (Bytes{ 0xFF, 0x59, 0x02, 0xFE, 0 }));
    EXPECT_EQ(event.GetParamCount(), 7);
    EXPECT_EQ(event.GetMessageCount(), 0) << "a key signature is not played";
    EXPECT_STREQ(static_cast<LPCSTR>(event.GetColumnTitle(5)), "Key");
    EXPECT_STREQ(static_cast<LPCSTR>(event.GetColumnTitle(6)), "Tonality");
}

class MidiMetaKeySignatureEditTest : public testing::Test {
protected:
    // The recorder works on scoreDocument, so the document must point to the model before the
    // first edit.
    void SetUp() override { scoreDocument.midi = &model.model; }

    CMidiMeasure& Measure() const { return *model.Measure(0, 1); }
    // Edits a column the way typed input does: text that the param refuses is never applied. The
    // column must have a param, since the pointer is used unchecked.
    bool Type(CMidiMetaKeySignature& event, int column, const char* text)
    {
        std::unique_ptr<CMidiParam> param(event.CreateParam(column));
        return param->SetFromText(text) && param->Apply(recorder);
    }

    MidiOnlyModel model{ { { 4, 4 }, { 4, 4 } } };
    test::FakeScoreDocument scoreDocument;
    COperationHistory history;
    // Declared last because it takes the addresses of the members above, which then also outlive
    // it.
    COperationRecorder recorder{ &scoreDocument, &history, &model.document.idCounter };
};

TEST_F(MidiMetaKeySignatureEditTest, InsertedChangedAndDeletedRecorded)
{
    CMidiMetaKeySignature* made = CMidiMetaKeySignature::Insert(recorder, Measure(), 120, -3, 1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetMeasure(), &Measure()) << "a key signature stays in its track";
    EXPECT_EQ(made->GetTime(), 120);
    EXPECT_TRUE(made->Is(-3, 1));
    EXPECT_EQ(KeySignatureStep(history), CString("Insert midi event"));
    std::unique_ptr<CMidiParam> key(made->CreateParam(5));
    EXPECT_NE(dynamic_cast<CMidiKeySignatureParam*>(key.get()), nullptr);
    std::unique_ptr<CMidiParam> mode(made->CreateParam(6));
    EXPECT_NE(dynamic_cast<CMidiTonalityParam*>(mode.get()), nullptr);
    std::unique_ptr<CMidiParam> time(made->CreateParam(2));
    EXPECT_NE(time, nullptr);

    // Each row starts from the result of the one before: "2" changes the key and keeps minor, "0"
    // keeps the key and gives major, and "-9" is clamped to -7.
    const struct {
        int column;
        const char* text;
        int key;
        int mode;
    } cases[] = { { 5, "2", 2, 1 }, { 6, "0", 2, 0 }, { 5, "-9", -7, 0 } };
    for (const auto& c : cases) {
        EXPECT_TRUE(Type(*made, c.column, c.text)) << c.text;
        EXPECT_TRUE(made->Is(c.key, c.mode)) << c.text;
        EXPECT_EQ(KeySignatureStep(history), CString("Change key signature"));
    }
    // Two undos walk back from (-7, 0) over (2, 0) to (2, 1). The redo returns to (2, 0) and
    // leaves the step to -7 waiting to be redone.
    history.Undo();
    EXPECT_TRUE(made->Is(2, 0));
    history.Undo();
    EXPECT_TRUE(made->Is(2, 1));
    history.Redo();
    EXPECT_TRUE(made->Is(2, 0));

    // The event already holds (2, 0). A newly recorded step would discard the waiting redo, so
    // CanRedo staying true shows that neither call recorded anything.
    recorder.Begin(0);
    made->ChangeKey(recorder, 2, 0);
    made->ChangeMode(recorder, 0);
    recorder.End();
    EXPECT_TRUE(history.CanRedo()) << "the same key records nothing";

    auto* copy = dynamic_cast<CMidiMetaKeySignature*>(made->CopyTo(recorder, *model.Measure(1, 1), 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->Is(2, 0));
    // The id is read before the deletion, so the lookup afterwards does not need the deleted
    // event's pointer.
    const LONG copyId = copy->GetId();
    copy->Delete(recorder);
    EXPECT_EQ(model.Measure(1, 1)->FindEventById(copyId), nullptr);
    EXPECT_EQ(KeySignatureStep(history), CString("Delete midi event"));
}

TEST_F(MidiMetaKeySignatureEditTest, UnplacedEventsChangeNothing)
{
    // This event was never added to a measure, so both calls must leave it at its initial C major
    // and add no step to the history.
    CMidiMetaKeySignature event(1);
    event.ChangeKey(recorder, 3, 1);
    event.ChangeMode(recorder, 1);
    EXPECT_TRUE(event.Is(0, 0));
    EXPECT_FALSE(history.CanUndo());
}

class MidiMetaKeySignatureScoreTest : public test::MidiScoreColumnFixture {};

TEST_F(MidiMetaKeySignatureScoreTest, ChangingTheKeyChangesTheScoreMeasure)
{
    auto* event = new CMidiMetaKeySignature(model.model.NewId());
    Measure().AddEvent(*event);
    EXPECT_EQ(event->CreateParam(2), nullptr) << "an event of a score column cannot move";
    recorder.Begin(0);
    event->ChangeKey(recorder, -3, 1);
    recorder.End();
    EXPECT_TRUE(event->Is(-3, 1));
    // The signed key -3 reaches the score as a count of 3, with the kind of accidental held
    // separately.
    const CKeySignatureChunk* key = grid.At(0, 0)->GetKeySignature();
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->GetCount(), 3);
    EXPECT_EQ(key->GetAccidentalKind(), 32);
    test::ExpectScoreReloads(grid.score, "a measure given a key from MIDI");
    // One undo takes back both sides: the event returns to C major and the score measure loses its
    // key signature.
    history.Undo();
    EXPECT_TRUE(event->Is(0, 0));
    EXPECT_EQ(grid.At(0, 0)->GetKeySignature(), nullptr);

    // Both calls share one recording: the deletion must also remove the key signature that the
    // change just before it gave the score measure.
    recorder.Begin(0);
    event->ChangeKey(recorder, 2, 0);
    event->Delete(recorder);
    recorder.End();
    EXPECT_EQ(grid.At(0, 0)->GetKeySignature(), nullptr) << "deleting goes to the score's key signature";
}

} // namespace
} // namespace ov
