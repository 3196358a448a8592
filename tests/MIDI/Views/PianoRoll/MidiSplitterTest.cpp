// The piano-roll window's splitter in the started program: its lower row
// is always the controllers view, deleting a row keeps the piano roll, and
// a resize keeps the ratio of the rows and the lower row's minimum.

#include "MIDI/Views/PianoRoll/MidiSplitter.h"

#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Views/Controllers/MidiControllersView.h"
#include "MIDI/Views/PianoRoll/MidiFrame.h"
#include "MIDI/Views/PianoRoll/MidiPianoRoll.h"
#include "MIDI/Views/MidiFrameTestSupport.h"

#include <gtest/gtest.h>

#include <QtWidgets/QSplitter>

namespace ov {
namespace {

// Opens a file in a piano-roll window on track 1 and keeps the document, part, view and frame for
// the tests. A failed ASSERT in SetUp keeps the test body from running, so the bodies use these
// pointers unchecked.
class MidiSplitterTest : public test::MidiWindowFixture {
protected:
    void SetUp() override
    {
        MidiWindowFixture::SetUp();
        document = OpenMidi(QStringLiteral("split.mid"));
        ASSERT_NE(document, nullptr);
        part = document->GetMidiModel()->GetPart(0);
        roll = dynamic_cast<CMidiPianoRoll*>(document->OpenMidiView(0, part, part->GetTrack(1)));
        ASSERT_NE(roll, nullptr);
        Settle();
        frame = CMidiFrame::FrameOf(roll);
        ASSERT_NE(frame, nullptr);
    }

    CMidiSplitter& Splitter() { return frame->GetSplitter(); }
    // Gives null when the splitter's window isn't a QSplitter, so a caller has to check the
    // result.
    QSplitter* Widget() { return qobject_cast<QSplitter*>(Splitter().GetSafeHwnd()); }

    COrvella4Doc* document = nullptr;
    CMidiPart* part = nullptr;
    CMidiPianoRoll* roll = nullptr;
    CMidiFrame* frame = nullptr;
};

TEST_F(MidiSplitterTest, TheLowerRowIsTheControllersViewOnThePianoRollsTrack)
{
    ASSERT_EQ(Splitter().GetRowCount(), 2);
    EXPECT_EQ(Splitter().GetPane(0, 0), roll);
    auto* lower = dynamic_cast<CMidiControllersView*>(Splitter().GetPane(1, 0));
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(lower->GetDocument(), document) << "the lower pane shows the same document";
    EXPECT_EQ(lower->GetPart(), part);
    EXPECT_EQ(lower->GetTrack(), part->GetTrack(1));
    EXPECT_EQ(frame->GetActiveView(), roll) << "the piano roll is the active view";
}

TEST_F(MidiSplitterTest, DeletingRowZeroRemovesTheControllersViewAndOneRowIgnoresDeletes)
{
    // Row 0 is named, yet the pane that goes is the lower one and the piano roll keeps its place
    // at row 0.
    Splitter().DeleteRow(0);
    Settle();
    ASSERT_EQ(Splitter().GetRowCount(), 1);
    EXPECT_EQ(Splitter().GetPane(0, 0), roll);
    EXPECT_EQ(Splitter().GetPane(1, 0), nullptr);
    EXPECT_EQ(frame->GetOtherPane(roll), nullptr);
    // With one row left, neither index may remove it.
    Splitter().DeleteRow(0);
    Splitter().DeleteRow(1);
    Settle();
    EXPECT_EQ(Splitter().GetRowCount(), 1);
    EXPECT_EQ(Splitter().GetPane(0, 0), roll) << "the piano roll always stays";
}

TEST_F(MidiSplitterTest, AResizeKeepsTheRatioAndTheLowerMinimum)
{
    QSplitter* widget = Widget();
    ASSERT_NE(widget, nullptr);
    if (auto* window = frame->GetSafeHwnd()) {
        // A maximized window wouldn't keep the new size, so it is set to normal first.
        window->showNormal();
        window->resize(900, 700);
    }
    Settle();
    const int height = widget->height();
    // The handle takes part of the height, so the rows share just the rest.
    const int space = height - widget->handleWidth();
    ASSERT_GT(space, 200);
    widget->setSizes({space * 3 / 4, space - space * 3 / 4});
    // The sizes are read back because Qt may adjust the ones it was given to the rows' minimums.
    const QList<int> before = widget->sizes();
    ASSERT_GT(before[1], 0);
    Splitter().OnSize(0, widget->width(), height);
    // From the ratio r of upper to lower, the lower row gets space / (r + 1), rounded. With 600
    // pixels split 450 to 150, r is 3 and the lower row gets 150 again.
    const int lower = static_cast<int>(space / (static_cast<double>(before[0]) / before[1] + 1.0) + 0.5);
    EXPECT_NEAR(widget->sizes()[1], lower, 1) << "the rows keep their ratio";

    // The lower row gets a minimum of 80 and is then squeezed to 10. Keeping the ratio alone would
    // leave it at 10; the space of over 200 checked above has room for the minimum.
    Splitter().SetRowInfo(1, 80, 80);
    widget->setSizes({space - 10, 10});
    Splitter().OnSize(0, widget->width(), height);
    EXPECT_EQ(widget->sizes()[1], 80) << "a lower row under its minimum keeps the minimum while both fit";
}

} // namespace
} // namespace ov
