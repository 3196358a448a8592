// The key signature dialog run by the properties click on a key signature:
// it opens on the signature's key and end-of-staff state, records the
// chosen key as one undo step, and Cancel records nothing.

#include "Dialogs/Notation/KeySignaturePropertiesDlg.h"

#include "Dialogs/ProgramDialogsFixture.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Pagging/Palette/PaletteTools.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::ProgramDialogsFixture;

// Checked by InsertThreeFlats; the click after it must leave a key signature in the first measure
// for the tests to work on.
constexpr UINT kToolThreeFlats = 16492;

// Both helpers work on the real score. InsertThreeFlats provides the signature, and Change then
// puts that same object into the state a case needs.
class KeySignaturePropertiesDlgTest : public ProgramDialogsFixture {
protected:
    // Three flats at the start of the first measure.
    CKeySignatureChunk* InsertThreeFlats()
    {
        // The tool is placed in insert mode with nothing else selected, and cleared afterwards so
        // that the properties click doesn't insert again.
        GetPaletteManager().SetModeFlags(kExclusiveModeMask, kModeInsert);
        GetPaletteManager().ClearTools(true);
        Check(kToolThreeFlats);
        Click(At(XIn(0, 50), 0x8004 | kOwn));
        GetPaletteManager().ClearTools(true);
        // Null if the click inserted nothing; the callers assert on it before going on.
        return Measure(0)->GetKeySignature();
    }

    // Records an undo step of its own, so it has to run before a test reads the undo count. The
    // layout is rebuilt and the context refreshed so that the next click meets the changed
    // signature.
    void Change(CKeySignatureChunk& key, int count, int kind, bool atLineEnd)
    {
        recorder.Begin(44164);
        key.Change(recorder, count, kind, atLineEnd);
        recorder.End();
        part->Relayout();
        Context().Refresh();
    }
};

TEST_F(KeySignaturePropertiesDlgTest, OpensOnTheKeyAndRecordsTheChoiceAsOneStep)
{
    // The box shows the reverse of atLineEnd: true opens it clear, false opens it ticked. Fourth
    // row: 4 sharps with true opens clear, one tick sets it, and the result is false. A count of 0
    // comes back as kSharps even when it went in as kFlats.
    const struct {
        const char* name;
        int count, kind;
        bool atLineEnd;
        std::string shown;
        bool boxShown;
        int choose; // -1: unchanged
        bool tick;
        int resultCount, resultKind;
        bool resultAtLineEnd;
    } cases[] = {
        { "three flats to 2#", 3, CKeySignatureChunk::kFlats, true, "3b", false, 9, false, 2,
          CKeySignatureChunk::kSharps, true },
        { "no flats", 0, CKeySignatureChunk::kFlats, true, "-", false, -1, false, 0, CKeySignatureChunk::kSharps,
          true },
        { "no sharps", 0, CKeySignatureChunk::kSharps, true, "-", false, -1, false, 0,
          CKeySignatureChunk::kSharps, true },
        { "end flag 1 ticked", 4, CKeySignatureChunk::kSharps, true, "4#", false, -1, true, 4,
          CKeySignatureChunk::kSharps, false },
        { "end flag 0", 7, CKeySignatureChunk::kFlats, false, "7b", true, -1, false, 7,
          CKeySignatureChunk::kFlats, false },
    };
    CKeySignatureChunk* key = InsertThreeFlats();
    ASSERT_NE(key, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Change(*key, c.count, c.kind, c.atLineEnd);
        // Taken after Change, so the undo below is measured against this row's state and not
        // against the three flats.
        const std::vector<BYTE> saved = test::SavedScoreBytes(score);
        const int undoCount = history.GetUndoCount();
        std::string shown;
        bool boxShown = false;
        ClickProperties(Row(0, 0), *key, [&](QWidget* modal) {
            shown = Child<QComboBox>(modal, "combo1")->currentText().toStdString();
            boxShown = Child<QCheckBox>(modal, "check1")->isChecked();
            if (c.choose >= 0)
                Child<QComboBox>(modal, "combo1")->setCurrentIndex(c.choose);
            if (c.tick)
                Tick(modal, "check1");
            Ok(modal);
        });
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(boxShown, c.boxShown);
        EXPECT_EQ(key->GetCount(), c.resultCount);
        EXPECT_EQ(key->GetAccidentalKind(), c.resultKind);
        EXPECT_EQ(key->ShowsAtLineEnd(), c.resultAtLineEnd);
        // Holds for the rows that choose and tick nothing too: OK records a step even when the
        // user changed nothing.
        EXPECT_EQ(history.GetUndoCount(), undoCount + 1);
        EXPECT_EQ(history.GetCurrent()->GetNameId(), 44164u);
        // Takes back the dialog's step, leaving the signature as Change made it before the next
        // row changes it again.
        history.Undo();
        // The layout follows an undo in the view; here by hand.
        part->Relayout();
        EXPECT_EQ(test::SavedScoreBytes(score), saved);
    }
}

TEST_F(KeySignaturePropertiesDlgTest, CancelRecordsNothing)
{
    CKeySignatureChunk* key = InsertThreeFlats();
    ASSERT_NE(key, nullptr);
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    const int undoCount = history.GetUndoCount();
    ClickProperties(Row(0, 0), *key, [&](QWidget* modal) {
        // A choice is made first, so Cancel has a pending change to discard.
        Child<QComboBox>(modal, "combo1")->setCurrentIndex(12);
        Cancel(modal);
    });
    EXPECT_EQ(history.GetUndoCount(), undoCount);
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

} // namespace
} // namespace ov
