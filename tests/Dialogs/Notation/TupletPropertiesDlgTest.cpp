// The tuplet dialog run by the properties click on a tuplet: it opens on
// the ratio and text of the tuplet, records ratio, text and hidden state as
// one undo step with their scopes (the text on every tuplet of the ratio,
// the hidden state on the following run up to the first gap), and Cancel
// records nothing.

#include "Dialogs/Notation/TupletPropertiesDlg.h"

#include "Dialogs/ProgramDialogsFixture.h"
#include "Score/Spans/TupletChunkData.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QSpinBox>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::ProgramDialogsFixture;

class TupletPropertiesDlgTest : public ProgramDialogsFixture {
protected:
    // A 3:2 tuplet with the text "3" in each of the upper staff's measures
    // of the columns, recorded as one step.
    std::vector<CTupletChunkData*> AddTuplets(const std::vector<int>& columns)
    {
        std::vector<CTupletChunkData*> tuplets;
        // The ratio and the text are recorded with the creation, between the same Begin and End,
        // so one step holds everything AddTuplets does.
        recorder.Begin(44164);
        for (const int column : columns) {
            CTupletChunkData* tuplet =
                CTupletChunkData::Create(&recorder, *Measure(column), 0x1000, *Measure(column), 0x3000);
            // A measure whose tuplet could not be created is skipped, which would shift the later
            // indexes. The tests therefore assert the size first.
            if (tuplet == nullptr)
                continue;
            tuplet->RecordRatio(recorder, 3, 2, "3");
            tuplets.push_back(tuplet);
        }
        recorder.End();
        // The properties click needs a box of the tuplet in the row, so layout and painting follow
        // the recording.
        part->Relayout();
        Context().Refresh();
        view->PaintAllPages();
        return tuplets;
    }

    // Keeps the order in which AddTuplets returned the tuplets, so an expected list can be
    // compared place by place; Hidden does the same for the flags.
    static std::vector<std::string> Texts(const std::vector<CTupletChunkData*>& tuplets)
    {
        std::vector<std::string> texts;
        for (const CTupletChunkData* tuplet : tuplets)
            texts.push_back(tuplet->GetText().ToStdString());
        return texts;
    }
    static std::vector<bool> Hidden(const std::vector<CTupletChunkData*>& tuplets)
    {
        std::vector<bool> hidden;
        for (const CTupletChunkData* tuplet : tuplets)
            hidden.push_back(tuplet->GetHiddenState());
        return hidden;
    }
};

TEST_F(TupletPropertiesDlgTest, TheTextAndTheHiddenStateTakeTheirScopes)
{
    // The two flags say which check box is clicked, and the two scopes are the entries chosen in
    // combo1 and combo6. The lists hold the expected result for measures 0, 1, 2 and 4 in that
    // order. With symbol scope 1 the clicked tuplet itself stays visible, those of measures 1 and
    // 2 are hidden, and the one in measure 4 is spared because measure 3 has none.
    const struct {
        const char* name;
        bool untickValueNumber;
        int textScope;
        bool tickSymbol;
        int symbolScope;
        std::vector<std::string> texts;
        std::vector<bool> hidden;
    } cases[] = {
        { "unchanged", false, 0, false, 0, { "3", "3", "3", "3" }, { false, false, false, false } },
        { "ratio on this one", true, 0, false, 0, { "3:2", "3", "3", "3" }, { false, false, false, false } },
        { "ratio on all symbols", true, 1, false, 0, { "3:2", "3:2", "3:2", "3:2" },
          { false, false, false, false } },
        { "hide this one", false, 0, true, 0, { "3", "3", "3", "3" }, { true, false, false, false } },
        { "hide the following run up to the gap", false, 0, true, 1, { "3", "3", "3", "3" },
          { false, true, true, false } },
    };
    // Measures 0, 1, 2 and, after a gap, 4.
    const auto tuplets = AddTuplets({ 0, 1, 2, 4 });
    ASSERT_EQ(tuplets.size(), 4u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case. Every case ends with an Undo back to these bytes, so the next
        // one starts from four visible tuplets with the text "3" again.
        const std::vector<BYTE> saved = test::SavedScoreBytes(score);
        const int undoCount = history.GetUndoCount();
        bool valueNumberShown = false;
        ClickProperties(Row(0, 0), *tuplets[0], [&](QWidget* modal) {
            // Read before the click below, which toggles the box. It opens ticked for the text
            // "3", and unticking it makes the text spell the ratio, "3:2".
            valueNumberShown = Child<QCheckBox>(modal, "check1")->isChecked();
            if (c.untickValueNumber)
                Tick(modal, "check1");
            Child<QComboBox>(modal, "combo1")->setCurrentIndex(c.textScope);
            if (c.tickSymbol)
                Tick(modal, "check2");
            Child<QComboBox>(modal, "combo6")->setCurrentIndex(c.symbolScope);
            Ok(modal);
        });
        EXPECT_TRUE(valueNumberShown) << "the text \"3\" hides the value";
        EXPECT_EQ(Texts(tuplets), c.texts);
        EXPECT_EQ(Hidden(tuplets), c.hidden);
        // This holds for the "unchanged" case too: OK records one step even when no text or flag
        // differs afterwards.
        EXPECT_EQ(history.GetUndoCount(), undoCount + 1);
        // The step that added the tuplets has this id as well, so only the count above tells the
        // two apart.
        EXPECT_EQ(history.GetCurrent()->GetNameId(), 44164u);
        history.Undo();
        EXPECT_EQ(test::SavedScoreBytes(score), saved);
    }
}

TEST_F(TupletPropertiesDlgTest, ANewRatioAndCancel)
{
    const auto tuplets = AddTuplets({ 0, 1 });
    ASSERT_EQ(tuplets.size(), 2u);
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    const int undoCount = history.GetUndoCount();
    // The hidden state is switched before Cancel, so there is a change that has to be dropped. The
    // saved bytes and the undo count stay valid for the second run.
    ClickProperties(Row(0, 0), *tuplets[0], [&](QWidget* modal) {
        Tick(modal, "check2");
        Cancel(modal);
    });
    EXPECT_EQ(history.GetUndoCount(), undoCount);
    EXPECT_EQ(test::SavedScoreBytes(score), saved);

    ClickProperties(Row(0, 0), *tuplets[0], [&](QWidget* modal) {
        // Both numbers change and the box is unticked, so the clicked tuplet reads "5:4". The text
        // scope is left as the dialog opened it, and the second tuplet keeps its "3".
        Child<QSpinBox>(modal, "spin1")->setValue(5);
        Child<QSpinBox>(modal, "spin2")->setValue(4);
        Tick(modal, "check1");
        Ok(modal);
    });
    EXPECT_EQ(tuplets[0]->GetFirstNumber(), 5);
    EXPECT_EQ(tuplets[0]->GetSecondNumber(), 4);
    EXPECT_EQ(Texts(tuplets), (std::vector<std::string>{ "5:4", "3" }));
    // One Undo has to take back the ratio and the text together.
    history.Undo();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

} // namespace
} // namespace ov
