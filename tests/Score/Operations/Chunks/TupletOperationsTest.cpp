// The undoable ratio and text of a tuplet: undo and redo, refused numbers,
// a tuplet that left its staff.

#include "Score/ModelOperations/Chunks/TupletOperations.h"

#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Spans/TupletChunkData.h"
#include "Score/Staves/Staff.h"

#include <gtest/gtest.h>

#include <string>

namespace ov {
namespace {

// Both parts of the state sit in one string, so a single comparison covers the ratio and the text:
// a fresh tuplet reads "3:2 3", one set to 5, 4 and "5:4" reads "5:4 5:4".
std::string TupletOpsDump(const CTupletChunkData& tuplet)
{
    return std::to_string(tuplet.GetFirstNumber()) + ":" + std::to_string(tuplet.GetSecondNumber()) + " "
        + static_cast<const char*>(tuplet.GetText());
}

// A tuplet without pieces (the concrete kinds supply them).
class TupletOpsTuplet : public CTupletChunkData {
public:
    using CTupletChunkData::CTupletChunkData;
    void RebuildChunks() override {}
    void UpdateGeometry() override {}
};

class TupletOpsScore {
public:
    TupletOpsScore() : grid(1, 1), recorder(&grid.document, &history, &grid.document.idCounter)
    {
        grid.document.score = &grid.score;
        history.SetDocument(&grid.document);
        // The test that takes the tuplet off the staff with RemoveSpanData deletes it itself; the
        // others leave it on the staff.
        tuplet = new TupletOpsTuplet(grid.NewId());
        grid.At(0, 0)->GetStaff()->AddSpanData(*tuplet);
    }

    test::MeasureGrid grid;
    COperationHistory history;
    COperationRecorder recorder;
    CTupletChunkData* tuplet = nullptr;
};

TEST(COpTupletSetDataTest, UndoRedo)
{
    TupletOpsScore s;
    s.recorder.Begin(0);
    EXPECT_TRUE(s.recorder.Perform(std::make_unique<COpTupletSetData>(*s.tuplet, 5, 4, CString("5:4"))));
    s.recorder.End();
    EXPECT_EQ(TupletOpsDump(*s.tuplet), "5:4 5:4");
    ASSERT_EQ(s.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(TupletOpsDump(*s.tuplet), "3:2 3");
    ASSERT_EQ(s.history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(TupletOpsDump(*s.tuplet), "5:4 5:4");
}

TEST(COpTupletSetDataTest, RefusedNumbersAndMissingTupletFail)
{
    TupletOpsScore s;
    // A zero as the first number is refused. The operation runs without a recorder here, so it has
    // to be attached to the document by hand before Apply.
    COpTupletSetData refused(*s.tuplet, 0, 2, CString("x"));
    refused.AttachToDocument(&s.grid.document);
    EXPECT_FALSE(refused.Apply());
    EXPECT_EQ(TupletOpsDump(*s.tuplet), "3:2 3");
    COpTupletSetData gone(*s.tuplet, 7, 8, CString("y"));
    gone.AttachToDocument(&s.grid.document);
    s.grid.At(0, 0)->GetStaff()->RemoveSpanData(*s.tuplet);
    // Done after the removal, so that Apply has to look for the tuplet again and finds none on the
    // staff. The object itself is still allocated, which lets the dump show that nothing was
    // written to it; it is deleted last.
    gone.ForgetTargets();
    EXPECT_FALSE(gone.Apply());
    EXPECT_EQ(TupletOpsDump(*s.tuplet), "3:2 3");
    delete s.tuplet;
}

} // namespace
} // namespace ov
