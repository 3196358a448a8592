// The controllers view's lane chooser on an offscreen parent: its entries
// and their data, the selection field's height by its bottom edge, the
// entry sizes with and without an owner view, and an entry's drawing.

#include "MIDI/Views/Controllers/GrCtControllerCmb.h"

#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/Windows/OwnerDraw.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QWidget>

#include <memory>

namespace ov {
namespace {

// Attaches a parent window to an offscreen form; every test creates its own chooser on it.
class GrCtControllerCmbTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_form->resize(400, 300);
        ASSERT_TRUE(m_parent.Attach(m_form.get()));
    }

    // Reads an entry through the list box text call and converts it for comparison.
    QString Text(const CComboBox& combo, int index) const
    {
        CString text;
        combo.GetLBText(index, text);
        return QString::fromUtf8(text);
    }

    std::unique_ptr<QWidget> m_form = std::make_unique<QWidget>();
    CWnd m_parent;
};

TEST_F(GrCtControllerCmbTest, VelocityTempoThenTheControllersByNumber)
{
    CGrCtControllerCmb chooser;
    ASSERT_TRUE(chooser.Create(&m_parent, 120, 10));
    EXPECT_EQ(chooser.GetDlgCtrlID(), 32972);
    EXPECT_EQ(chooser.GetOwnerView(), &m_parent);
    // Velocity and tempo, then controllers 1 to 127; controller 0 has no entry.
    ASSERT_EQ(chooser.GetCount(), 129);
    // From index 2 on, the controller is the index less 1, and the item data holds its number.
    // Velocity and tempo use 255 and 254, outside the controller range. Numbers below 100 start
    // with a space, and those without a name show the number alone.
    const struct {
        int index;
        const char* text;
        DWORD_PTR data;
    } cases[] = {
        { 0, "VELOCITY", 255 },         { 1, "TEMPO", 254 },       { 2, " 1 - Modulation", 1 },
        { 4, " 3", 3 },                 { 8, " 7 - Volume", 7 },   { 66, " 65 - Portamento On/Off", 65 },
        { 74, " 73 - Sound 4", 73 },    { 101, "100", 100 },       { 128, "127", 127 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text(chooser, c.index), QString::fromUtf8(c.text)) << c.index;
        EXPECT_EQ(chooser.GetItemData(c.index), c.data) << c.index;
    }
}

TEST_F(GrCtControllerCmbTest, TheFieldsHeightFollowsItsBottom)
{
    CGrCtControllerCmb chooser;
    ASSERT_TRUE(chooser.Create(&m_parent, 120, 10));
    // Gives the field a known left edge at 10, which the placements below must keep.
    chooser.MoveWindow(10, 0, 120, 20);
    // The rows fit the bottom less 2, held between 15 and 20: 16 would give 14 and gets 15, 19
    // gives 17, and 40 would give 38 and gets 20.
    const struct {
        int bottom;
        int height;
    } cases[] = { { 16, 15 }, { 19, 17 }, { 40, 20 } };
    for (const auto& c : cases) {
        chooser.SetPlacement(100, c.bottom);
        const QRect placed = chooser.GetSafeHwnd()->geometry();
        EXPECT_EQ(placed.height(), c.height) << c.bottom;
        EXPECT_EQ(placed.top() + placed.height(), c.bottom);
        EXPECT_EQ(placed.left(), 10) << "the left edge stays";
        // The first argument of SetPlacement is the right edge, so the width becomes 90.
        EXPECT_EQ(placed.left() + placed.width(), 100);
    }
}

TEST_F(GrCtControllerCmbTest, EntrySizesInAViewAndOnAForm)
{
    CGrCtControllerCmb inView;
    ASSERT_TRUE(inView.Create(&m_parent, 120, 10));
    MEASUREITEMSTRUCT record{};
    inView.MeasureItem(&record);
    EXPECT_EQ(record.itemWidth, 167u);
    EXPECT_EQ(record.itemHeight, 15u);

    CGrCtControllerCmb onForm;
    // Calling the base class's Create skips the chooser's own, which sets the owner view. The
    // entries are filled in all the same, but the sizes are the smaller ones of a form.
    ASSERT_TRUE(onForm.CComboBox::Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 30, 120, 50), &m_parent, 9));
    EXPECT_EQ(onForm.GetOwnerView(), nullptr);
    EXPECT_EQ(onForm.GetCount(), 129);
    onForm.MeasureItem(&record);
    EXPECT_EQ(record.itemWidth, 64u);
    EXPECT_EQ(record.itemHeight, 12u);
}

TEST_F(GrCtControllerCmbTest, AnEntryIsDrawnInBlackUnlessHighlighted)
{
    CGrCtControllerCmb chooser;
    ASSERT_TRUE(chooser.Create(&m_parent, 120, 10));
    // As large as an entry measured in a view, 167 by 15.
    QImage picture(167, 15, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        CDC dc(&chooser, &painter);
        DRAWITEMSTRUCT record{};
        record.CtlType = ODT_COMBOBOX;
        record.itemID = 8;
        // Selected, but the list is not dropped down, so the entry must not take highlight
        // colours.
        record.itemState = ODS_SELECTED;
        record.hDC = &painter;
        record.rcItem = RECT{ 0, 0, 167, 15 };
        record.itemData = chooser.GetItemData(8);
        chooser.DrawItem(&record);
        // Lets go of the painter before both objects end with this block, which also finishes the
        // painting before pixels are read.
        dc.Detach();
    }
    int dark = 0;
    for (int y = 0; y < picture.height(); ++y) {
        // White in this margin rules out a filled highlight as well as text that starts too early.
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(picture.pixelColor(x, y), QColor(Qt::white)) << "the text starts 5 pixels in";
        for (int x = 5; x < picture.width(); ++x)
            dark += picture.pixelColor(x, y).lightness() < 100 ? 1 : 0;
    }
    EXPECT_GT(dark, 20) << "a closed list draws its entry black";
}

} // namespace
} // namespace ov
