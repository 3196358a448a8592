// The event list's table over a small MIDI-only model: the rows its filter
// lets through, a split note listed once and marked whole, notes paired with
// their note-offs in the selection, the selection kept in step with the
// marks, and scrolling to a time.

#include "MIDI/Views/EventList/MidiEventListBox.h"

#include "MIDI/Events/MidiControlEvent.h"
#include "MIDI/Events/MidiPitchBend.h"
#include "MIDI/Events/MidiProgramChange.h"
#include "MIDI/MetaEvents/MidiMetaText.h"
#include "MIDI/MetaEvents/MidiTempo.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Views/MidiViewTestSupport.h"

#include <gtest/gtest.h>

#include <QtWidgets/QListWidget>
#include <QtWidgets/QWidget>

#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

// Puts the list box in a bare parent window on track 1 of the model. The tests write events
// straight into measures and then call Refresh, since no view or document here would pass the
// change on to the list.
class MidiEventListBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form->resize(400, 200);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a box
        // without a window.
        ASSERT_TRUE(parent.Attach(form.get()));
        ASSERT_TRUE(box.Create(WS_VISIBLE | LBS_OWNERDRAWFIXED, CRect(0, 0, 400, 120), &parent, 20891));
        // Several rows must be selectable at once: the pairing and SelectAll tests depend on it,
        // and the style passed to Create doesn't ask for it.
        List()->setSelectionMode(QAbstractItemView::ExtendedSelection);
        box.SetTrack(world.m.part->GetTrack(1));
    }

    QListWidget* List() const { return qobject_cast<QListWidget*>(box.GetSafeHwnd()); }
    // The event at the absolute tick in the track's measure.
    template <class TEvent>
    TEvent* Add(TEvent* event, LONG tick)
    {
        CMidiMeasure& measure = *world.m.part->GetTrack(1)->GetMeasureAtTick(tick, false);
        // Events hold times relative to their measure, so the measure's start is taken off: with
        // 480-tick measures, tick 500 is stored as 20. The tick must lie in an existing measure,
        // because the result of the lookup is dereferenced unchecked.
        const LONG within = tick - measure.GetSystem()->GetStartTick();
        event->SetTimes(within, within);
        measure.AddEvent(*event);
        return event;
    }
    // The rows as statuses.
    std::vector<int> Statuses() const
    {
        std::vector<int> statuses;
        for (int row = 0; row < box.GetCount(); ++row)
            statuses.push_back(box.GetEventAt(row)->GetStatus());
        return statuses;
    }
    std::vector<int> SelectedRows() const
    {
        std::vector<int> rows;
        for (int row = 0; row < box.GetCount(); ++row) {
            // GetSel answers an error with a negative number, so only a positive result counts as
            // selected.
            if (box.GetSel(row) > 0)
                rows.push_back(row);
        }
        return rows;
    }

    // Members are destroyed in reverse order, so the box goes first, then its parent window and
    // the widget, and last the model whose track the box was given.
    test::MidiViewWorld world;
    std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
    CWnd parent;
    CMidiEventListBox box;
};

TEST_F(MidiEventListBoxTest, TheFilterChoosesTheListedKinds)
{
    world.AddNote(1, 0, 60, 120, 90, false);
    Add(new CMidiControlEvent(world.m.model.NewId()), 120);
    Add(new CMidiProgramChange(world.m.model.NewId()), 130);
    Add(new CMidiPitchBend(world.m.model.NewId()), 140);
    Add(new CMidiMetaText(world.m.model.NewId(), 1), 150);
    constexpr int on = CMidiTrackEvent::kNoteOn;
    constexpr int off = CMidiTrackEvent::kNoteOff;
    // The note's off falls on tick 120 together with the control change, and the second case
    // expects the off first. The third case loses 176, 192 and 224 together, so kFilterControl has
    // to cover more than the control change's own bit.
    const struct {
        const char* name;
        WORD filter;
        std::vector<int> statuses;
    } cases[] = {
        { "the default hides note-offs", CMidiEventListBox::kDefaultFilter, { on, 176, 192, 224, 255 } },
        { "Notes Off lists them", CMidiEventListBox::kDefaultFilter | CMidiEventListBox::kFilterNoteOff,
          { on, off, 176, 192, 224, 255 } },
        { "without Control no control, program or bend",
          CMidiEventListBox::kDefaultFilter & ~CMidiEventListBox::kFilterControl, { on, 255 } },
        { "only meta events", CMidiEventListBox::kFilterMeta, { 255 } },
    };
    for (const auto& c : cases) {
        box.SetFilter(c.filter);
        box.Refresh();
        EXPECT_EQ(Statuses(), c.statuses) << c.name;
    }
    // Statuses 240 and 247 share one bit, while 241 has a different one.
    const struct {
        int status;
        WORD bit;
    } bits[] = { { 144, 0x1 }, { 128, 0x2 },  { 176, 0x4 },   { 255, 0x8 },   { 240, 0x10 }, { 247, 0x10 },
                 { 192, 0x20 }, { 160, 0x40 }, { 208, 0x80 }, { 224, 0x100 }, { 241, 0x200 } };
    for (const auto& b : bits)
        EXPECT_EQ(CMidiEventListBox::FilterBitOf(b.status), b.bit) << b.status;
}

TEST_F(MidiEventListBoxTest, ASplitNoteIsOneRowAndMarkedWhole)
{
    // The note runs from 240 to 1200, so with measures of 480 ticks it is cut at 480 and 960 into
    // three tied pieces.
    CMidiNote* note = world.AddNote(1, 240, 60, 960, 90, false);
    ASSERT_NE(note->GetNextTie(), nullptr) << "over three measures";
    box.Refresh();
    ASSERT_EQ(box.GetCount(), 1);
    box.SetSel(0, TRUE);
    box.MarkSelection();
    int pieces = 0;
    // The qualified call takes CMidiObject's version even if CMidiNote has its own, so each piece
    // is asked for its own mark.
    for (CMidiNote* piece = note; piece != nullptr; piece = piece->GetNextTie(), ++pieces)
        EXPECT_TRUE(piece->CMidiObject::IsMarked()) << "piece " << pieces;
    EXPECT_EQ(pieces, 3);
}

TEST_F(MidiEventListBoxTest, ANoteAndItsNoteOffAreSelectedTogether)
{
    world.AddNote(1, 0, 60, 120, 90, false);
    world.AddNote(1, 240, 62, 120, 90, false);
    box.SetFilter(CMidiEventListBox::kDefaultFilter | CMidiEventListBox::kFilterNoteOff);
    box.Refresh();
    ASSERT_EQ(Statuses(), (std::vector<int>{ 144, 128, 144, 128 }));
    // A click on the second note.
    box.SetSel(2, TRUE);
    // OnSelChange works from the caret row, so the test sets both selection and caret, as a real
    // click would, before calling it.
    box.SetCaretIndex(2);
    box.OnSelChange();
    EXPECT_EQ(SelectedRows(), (std::vector<int>{ 2, 3 }));
    EXPECT_TRUE(box.GetEventAt(2)->IsMarked());
    EXPECT_FALSE(box.GetEventAt(0)->IsMarked());
    // Ctrl+click on the first note-off adds the pair.
    box.SetSel(1, TRUE);
    box.SetCaretIndex(1);
    box.OnSelChange();
    EXPECT_EQ(SelectedRows(), (std::vector<int>{ 0, 1, 2, 3 }));
    // Ctrl+click on the caret row of a selected pair takes both off.
    box.SetSel(1, FALSE);
    // The caret is still on row 1 from the step before. That row is now unselected, so its partner
    // in row 0 is dropped too.
    box.OnSelChange();
    EXPECT_EQ(SelectedRows(), (std::vector<int>{ 2, 3 }));
    EXPECT_FALSE(box.GetEventAt(0)->IsMarked());

    // Without note-offs listed nothing is paired.
    box.SetFilter(CMidiEventListBox::kDefaultFilter);
    // The second note was row 2 of four and is row 1 of two now; its mark, not its old row number,
    // brings the selection back.
    box.Refresh();
    EXPECT_EQ(SelectedRows(), (std::vector<int>{ 1 })) << "the rows of the marks";
}

TEST_F(MidiEventListBoxTest, TheSelectionFollowsTheMarksAndCommitsWithoutTheTempo)
{
    CMidiNote* first = world.AddNote(1, 0, 60, 120, 90, false);
    CMidiNote* second = world.AddNote(1, 120, 62, 120, 90, true);
    box.Refresh();
    EXPECT_EQ(SelectedRows(), (std::vector<int>{ box.FindRow(second) }));
    EXPECT_EQ(box.FindRow(nullptr), -1);

    box.SelectAll();
    EXPECT_TRUE(first->IsMarked());
    EXPECT_TRUE(second->IsMarked());
    box.SetTimeMode(0);
    // Row -1 stands for all rows. Clearing the selection leaves the marks alone, so both notes are
    // still marked until a commit in mode 1 compares them with the rows.
    box.SetSel(-1, FALSE);
    box.SetSel(box.FindRow(first), TRUE);
    box.CommitSelection();
    EXPECT_TRUE(second->IsMarked()) << "mode 0 commits nothing";
    box.SetTimeMode(1);
    box.CommitSelection();
    EXPECT_TRUE(first->IsMarked());
    EXPECT_FALSE(second->IsMarked());

    // The model's tempo is set in its dialog, never committed as a mark.
    world.m.model.EnsureTempoEvent();
    CMidiTempo* tempo = Add(world.m.model.GetTempoEvent(), 0);
    ASSERT_NE(tempo, nullptr);
    // The list is pointed at whichever track holds the tempo event once it has been added, so that
    // SelectAll finds a row for it.
    box.SetTrack(tempo->GetTrack());
    box.Refresh();
    box.SelectAll();
    EXPECT_TRUE(tempo->IsMarked());
    box.CommitSelection();
    EXPECT_FALSE(tempo->IsMarked());
}

TEST_F(MidiEventListBoxTest, ScrollingToATimeShowsItsFirstRow)
{
    for (LONG tick = 0; tick < 1920; tick += 60)
        world.AddNote(1, tick, 60, 60, 90, false);
    box.Refresh();
    ASSERT_EQ(box.GetCount(), 32);
    const struct {
        LONG tick;
        // Row n starts at 60 * n. Tick 610 lies between row 10 at 600 and row 11 at 660, and the
        // later one is wanted. A time past the last note gives the last row, and so does a
        // negative one.
        int row;
    } cases[] = { { 0, 0 }, { 600, 10 }, { 610, 11 }, { 5000, 31 }, { -5, 31 } };
    for (const auto& c : cases) {
        // Each case starts from the top, so a row reached by the case before can't make this one
        // pass.
        box.SetTopIndex(0);
        box.ScrollToTime(c.tick);
        QRect item = List()->visualItemRect(List()->item(c.row));
        EXPECT_TRUE(List()->viewport()->rect().intersects(item)) << c.tick;
    }
}

} // namespace
} // namespace ov
