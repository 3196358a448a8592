#pragma once

// CColorCombo: a drop-down list whose entries show a colour swatch before
// their text. Its entries are ColorComboItem objects that it owns and that
// insert themselves with a square icon of their colour; the event list's
// channel editor is one. GUI thread only.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Controls/ComboBox.h"
#include "Mac/MacMFC/Controls/OVQtComboBoxItem.h"

#include <memory>
#include <vector>

namespace ov {

class CColorCombo : public CComboBox {
    DECLARE_DYNCREATE(CColorCombo)

public:
    // One entry: its colour (0x00BBGGRR) and its UTF-8 text.
    class ColorComboItem : public OVQtComboBoxItem {
    public:
        // The side of the swatch icon, in pixels.
        static constexpr int kSwatchSize = 50;

        ColorComboItem(COLORREF color, const CString& text) : m_color(color), m_text(text) {}
        // Inserts the text with the swatch as its icon and no data.
        void InsertInto(QComboBox* comboBox, int index) override;

        COLORREF GetColor() const { return m_color; }
        const CString& GetText() const { return m_text; }

    private:
        COLORREF m_color;
        CString m_text;
    };

    CColorCombo();
    ~CColorCombo() override;

    // Appends an entry of the colour; its index, or CB_ERR without widget.
    int AddColor(COLORREF color, LPCSTR text);
    // The colour of an entry; 0 for an invalid index.
    COLORREF GetItemColor(int index) const;

    // Whatever the caller asked for: a drop-down list of fixed-height
    // owner-drawn entries without strings.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The entry's height is the window font's; an entry with data also
    // gets the swatch and its text's width. Without a window font the
    // request is left to the default handling.
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

private:
    std::vector<std::unique_ptr<ColorComboItem>> m_items;
};

// The item height and width of an entry with a colour swatch and the text,
// in the font: the height is the font's (absolute) height; with text the
// width is the height, the text's width and 3. Shared by the colour
// controls.
void MeasureColorItem(const CFont& font, const QWidget* widget, LPCSTR text, LPMEASUREITEMSTRUCT record);

} // namespace ov
