/*
 * Drives three list boxes by direct calls, sent key events and painted pixels: one draws tabbed
 * text in columns and reports keys and clicks to its parent, one adds check boxes to that, and a
 * menu list selects from the top down to the pointer. The column list keeps a record of colour,
 * enabling and user data for each item. Its messages to the parent wait in the event queue, so the
 * tests call processEvents before they look at what the parent recorded.
 */
#include "QtKit/ListBoxes/ScrollListBox.h"

#include "Mac/MacMFC/Controls/ScrollBar.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/Windows/MessageMap.h"
#include "Mac/MacMFC/Windows/WinMessages.h"
#include "QtKit/GlobalEventFilter.h"
#include "QtKit/ListBoxes/CheckScrollListBox.h"
#include "QtKit/ListBoxes/MenuListBox.h"
#include "QtKit/Themes/Theme.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QListWidget>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace ov {
namespace {

// A dialog-like parent that records the scroll codes and clicks its list
// forwards, with the list's current row at the time.
class CScrollListBoxTestParent : public CWnd {
    DECLARE_MESSAGE_MAP()

public:
    void OnVScroll(UINT nSBCode, UINT, CScrollBar*) override
    {
        // A missing list gives -2, because currentRow itself already uses -1 for "no current row".
        auto* list = FindChild(500) != nullptr ? qobject_cast<QListWidget*>(FindChild(500)->GetSafeHwnd()) : nullptr;
        m_scrolls.emplace_back(nSBCode, list != nullptr ? list->currentRow() : -2);
    }
    void OnLButtonDown(UINT, CPoint point) override { m_clicks.push_back(point); }

    std::vector<std::pair<UINT, int>> m_scrolls;
    std::vector<CPoint> m_clicks;
};

BEGIN_MESSAGE_MAP(CScrollListBoxTestParent, CWnd)
    ON_WM_VSCROLL()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

class ScrollListBoxTest : public testing::Test {
protected:
    ScrollListBoxTest() : m_form(std::make_unique<QWidget>()) { m_form->resize(400, 300); }

    void SetUp() override
    {
        // On the application object the filter sees events before the widgets they are meant for;
        // TearDown takes it off again so that it does not reach into the next test.
        QCoreApplication::instance()->installEventFilter(&m_filter);
        ASSERT_TRUE(m_parent.Attach(m_form.get()));
        ASSERT_TRUE(m_list.Create(WS_VISIBLE, CRect(0, 0, 300, 200), &m_parent, 500));
    }
    void TearDown() override
    {
        // Tasks still queued run here, while the filter, the parent and the list exist.
        QCoreApplication::processEvents();
        QCoreApplication::instance()->removeEventFilter(&m_filter);
    }

    QListWidget* List() { return qobject_cast<QListWidget*>(m_list.GetSafeHwnd()); }

    QImage Paint() { return List()->viewport()->grab().toImage(); }

    // The x positions where runs of dark pixels start on the row.
    static std::vector<int> InkStarts(const QImage& image, const QRect& item)
    {
        std::vector<int> starts;
        bool bInk = false;
        for (int x = item.left(); x <= item.right(); ++x) {
            // A pixel column counts as dark if one pixel within the item's height has a grey value
            // below 140. Dark columns side by side form one run, so a thin letter such as "l"
            // yields a single start.
            bool bColumnInk = false;
            for (int y = item.top(); y <= item.bottom(); ++y)
                bColumnInk = bColumnInk || qGray(image.pixel(x, y)) < 140;
            if (bColumnInk && !bInk)
                starts.push_back(x);
            bInk = bColumnInk;
        }
        return starts;
    }

    GlobalEventFilter m_filter;
    // Members are destroyed from the bottom up, so the list and the parent are gone before the
    // form widget they sit on.
    std::unique_ptr<QWidget> m_form;
    CScrollListBoxTestParent m_parent;
    CScrollListBox m_list;
};

TEST_F(ScrollListBoxTest, PiecesStartAtTheTabStops)
{
    int stops[] = {40, 120};
    m_list.SetTabStops(2, stops);
    m_list.AddString("l\tl\tl\tl");
    const QRect item = List()->visualItemRect(List()->item(0));
    const std::vector<int> starts = InkStarts(Paint(), item);
    ASSERT_EQ(starts.size(), 3u) << "three columns: the fourth piece is not drawn";
    // The columns begin at 0, 40 and 120, and each piece is drawn 5 pixels further in. The checks
    // allow 2 pixels more, since a glyph need not have ink at its very left edge.
    const int expected[] = {5, 45, 125};
    for (size_t n = 0; n < 3; ++n) {
        EXPECT_GE(starts[n], item.left() + expected[n]);
        EXPECT_LE(starts[n], item.left() + expected[n] + 2);
    }
}

TEST_F(ScrollListBoxTest, RecordsFollowTheItems)
{
    int stops[] = {60};
    m_list.SetTabStops(1, stops);
    // One tab stop splits the row into columns 0 and 1, which is why column 2 is refused with -1
    // further down.
    ASSERT_EQ(m_list.GetColumns().size(), 2u);
    EXPECT_EQ(m_list.GetColumns()[1].color, GetThemeColorRef(TC_TEXT));
    m_list.AddString("a");
    m_list.AddString("b");
    EXPECT_EQ(m_list.GetItemEnabled(1), 1);
    EXPECT_EQ(m_list.SetItemUserData(1, 77), 0);
    EXPECT_EQ(m_list.GetItemUserData(1), 77u);
    EXPECT_EQ(m_list.SetItemEnabled(1, 0), 1);
    EXPECT_EQ(m_list.SetItemText(1, "renamed"), 1);
    EXPECT_EQ(m_list.GetItemUserData(1), 77u) << "the record stays with a new text";
    EXPECT_EQ(m_list.SetItemText(5, "none"), -1);
    m_list.DeleteString(0);
    // The former row 1 is now row 0 and is still disabled, so its record moved up with it. A
    // record left behind by index would give 1, the state of the deleted row.
    EXPECT_EQ(m_list.GetItemEnabled(0), 0);
    EXPECT_EQ(m_list.GetItemEnabled(3), -1);
    EXPECT_EQ(m_list.GetItemUserData(3), static_cast<DWORD_PTR>(-1));
    EXPECT_EQ(m_list.SetColumnEnabled(2, 0), -1);
    EXPECT_EQ(m_list.SetColumnEnabled(1, 0), 1);
    // SetColumnGap returns the gap it replaces: 0 when 3 is set, then 3 when 0 is set. A negative
    // gap is refused with -1 and leaves the old one in place.
    EXPECT_EQ(m_list.SetColumnGap(-1), -1);
    EXPECT_EQ(m_list.SetColumnGap(3), 0);
    EXPECT_EQ(m_list.SetColumnGap(0), 3);
    m_list.ResetContent();
    EXPECT_EQ(m_list.GetCount(), 0);
}

// One combination of style bits and states, with the theme role whose colour the text must take.
struct TScrollListColour {
    int nStyle;
    bool bSelectedLook;
    int nItemEnabled;
    int nColumnEnabled;
    bool bOwnItemColour;
    int nExpectedRole; // -1: the item's own colour
};

TEST_F(ScrollListBoxTest, TextColourByStyleSelectionAndEnabling)
{
    int stops[] = {60};
    m_list.SetTabStops(1, stops);
    const COLORREF own = RGB(1, 2, 3);
    // Without style bits, a disabled item or a disabled column is enough for the disabled colour;
    // with 0x02 both must be disabled. Bit 0x08 keeps the normal text colour under a selected
    // look. Bit 0x01 lets the item's own colour win over the highlight, but an item whose colour
    // equals the theme's text colour counts as having none, so a selected one still gets
    // TC_HIGHLIGHTED_TEXT.
    const TScrollListColour cases[] = {
        {0, false, 1, 1, false, TC_TEXT},
        {0, true, 1, 1, false, TC_HIGHLIGHTED_TEXT},
        {0x08, true, 1, 1, false, TC_TEXT},
        {0x01, true, 1, 1, true, -1},
        {0x01, true, 1, 1, false, TC_HIGHLIGHTED_TEXT},
        {0x01, false, 1, 1, true, -1},
        {0, false, 0, 1, false, TC_DISABLED_TEXT},
        {0, false, 1, 0, false, TC_DISABLED_TEXT},
        {0x02, false, 0, 1, false, TC_TEXT},
        {0x02, true, 1, 0, false, TC_HIGHLIGHTED_TEXT},
        {0x02, false, 0, 0, false, TC_DISABLED_TEXT},
    };
    for (const TScrollListColour& c : cases) {
        m_list.SetStyle(c.nStyle);
        m_list.SetColumnEnabled(0, c.nColumnEnabled);
        const TScrollListItem item{c.bOwnItemColour ? own : GetThemeColorRef(TC_TEXT), c.nItemEnabled, 0};
        const COLORREF expected = c.nExpectedRole < 0 ? own : GetThemeColorRef(c.nExpectedRole);
        EXPECT_EQ(m_list.ColumnTextColor(0, item, c.bSelectedLook), expected)
            << "style " << c.nStyle << " selected " << c.bSelectedLook << " item " << c.nItemEnabled << " column "
            << c.nColumnEnabled;
    }
    // The last case left the column disabled. With column and item both enabled, the disabled
    // window is the one remaining cause for the disabled colour.
    m_list.SetColumnEnabled(0, 1);
    m_list.EnableWindow(FALSE);
    EXPECT_EQ(m_list.ColumnTextColor(0, TScrollListItem{own, 1, 0}, false), GetThemeColorRef(TC_DISABLED_TEXT));
}

TEST_F(ScrollListBoxTest, DisabledSelectedItemLooksSelectedOnlyWithoutStyle4)
{
    int stops[] = {60};
    m_list.SetTabStops(1, stops);
    m_list.AddString("x\ty");
    m_list.SetCurSel(0);
    m_list.SetItemEnabled(0, 0);
    const QRect item = List()->visualItemRect(List()->item(0));
    // Ten pixels from the right edge lies well past the two short pieces, so the pixel shows the
    // background and no text.
    const QPoint blank(item.right() - 10, item.center().y());
    EXPECT_EQ(QColor(Paint().pixel(blank)), ColorFromColorRef(GetThemeColorRef(TC_HIGHLIGHT)));
    // Bit 0x04 takes the highlight from a disabled item although it is still the selected one.
    m_list.SetStyle(0x04);
    EXPECT_EQ(QColor(Paint().pixel(blank)), ColorFromColorRef(GetThemeColorRef(TC_BASE)));
}

TEST_F(ScrollListBoxTest, ShorteningCutsBetweenWholeCharacters)
{
    QImage image(200, 40, QImage::Format_RGB32);
    CDC dc(nullptr, new QPainter(&image));
    const CRect column(0, 0, 40, 20);
    EXPECT_EQ(QString(m_list.ShortenToColumn(&dc, "ab", column)), QStringLiteral("ab"));
    const CString shortened = m_list.ShortenToColumn(&dc, "abcdefghijklmnop", column);
    EXPECT_TRUE(QString(shortened).endsWith(QStringLiteral("...")));
    EXPECT_LE(dc.GetTextExtent(shortened).cx, 40);
    EXPECT_GT(shortened.GetLength(), 3);

    // Nine times the two UTF-8 bytes of one accented letter. A cut after an odd number of bytes
    // would leave half a letter, which decodes to the replacement character and breaks the round
    // trip back to the same bytes.
    const CString accents = m_list.ShortenToColumn(&dc, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", column);
    const QString decoded = QString::fromUtf8(static_cast<const char*>(accents), accents.GetLength());
    EXPECT_TRUE(decoded.endsWith(QStringLiteral("...")));
    EXPECT_FALSE(decoded.contains(QChar::ReplacementCharacter)) << decoded.toStdString();
    EXPECT_EQ(decoded.toUtf8(), QByteArray(static_cast<const char*>(accents), accents.GetLength()));

    // In 8 pixels no letter is left in front of the dots, so the dots come back alone.
    EXPECT_EQ(QString(m_list.ShortenToColumn(&dc, "WWWW", CRect(0, 0, 8, 20))), QStringLiteral("..."));
    // A gap of 40 uses up the column's 40 pixels, and then even the dots are dropped.
    m_list.SetColumnGap(40);
    EXPECT_EQ(m_list.ShortenToColumn(&dc, "abc", column).GetLength(), 0) << "the gap leaves no room";
}

TEST_F(ScrollListBoxTest, HomeDeliversScrollCodeSixAfterTheListMoved)
{
    for (int n = 0; n < 10; ++n)
        m_list.AddString("row");
    m_list.SetCurSel(5);
    // sendEvent handles the key at once, but the parent's message is queued. When OnVScroll
    // finally runs, the list has already gone from row 5 to row 0, and that is the row it records.
    QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
    QCoreApplication::sendEvent(List(), &home);
    EXPECT_TRUE(m_parent.m_scrolls.empty()) << "the parent hears of it later";
    QCoreApplication::processEvents();
    ASSERT_FALSE(m_parent.m_scrolls.empty());
    EXPECT_EQ(m_parent.m_scrolls.front(), std::make_pair(UINT{SB_TOP}, 0));

    m_parent.m_scrolls.clear();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(List(), &down);
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    QCoreApplication::sendEvent(List(), &end);
    QCoreApplication::processEvents();
    std::vector<UINT> codes;
    for (const auto& scroll : m_parent.m_scrolls)
        codes.push_back(scroll.first);
    // The list stands on row 0 after Home. Down moves it to row 1 and End to row 9, and each move
    // adds a message with code 0 behind the key's own code, so two keys make four messages.
    EXPECT_EQ(codes, (std::vector<UINT>{SB_LINEDOWN, 0, SB_BOTTOM, 0}))
        << "each key, then the selection change it made, in order";
}

TEST_F(ScrollListBoxTest, NothingReachesTheParentFromAListDestroyedMeanwhile)
{
    m_list.AddString("row");
    QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
    QCoreApplication::sendEvent(List(), &home);
    m_list.OnLButtonDown(MK_LBUTTON, CPoint(7, 4));
    ASSERT_TRUE(m_list.DestroyWindow());
    // The widget goes before the tasks run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The tasks queued by the key and the click have now outlived their list; running them must
    // leave both of the parent's records empty.
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_parent.m_scrolls.empty()) << "the scroll message would carry the gone list's handle";
    EXPECT_TRUE(m_parent.m_clicks.empty());
}

TEST_F(ScrollListBoxTest, ClicksReachTheParentInItsCoordinates)
{
    m_list.AddString("row");
    m_list.OnLButtonDown(MK_LBUTTON, CPoint(7, 4));
    QCoreApplication::processEvents();
    ASSERT_EQ(m_parent.m_clicks.size(), 1u);
    // The click is counted from the viewport's corner, inside the list's frame, so the expected
    // point is mapped from the viewport and not from the list widget.
    const QPoint expected = List()->viewport()->mapTo(m_form.get(), QPoint(7, 4));
    EXPECT_EQ(m_parent.m_clicks[0], CPoint(expected.x(), expected.y()));
}

TEST_F(ScrollListBoxTest, ParentsScrollBar1168IsTheVerticalBar)
{
    // The list is never told about the bar: it finds it through the parent when asked, so the
    // answer is null until the bar exists.
    EXPECT_EQ(m_list.GetScrollBarCtrl(SB_VERT), nullptr);
    CScrollBar bar;
    ASSERT_TRUE(bar.Create(SBS_VERT, CRect(300, 0, 316, 200), &m_parent, 1168));
    EXPECT_EQ(m_list.GetScrollBarCtrl(SB_VERT), &bar);
    EXPECT_EQ(m_list.GetScrollBarCtrl(SB_HORZ), nullptr);
}

TEST(CCheckScrollListBox, ItemsCarryCheckBoxesSetSilently)
{
    QWidget form;
    CWnd parent;
    parent.Attach(&form);
    CCheckScrollListBox list;
    ASSERT_TRUE(list.Create(WS_VISIBLE, CRect(0, 0, 200, 100), &parent, 501));
    auto* widget = qobject_cast<QListWidget*>(list.GetSafeHwnd());
    int changes = 0;
    // Qt emits itemChanged when an item's check state or flags change. A count still at 0 at the
    // end means that SetCheck and SetCheckable held the signal back, so listeners do not take them
    // for a user's click.
    QObject::connect(widget, &QListWidget::itemChanged, [&changes] { ++changes; });
    list.AddString("one");
    list.AddString("two");
    EXPECT_EQ(widget->item(0)->checkState(), Qt::Unchecked);
    list.SetCheck(1, true);
    // There is no row 7: setting it does nothing, reading it gives false, and the count stays at
    // 1.
    list.SetCheck(7, true);
    EXPECT_TRUE(list.GetCheck(1));
    EXPECT_FALSE(list.GetCheck(7));
    EXPECT_EQ(list.GetCheckCount(), 1);
    list.SetCheckable(0, false);
    EXPECT_FALSE(widget->item(0)->flags().testFlag(Qt::ItemIsUserCheckable));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(list.GetItemEnabled(0), 1) << "with the scroll list box's record";
}

// An undo/redo drop-down stand-in.
class MenuListBoxTestOwner : public IMenuListBoxOwner {
public:
    explicit MenuListBoxTestOwner(CMenuListBox& list) : m_list(list) {}
    void OnMenuListMouseMove(UINT nFlags, CPoint point) override { m_moves.emplace_back(nFlags, point); }
    // The hover index counts from 0 and steps count from 1: with the pointer on row 2, rows 0 to 2
    // are chosen, which makes 3 steps.
    void ApplySteps() override { m_steps.push_back(m_list.GetHoverIndex() + 1); }

    CMenuListBox& m_list;
    std::vector<std::pair<UINT, CPoint>> m_moves;
    std::vector<int> m_steps;
};

TEST(CMenuListBox, PointerSelectsDownToItsItemAndReleaseApplies)
{
    QWidget form;
    CWnd parent;
    parent.Attach(&form);
    CMenuListBox list;
    ASSERT_TRUE(list.Create(WS_VISIBLE, CRect(0, 0, 200, 200), &parent, 35018));
    auto* widget = qobject_cast<QListWidget*>(list.GetSafeHwnd());
    // The rows from the top to the pointer are selected together, which single selection would not
    // allow.
    widget->setSelectionMode(QAbstractItemView::MultiSelection);
    MenuListBoxTestOwner owner(list);
    list.SetMenuOwner(&owner);
    list.OnMouseMove(0, CPoint(5, 5));
    list.OnLButtonUp(0, CPoint(5, 5));
    EXPECT_TRUE(owner.m_moves.empty()) << "no items: the events only pass on";
    EXPECT_TRUE(owner.m_steps.empty());

    for (int n = 0; n < 6; ++n)
        list.AddString("step");
    const int height = list.GetItemHeight(0);
    ASSERT_GT(height, 0);
    // Two and a half row heights down is the middle of the third row, so the hover index becomes
    // 2.
    list.OnMouseMove(0, CPoint(5, 2 * height + height / 2));
    std::vector<int> selected;
    for (int n = 0; n < 6; ++n) {
        if (widget->item(n)->isSelected())
            selected.push_back(n);
    }
    EXPECT_EQ(selected, (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(owner.m_moves.size(), 1u);
    // The owner does not get the pixel position: y carries the row index, and x is -1 while a row
    // is hit.
    EXPECT_EQ(owner.m_moves[0].second, CPoint(-1, 2));

    list.OnLButtonUp(0, CPoint(5, 2 * height + height / 2));
    EXPECT_EQ(owner.m_steps, (std::vector<int>{3}));

    list.OnMouseMove(MK_LBUTTON, CPoint(5, 50 * height));
    EXPECT_EQ(list.GetHoverIndex(), 5) << "below the last item: the last";
    // Above the first row nothing is selected, whereas a point below the last row is held at that
    // row. The owner then gets the point (0, 0), with flags 0 although MK_LBUTTON was passed in.
    list.OnMouseMove(MK_LBUTTON, CPoint(5, -4));
    EXPECT_EQ(widget->selectedItems().size(), 0);
    EXPECT_EQ(owner.m_moves.back(), std::make_pair(UINT{0}, CPoint(0, 0)));
}

} // namespace
} // namespace ov
