/*
 * Fills a combo box with entries that carry a colour swatch, and measures them for owner drawing.
 * AddColor creates an item, keeps it in m_items and hands its address to the list; GetItemColor
 * and MeasureItem later look the entry's address up in m_items. The items must therefore outlive
 * the list's window.
 */
#include "MIDI/Params/ColorCombo.h"

#include "Mac/MacMFC/GDI/ColorRef.h"
#include "Mac/MacMFC/GDI/Font.h"
#include "Mac/MacMFC/Windows/OwnerDraw.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QIcon>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QComboBox>

#include <cstdlib>

namespace ov {

namespace {

constexpr DWORD kVariableOwnerDraw = 0x20;
constexpr DWORD kFixedOwnerDrawList = 0x13;
constexpr int kTextGap = 3;

} // namespace

IMPLEMENT_DYNCREATE(CColorCombo, CComboBox)

void CColorCombo::ColorComboItem::InsertInto(QComboBox* comboBox, int index)
{
    if (comboBox == nullptr)
        return;
    QImage swatch(kSwatchSize, kSwatchSize, QImage::Format_RGB32);
    swatch.fill(ColorRefToQColor(m_color));
    comboBox->insertItem(index, QIcon(QPixmap::fromImage(swatch)), QString::fromUtf8(m_text), QVariant());
}

CColorCombo::CColorCombo() = default;

CColorCombo::~CColorCombo()
{
    // The widget's entries point at the items: it goes first.
    DestroyWindow();
}

int CColorCombo::AddColor(COLORREF color, LPCSTR text)
{
    // The item is stored before AddString receives its address, so it already has an owner; a
    // negative index takes it out again, leaving no item without an entry.
    m_items.push_back(std::make_unique<ColorComboItem>(color, CString(text != nullptr ? text : "")));
    const int index = AddString(m_items.back().get());
    if (index < 0)
        m_items.pop_back();
    return index;
}

COLORREF CColorCombo::GetItemColor(int index) const
{
    if (index < 0 || index >= GetCount())
        return 0;
    const auto* item = static_cast<const OVQtComboBoxItem*>(GetItemDataPtr(index));
    // The pointer is compared, not followed, so item data that is not one of the owned items
    // yields 0.
    for (const std::unique_ptr<ColorComboItem>& owned : m_items) {
        if (owned.get() == item)
            return owned->GetColor();
    }
    return 0;
}

BOOL CColorCombo::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style &= ~static_cast<LONG>(kVariableOwnerDraw | CBS_HASSTRINGS);
    cs.style |= static_cast<LONG>(kFixedOwnerDrawList);
    return TRUE;
}

void CColorCombo::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    const CFont* font = GetFont();
    if (font == nullptr || lpMeasureItemStruct == nullptr) {
        CComboBox::MeasureItem(lpMeasureItemStruct);
        return;
    }
    // The address is unchecked here: the text is read only once the address is found in m_items,
    // otherwise only the height is set.
    const auto* item = reinterpret_cast<const ColorComboItem*>(lpMeasureItemStruct->itemData);
    bool owned = false;
    for (const std::unique_ptr<ColorComboItem>& entry : m_items)
        owned = owned || entry.get() == item;
    MeasureColorItem(*font, GetSafeHwnd(), owned ? static_cast<LPCSTR>(item->GetText()) : nullptr,
                     lpMeasureItemStruct);
}

void MeasureColorItem(const CFont& font, const QWidget* widget, LPCSTR text, LPMEASUREITEMSTRUCT record)
{
    if (record == nullptr)
        return;
    // lfHeight can be negative, hence the absolute value. With lfHeight -13 and a text 40 pixels
    // wide, the height is 13 and the width 13 + 40 + 3 = 56.
    const int height = std::abs(static_cast<int>(font.GetLogFontRecord().lfHeight));
    record->itemHeight = static_cast<UINT>(height);
    if (text == nullptr || widget == nullptr)
        return;
    const QFontMetrics metrics(font.ToQFont(widget));
    record->itemWidth = static_cast<UINT>(height + metrics.horizontalAdvance(QString::fromUtf8(text)) + kTextGap);
}

} // namespace ov
