// The MIDI console's controls on an offscreen parent: the channel box's
// number and colour, the picture buttons' states and style sheets, and the
// slider adapters' renumbering and forwarding.

#include "MIDI/Dialogs/ChanBox.h"
#include "MIDI/Dialogs/MCButton.h"
#include "MIDI/Dialogs/MCScrollBar.h"

#include "Mac/MacMFC/Controls/ControlTypes.h"
#include "Mac/MacMFC/Controls/ScrollBar.h"
#include "Mac/MacMFC/Windows/ControlID.h"

#include <gtest/gtest.h>

#include <QtWidgets/QAbstractSlider>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QWidget>

#include <memory>

namespace ov {
namespace {

// Checks the console controls by their effect on real Qt widgets placed on one plain form. SetUp
// ties m_parent to that form; a test then either creates a control under m_parent, or puts a bare
// widget on the form with FormControl and lets a wrapper take it over by its id. Results are read
// both from the wrapper's getters and from the widget behind it, whose style sheet is in places
// compared character by character.
class ConsoleControlsTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_form->resize(300, 200);
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs with an
        // unattached parent.
        ASSERT_TRUE(m_parent.Attach(m_form.get()));
    }
    // A control of the form with the id.
    template <class TWidget>
    void FormControl(int nID, UINT kind)
    {
        // The form owns the widget through Qt's parent link, which is why nothing here deletes it.
        // The id set here is what SubclassDlgItem looks up, so this has to run first.
        SetControlID(new TWidget(m_form.get()), nID, kind);
    }
    static QString Text(const CWnd& window)
    {
        CString text;
        window.GetWindowText(text);
        return QString::fromUtf8(text);
    }

    // Declared before m_parent so that it is destroyed after it: the wrapper goes while its widget
    // still exists.
    std::unique_ptr<QWidget> m_form = std::make_unique<QWidget>();
    CWnd m_parent;
};

TEST_F(ConsoleControlsTest, TheChannelBoxShowsTheNumberFromOne)
{
    CChanBox box;
    ASSERT_TRUE(box.Create("", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 30, 20), &m_parent, 21200));
    // Channel numbers go in from zero and are shown from one, padded to two characters: 0 gives "
    // 1" and 15 gives "16". The number -1 means no channel and leaves the box blank.
    const struct {
        int number;
        const char* text;
    } cases[] = { { -1, "" }, { 0, " 1" }, { 15, "16" } };
    for (const auto& c : cases) {
        box.SetNumber(c.number);
        EXPECT_EQ(Text(box), QString::fromLatin1(c.text)) << c.number;
    }
}

TEST_F(ConsoleControlsTest, TheChannelBoxsTextIsWhiteOnDarkColours)
{
    CChanBox box;
    ASSERT_TRUE(box.Create("", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 30, 20), &m_parent, 21200));
    // A COLORREF keeps red in its lowest byte, so 0x102030 becomes rgb(48, 32, 16). The first two
    // rows pin the switch of the text colour: with green at 192 the text is white, with 193 it is
    // black. The sheet is compared literally, doubled semicolons and the box's width of 30
    // included.
    const struct {
        COLORREF colour;
        COLORREF text;
        const char* sheet;
    } cases[] = {
        { 0x00C000, 0xFFFFFF,
          "QPushButton { border: none; background: rgb(0, 192, 0);; color: rgb(255, 255, 255);; width: 30}\n" },
        { 0x00C100, 0x000000, "QPushButton { border: none; background: rgb(0, 193, 0);; color: rgb(0, 0, 0);; width: 30}\n" },
        { 0x102030, 0xFFFFFF,
          "QPushButton { border: none; background: rgb(48, 32, 16);; color: rgb(255, 255, 255);; width: 30}\n" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(box.SetNumberAndColour(3, c.colour), 0);
        EXPECT_EQ(box.GetTextColour(), c.text) << c.colour;
        EXPECT_EQ(box.GetSafeHwnd()->styleSheet(), QString::fromLatin1(c.sheet)) << c.colour;
    }
    EXPECT_EQ(Text(box), " 4");
}

// The first button gets its pictures before its state, the second its state, then the hover
// pictures, then the normal ones. Both must end with the same sheet, so each setter has to rebuild
// it from everything set so far.
TEST_F(ConsoleControlsTest, AButtonsPicturesMayBeSetInAnyOrder)
{
    CMCButton first;
    CMCButton second;
    FormControl<QToolButton>(1, kKindPushButton);
    FormControl<QToolButton>(2, kKindPushButton);
    ASSERT_TRUE(first.SubclassDlgItem(1, &m_parent));
    ASSERT_TRUE(second.SubclassDlgItem(2, &m_parent));
    EXPECT_EQ(first.GetButtonStyle() & 0xF, BS_OWNERDRAW);
    EXPECT_EQ(first.SetImages(64733, 64736, 64734, 64733, 64736, 64734), 1);
    EXPECT_EQ(first.SetHoverImages(64736, 64734, 64733), 1);
    first.SetState(1);
    second.SetState(1);
    EXPECT_EQ(second.SetHoverImages(64736, 64734, 64733), 1);
    EXPECT_EQ(second.SetImages(64733, 64736, 64734, 64733, 64736, 64734), 1);
    EXPECT_FALSE(first.GetSafeHwnd()->styleSheet().isEmpty());
    EXPECT_EQ(first.GetSafeHwnd()->styleSheet(), second.GetSafeHwnd()->styleSheet());
    EXPECT_TRUE(first.GetSafeHwnd()->styleSheet().startsWith("QToolButton {"));
    EXPECT_TRUE(first.GetSafeHwnd()->styleSheet().contains(":hover"));
    EXPECT_FALSE(first.GetSafeHwnd()->styleSheet().contains(":disabled")) << "no disabled picture";

    const QString shown = first.GetSafeHwnd()->styleSheet();
    // The states 3 and -1 are refused and 1 is already set, so state and sheet stay as they were.
    // The change to 0 afterwards shows that the sheet does follow an accepted state.
    for (int state : { 3, 1, -1 }) {
        first.SetState(state);
        EXPECT_EQ(first.GetState(), 1) << state;
        EXPECT_EQ(first.GetSafeHwnd()->styleSheet(), shown) << state;
    }
    first.SetState(0);
    EXPECT_NE(first.GetSafeHwnd()->styleSheet(), shown);
}

TEST_F(ConsoleControlsTest, ACreatedButtonIsAnOwnerDrawnToolButtonWithItsPictures)
{
    CMCButton button;
    // The pictures are set while there is no widget yet, so the button must keep them and apply
    // them once Create has made one.
    EXPECT_EQ(button.SetImages(64733, 64736, 64734, 64733, 64736, 64734), 1);
    ASSERT_TRUE(button.Create("Play", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 24, 24), &m_parent, 20985));
    auto* widget = qobject_cast<QToolButton*>(button.GetSafeHwnd());
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(button.GetButtonStyle() & 0xF, BS_OWNERDRAW);
    // The caption "Play" passed to Create must not be drawn beside the picture.
    EXPECT_TRUE(widget->text().isEmpty());
    EXPECT_TRUE(widget->styleSheet().startsWith("QToolButton {"));
    EXPECT_EQ(m_parent.GetDlgItem(20985), &button);
}

TEST_F(ConsoleControlsTest, ACheckBoxShowsItsPicturesOnTheIndicator)
{
    CMCCheckBox box;
    FormControl<QCheckBox>(3, kKindCheckBox);
    ASSERT_TRUE(box.SubclassDlgItem(3, &m_parent));
    // Zero means no picture. Only the first two ids are given, which is enough for both the
    // unchecked and the checked indicator but leaves state 1 with nothing to show.
    box.SetImages(64733, 64736, 0, 0, 0, 0);
    EXPECT_TRUE(box.GetSafeHwnd()->styleSheet().startsWith("QCheckBox::indicator:unchecked"));
    EXPECT_TRUE(box.GetSafeHwnd()->styleSheet().contains("QCheckBox::indicator:checked"));
    const QString shown = box.GetSafeHwnd()->styleSheet();
    box.SetState(1);
    EXPECT_EQ(box.GetSafeHwnd()->styleSheet(), shown) << "a state without a normal picture leaves the sheet";
}

TEST_F(ConsoleControlsTest, AnAdapterRenumbersItsSliderAndForwardsToIt)
{
    CMCScrollBar adapter;
    // Without a slider the adapter answers 0 to every call made here; the same setters return 1
    // once a slider is attached.
    EXPECT_EQ(adapter.Attach(nullptr), 0);
    EXPECT_EQ(adapter.GetScrollPos(), 0);
    EXPECT_EQ(adapter.SetScrollPos(5), 0);
    EXPECT_EQ(adapter.SetPageSize(8), 0);

    CScrollBar bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | SBS_VERT, CRect(0, 0, 15, 100), &m_parent, 21103));
    EXPECT_EQ(adapter.Attach(&bar), 1);
    // Attach doubles the slider's control id: 21103 becomes 42206, and 7 becomes 14 further down.
    // Code that looks the slider up afterwards needs the new id.
    EXPECT_EQ(bar.GetDlgCtrlID(), 42206);
    EXPECT_FALSE(adapter.IsHorizontal());
    adapter.SetScrollRange(0, 127);
    adapter.SetScrollPos(64);
    EXPECT_EQ(adapter.GetScrollPos(), 64);
    // Starting from -1, which is outside the range, proves that GetScrollRange wrote both values.
    int low = -1;
    int high = -1;
    adapter.GetScrollRange(&low, &high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 127);
    EXPECT_EQ(adapter.SetLineSize(4), 1);
    EXPECT_EQ(bar.GetSliderWidget()->singleStep(), 4);
    EXPECT_EQ(adapter.SetPageSize(16), 1);
    EXPECT_EQ(bar.GetSliderWidget()->pageStep(), 16);

    CLScroll horizontal;
    CScrollBar other;
    ASSERT_TRUE(other.Create(WS_CHILD | SBS_HORZ, CRect(0, 0, 100, 15), &m_parent, 7));
    horizontal.Attach(&other);
    EXPECT_TRUE(horizontal.IsHorizontal());
    EXPECT_EQ(other.GetDlgCtrlID(), 14);
}

} // namespace
} // namespace ov
