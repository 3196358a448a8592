// The Select dialog of the MIDI views: what OK marks for the tracks,
// voices or channels and time range chosen, the voice list's "All", the
// time fields' snapping and clamping, a part that ends before the range,
// and Cancel.

#include "MIDI/Dialogs/MidiSelectionDialog.h"

#include "MIDI/MidiScoreTestSupport.h"
#include "MIDI/Params/MidiParamSettings.h"
#include "MIDI/Views/MidiViewTestSupport.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::MidiParamSettings;
using test::MidiViewWorld;
using test::ModalDriver;

// Each test builds a small MIDI model, opens the Select dialog modally and works its widgets by
// object name from a callback that runs while DoModal is blocking. RunSelect ties these together:
// the callback presses a button, DoModal returns its code, and the test then reads the marks on
// notes and tracks, the dialog's own members or the hints sent to the document. A
// MidiParamSettings object stands first in each test, so that times are typed and read as plain
// tick numbers. Widgets live only as long as the modal run, so their texts are copied out inside
// the callback.
constexpr int kTickDisplay = 1;

// Both the object name and the widget type must match, as findChild gives null otherwise and the
// callers use the result without a check.
template <typename Widget>
Widget* SelectChild(QWidget* modal, const char* name)
{
    return modal->findChild<Widget*>(QString::fromLatin1(name));
}

// The button box is looked up by type alone, so this relies on the dialog having one box that
// holds the standard button asked for.
void PressSelectButton(QWidget* modal, QDialogButtonBox::StandardButton button)
{
    modal->findChild<QDialogButtonBox*>()->button(button)->click();
}

// The driver has to exist before DoModal, which does not return until the dialog closes. The
// action must therefore end by pressing something that closes it. Holding it by reference is
// enough, since it runs inside this call.
int RunSelect(CMidiSelectionDialog& dialog, const std::function<void(QWidget*)>& act)
{
    ModalDriver driver({ [&](QWidget* modal) { act(modal); } });
    return static_cast<int>(dialog.DoModal());
}

// Which notes of the world carry the mark, in model order.
std::vector<bool> MarkedNotes(const std::vector<CMidiNote*>& notes)
{
    std::vector<bool> marked;
    for (const CMidiNote* note : notes)
        marked.push_back(note->IsMarked());
    return marked;
}

// OK with nothing touched starts from the tracks that were marked before. With track 2 marked, its
// two notes gain marks. The note on track 3 loses its mark in both rounds, because its track was
// not marked: OK replaces the old marks and does not add to them.
TEST(MidiSelectionDialogTest, OkAtOnceReselectsThePreviouslyMarkedTracks)
{
    MidiParamSettings settings(kTickDisplay, 0);
    for (const bool trackMarked : { true, false }) {
        SCOPED_TRACE(trackMarked ? "a track was marked" : "none was");
        MidiViewWorld world;
        const std::vector<CMidiNote*> notes{ world.AddNote(2, 0, 60, 120, 100, false),
                                             world.AddNote(2, 600, 62, 120, 100, false),
                                             world.AddNote(3, 0, 64, 120, 100, true) };
        if (trackMarked)
            world.m.part->GetTrack(2)->Mark();
        // Building the world and marking the track may leave hints behind, so they are dropped
        // here and the single hint 10 below must come from the dialog.
        world.m.document.hints.clear();
        CMidiSelectionDialog dialog(&world.m.model, &world.view);
        EXPECT_EQ(RunSelect(dialog, [](QWidget* modal) { PressSelectButton(modal, QDialogButtonBox::Ok); }), IDOK);
        EXPECT_EQ(MarkedNotes(notes), (std::vector<bool>{ trackMarked, trackMarked, false }));
        EXPECT_EQ(world.m.part->GetTrack(2)->IsMarked(), trackMarked);
        EXPECT_EQ(world.m.document.hints, (std::vector<int>{ 10 }));
        EXPECT_EQ(world.history.GetUndoCount(), 0) << "no undo step";
    }
}

// The voices are narrowed to item 5 first, to show that the All button ignores that choice. The
// button also closes the dialog with IDOK by itself, so no OK press follows.
TEST(MidiSelectionDialogTest, AllMarksEveryEventWhateverTheVoices)
{
    MidiParamSettings settings(kTickDisplay, 0);
    MidiViewWorld world;
    const std::vector<CMidiNote*> notes{ world.AddNote(1, 0, 60, 120, 100, false),
                                         world.AddNote(4, 900, 62, 120, 100, false) };
    CMidiSelectionDialog dialog(&world.m.model, &world.view);
    EXPECT_EQ(RunSelect(dialog,
                        [](QWidget* modal) {
                            SelectChild<QAbstractButton>(modal, "checkBoxVoicesAll")->click();
                            auto* voices = SelectChild<QListWidget>(modal, "listWidgetVoices");
                            // Item 5 is selected before item 0 is deselected, because emptying the
                            // selection would switch the dialog back to all voices.
                            voices->item(5)->setSelected(true);
                            voices->item(0)->setSelected(false);
                            SelectChild<QPushButton>(modal, "btnAll")->click();
                        }),
              IDOK);
    EXPECT_EQ(MarkedNotes(notes), (std::vector<bool>{ true, true }));
    for (int index = 0; index < world.m.part->GetTrackCount(); ++index)
        EXPECT_TRUE(world.m.part->GetTrack(index)->IsMarked()) << index;
}

// Returns the voice mask left in the dialog after OK, with bit n standing for list item n, and
// passes the length of the list out through shown. Item 0 is dropped at the end, so it cannot be
// part of the result even if the caller lists it.
DWORD MaskOf(CMidi& model, CWnd* parent, const std::vector<int>& items, int& shown)
{
    CMidiSelectionDialog dialog(&model, parent);
    RunSelect(dialog, [&](QWidget* modal) {
        // Unchecking All brings up the list with item 0 already selected. The wanted items must be
        // added before that one is removed, or the selection would be empty for a moment and All
        // would be checked again.
        SelectChild<QAbstractButton>(modal, "checkBoxVoicesAll")->click();
        auto* voices = SelectChild<QListWidget>(modal, "listWidgetVoices");
        shown = voices->count();
        for (const int item : items)
            voices->item(item)->setSelected(true);
        voices->item(0)->setSelected(false);
        PressSelectButton(modal, QDialogButtonBox::Ok);
    });
    return dialog.m_nVoiceMask;
}

// Items map to bits: item 9 alone gives 1 << 9 = 0x200, and items 1 and 2 give 0x2 + 0x4 = 0x6.
// The list has 16 entries for the MIDI world and 4 for the score part.
TEST(MidiSelectionDialogTest, ChosenChannelsOrVoicesGiveTheMask)
{
    MidiParamSettings settings(kTickDisplay, 0);
    MidiViewWorld world;
    int shown = 0;
    EXPECT_EQ(MaskOf(world.m.model, &world.view, { 9 }, shown), 0x200u) << "channel 10 alone";
    EXPECT_EQ(shown, 16);
    // MaskOf is not used here because it removes item 0. Keeping that preselected item gives 0x1 +
    // 0x200 = 0x201.
    CMidiSelectionDialog both(&world.m.model, &world.view);
    RunSelect(both, [](QWidget* modal) {
        SelectChild<QAbstractButton>(modal, "checkBoxVoicesAll")->click();
        SelectChild<QListWidget>(modal, "listWidgetVoices")->item(9)->setSelected(true);
        PressSelectButton(modal, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(both.m_nVoiceMask, 0x201u) << "channels 1 and 10";

    test::MidiScoreGrid grid(1);
    EXPECT_EQ(MaskOf(grid.model, nullptr, { 1, 2 }, shown), 0x6u) << "voices 2 and 3";
    EXPECT_EQ(shown, 4);
}

TEST(MidiSelectionDialogTest, DeselectingTheLastVoiceChecksAllAndHidesTheList)
{
    MidiParamSettings settings(kTickDisplay, 0);
    MidiViewWorld world;
    CMidiSelectionDialog dialog(&world.m.model, &world.view);
    // Seven states in order: All checked and list hidden at opening; All unchecked, list shown and
    // item 0 selected after the click; All checked and list hidden once item 0 is deselected.
    std::vector<bool> states;
    RunSelect(dialog, [&](QWidget* modal) {
        auto* all = SelectChild<QAbstractButton>(modal, "checkBoxVoicesAll");
        auto* voices = SelectChild<QListWidget>(modal, "listWidgetVoices");
        states.push_back(all->isChecked());
        // isHidden tells whether this widget itself was hidden, whereas isVisible would also
        // depend on its parents being shown.
        states.push_back(voices->isHidden());
        all->click();
        states.push_back(all->isChecked());
        states.push_back(voices->isHidden());
        states.push_back(voices->item(0)->isSelected());
        voices->item(0)->setSelected(false);
        states.push_back(all->isChecked());
        states.push_back(voices->isHidden());
        PressSelectButton(modal, QDialogButtonBox::Cancel);
    });
    EXPECT_EQ(states, (std::vector<bool>{ true, true, false, false, true, true, true }));
}

TEST(MidiSelectionDialogTest, TimeFieldsSnapAndClamp)
{
    MidiParamSettings settings(kTickDisplay, 0);
    MidiViewWorld world;
    // The snap is found by its effect: the commands are tried in turn until one gives 120 ticks,
    // and the loop leaves the model on that setting. The assertion after it stops the test if none
    // did.
    for (int command = CMidi::kSnapNone; command < CMidi::kSnapNone + 16; ++command) {
        world.m.model.SetSnap(command);
        if (world.m.model.GetSnapTicks() == 120)
            break;
    }
    ASSERT_EQ(world.m.model.GetSnapTicks(), 120);
    const std::string end = std::to_string(world.m.model.GetLength());
    // The length must lie beyond 360, or the clamp to the end would hide the result of the
    // snapping.
    ASSERT_GT(world.m.model.GetLength(), 360);

    struct Case {
        const char* typed;
        std::string from;
        std::string to;
    };
    // With a grid of 120, 250 goes down to 240 and 301 up to 360, while 300 lies exactly halfway
    // and goes down to 240. A number past the end becomes the model's length. The To field ends up
    // equal to From in each case.
    const Case cases[] = { { "250", "240", "240" }, { "301", "360", "360" }, { "300", "240", "240" },
                           { "99999999", end, end } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CMidiSelectionDialog dialog(&world.m.model, &world.view);
        std::string from;
        std::string to;
        RunSelect(dialog, [&](QWidget* modal) {
            auto* field = SelectChild<QLineEdit>(modal, "lineEditTimeFrom");
            field->selectAll();
            field->insert(QString::fromLatin1(c.typed));
            // Snapping belongs to leaving the field, so the handler is called directly and the
            // test does not depend on real focus changes.
            dialog.OnTimeFromKillFocus();
            from = field->text().toStdString();
            to = SelectChild<QLineEdit>(modal, "lineEditTimeTo")->text().toStdString();
            PressSelectButton(modal, QDialogButtonBox::Cancel);
        });
        EXPECT_EQ(from, c.from);
        EXPECT_EQ(to, c.to);
    }
}

// The first part is longer than the second, and the range starts exactly where the second ends. A
// start equal to a part's end tick already counts as outside it, so its tracks stay unmarked
// although every track was chosen.
TEST(MidiSelectionDialogTest, ARangePastAShorterPartsEndMarksNoneOfItsTracks)
{
    MidiParamSettings settings(kTickDisplay, 0);
    MidiViewWorld world;
    CMidiPart* shorter = world.m.model.InsertNewPart(1);
    shorter->AppendTrack(std::make_unique<CMidiTrack>(world.m.model.NewId(), shorter, false));
    shorter->AppendSystem(true)->ApplyTimeSignature(4, 4, 24, 8);
    const LONG shortEnd = shorter->GetEndTick();
    ASSERT_LT(shortEnd, world.m.part->GetEndTick());
    // The note starts 10 ticks after the shorter part's end, so it falls within the range and
    // proves that the longer part is still marked.
    CMidiNote* longNote = world.AddNote(1, shortEnd + 10, 60, 20, 100, false);
    CMidiSelectionDialog dialog(&world.m.model, &world.view);
    RunSelect(dialog, [&](QWidget* modal) {
        // Every track, the whole length; then the start moves.
        SelectChild<QAbstractButton>(modal, "checkBoxTracksAll")->click();
        auto* field = SelectChild<QLineEdit>(modal, "lineEditTimeFrom");
        field->selectAll();
        field->insert(QString::number(shortEnd));
        dialog.OnTimeFromKillFocus();
        PressSelectButton(modal, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(dialog.m_nTimeFrom, shortEnd);
    EXPECT_TRUE(longNote->IsMarked());
    EXPECT_TRUE(world.m.part->GetTrack(1)->IsMarked());
    for (int index = 0; index < shorter->GetTrackCount(); ++index)
        EXPECT_FALSE(shorter->GetTrack(index)->IsMarked()) << index;
}

// The choices are changed before Cancel, so that a dialog applying them as they are clicked would
// be caught. The hints must stay empty too, as nothing was changed that a view should show.
TEST(MidiSelectionDialogTest, CancelLeavesEveryMark)
{
    MidiParamSettings settings(kTickDisplay, 0);
    MidiViewWorld world;
    const std::vector<CMidiNote*> notes{ world.AddNote(1, 0, 60, 120, 100, true),
                                         world.AddNote(2, 0, 62, 120, 100, false) };
    world.m.part->GetTrack(1)->Mark();
    world.m.document.hints.clear();
    CMidiSelectionDialog dialog(&world.m.model, &world.view);
    EXPECT_EQ(RunSelect(dialog,
                        [](QWidget* modal) {
                            SelectChild<QAbstractButton>(modal, "checkBoxFullTime")->click();
                            SelectChild<QAbstractButton>(modal, "checkBoxTracksAll")->click();
                            PressSelectButton(modal, QDialogButtonBox::Cancel);
                        }),
              IDCANCEL);
    EXPECT_EQ(MarkedNotes(notes), (std::vector<bool>{ true, false }));
    EXPECT_TRUE(world.m.part->GetTrack(1)->IsMarked());
    EXPECT_TRUE(world.m.document.hints.empty());
}

} // namespace
} // namespace ov
