// CTextStylesDlg: the form, the list of styles, the example, the font,
// colour and frame of the current style, and OK.

#include "Dialogs/TextStyles/TextStylesDlg.h"

#include "Mac/MacMFC/Dialogs/ColorDialog.h"
#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Dialogs/FontDialog.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Dialogs/OVQtDialog.h"
#include "QtKit/Views/OVQtPaintFrame.h"

#include "ui_TextStylesDlg.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <algorithm>
#include <utility>

namespace ov {

namespace {

// Bit 0 switches the frame on and the next two bits hold its kind, so a framed rectangle is 1 * 2
// + 1 = 3.
constexpr DWORD kTextStyleFrameBit = 1;
constexpr DWORD kTextStyleFrameKindBits = 6;
constexpr int kTextStyleRectangleKind = 1;

// Null when the widget is not a program dialog or does not exist yet; callers then do nothing.
Ui::CTextStylesDlg* TextStylesForm(QWidget* widget)
{
    auto* dialog = qobject_cast<OVQtDialog*>(widget);
    return dialog != nullptr ? dialog->GetFormAs<Ui::CTextStylesDlg>() : nullptr;
}

} // namespace

// The dialog edits a copy. m_styles takes the table's styles in order and m_indexMap notes the
// table index of each, so the caller's table stays unchanged until OnOK. A null table gives
// nothing to copy.
CTextStylesDlg::CTextStylesDlg(CETextStyleMgr* styles, const CString& exampleText, CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd), m_strExample(exampleText), m_pTable(styles)
{
    m_styles.SetSize(0);
    for (int index = 0; styles != nullptr && index < styles->GetSize(); ++index) {
        m_styles.AddStyle(styles->GetAt(index));
        m_indexMap.Add(index);
    }
    RegisterWidgetFactory([this](int) {
        OVQtDialog* dialog = OVQtCreateDialog<Ui::CTextStylesDlg>(this);
        Ui::CTextStylesDlg* form = dialog->GetFormAs<Ui::CTextStylesDlg>();
        const std::pair<QPushButton*, int> buttons[] = {
            { form->btnAddStyle, kIdAddStyle },       { form->btnModifyStyle, kIdSelectFont },
            { form->btnDeleteStyle, kIdDeleteStyle }, { form->btnSelectColor, kIdSelectColor },
            { form->btnSaveStyle, kIdSaveStyle },     { form->btnLoadStyles, kIdLoadStyles },
        };
        // The ids come before any exchange, because DDX_Control and GetDlgItem find the controls
        // by them.
        for (const auto& button : buttons)
            SetControlID(button.first, button.second, 0);
        SetControlID(form->listWidget, kIdStyleList, 0);
        SetControlID(form->frameTextStyle, kIdExample, 0);
        form->frameTextStyle->SetOwner(&m_example);

        QObject::connect(form->listWidget, &QListWidget::currentRowChanged, this, [this] { OnStyleSelected(); });
        QObject::connect(form->btnAddStyle, &QPushButton::clicked, this, [this] { OnAddStyle(); });
        QObject::connect(form->btnModifyStyle, &QPushButton::clicked, this, [this] { OnSelectFont(); });
        QObject::connect(form->btnSelectColor, &QPushButton::clicked, this, [this] { OnSelectColor(); });
        QObject::connect(form->btnDeleteStyle, &QPushButton::clicked, this, [this] { OnDeleteStyle(); });
        QObject::connect(form->btnSaveStyle, &QPushButton::clicked, this, [this] { OnSaveStyle(); });
        QObject::connect(form->btnLoadStyles, &QPushButton::clicked, this, [this] { OnLoadStyles(); });
        // buttonClicked reports clicks only, not setChecked, whereas currentIndexChanged below
        // also fires when code sets the index; ShowFrame has to block it.
        QObject::connect(form->buttonGroupAttributes, qOverload<QAbstractButton*>(&QButtonGroup::buttonClicked),
                         this, [this] { OnFrameChanged(); });
        QObject::connect(form->cbFrameType, qOverload<int>(&QComboBox::currentIndexChanged), this,
                         [this] { OnFrameChanged(); });
        return dialog;
    });
}

void CTextStylesDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kIdStyleList, m_list);
    DDX_Control(pDX, kIdExample, m_example);
    DDX_Control(pDX, kIdSaveStyle, m_saveButton);
}

BOOL CTextStylesDlg::OnInitDialog()
{
    if (!CDialog::OnInitDialog())
        return FALSE;
    m_nRowCount = m_styles.GetSize();
    // Entries up to this index stem from the table and later ones are new. With 12 styles it is
    // 11, and a style added next is entry 12. OnOK relies on this border.
    m_nLastCopied = m_nRowCount - 1;
    int currentRow = 0;
    for (int entry = 0; entry < m_styles.GetSize(); ++entry) {
        // Entry 1 gets no row, so rows and entries differ: entries 0, 2 and 3 are rows 0, 1 and 2.
        // The entry must therefore be read from a row's item data, never taken from the row
        // number. If it is the current style, row 0 is selected instead.
        if (entry == 1)
            continue;
        AppendRow(entry);
        if (entry == m_nCurrentStyle)
            currentRow = m_list.GetCount() - 1;
    }
    m_example.SetStyles(&m_styles);
    m_example.SetText(m_strExample);
    m_example.SetStyle(static_cast<int>(m_list.GetItemData(currentRow)));
    UpdateButtons();
    m_list.SetCurSel(currentRow);
    if (m_bLocked) {
        m_list.EnableWindow(FALSE);
        for (int id : { kIdAddStyle, kIdDeleteStyle }) {
            if (CWnd* button = GetDlgItem(id))
                button->EnableWindow(FALSE);
        }
    }
    // currentRowChanged fires only when the row changes; this call sets up the frame controls even
    // if the list already stood on currentRow.
    OnStyleSelected();
    return TRUE;
}

void CTextStylesDlg::AppendRow(int entry)
{
    const int row = m_list.AddString(m_styles.GetAt(entry).name);
    m_list.SetItemData(row, static_cast<DWORD_PTR>(entry));
}

bool CTextStylesDlg::HasCurrentStyle() const
{
    return m_nCurrentStyle >= 0 && m_nCurrentStyle < m_styles.GetSize();
}

// Falls back to style 0 so that the controls have something to show. Code that writes a style back
// checks HasCurrentStyle first, or it would change style 0 by mistake.
const tagETextStyle& CTextStylesDlg::CurrentStyle() const
{
    return m_styles.GetAt(HasCurrentStyle() ? m_nCurrentStyle : 0);
}

void CTextStylesDlg::OnStyleSelected()
{
    const int row = m_list.GetCurSel();
    // Without a selected row the index is -1, which HasCurrentStyle rejects.
    m_nCurrentStyle = row >= 0 ? static_cast<int>(m_list.GetItemData(row)) : -1;
    m_example.SetStyle(m_nCurrentStyle);
    ShowFrame();
    UpdateButtons();
    Invalidate();
}

void CTextStylesDlg::ShowFrame()
{
    Ui::CTextStylesDlg* form = TextStylesForm(m_hWnd);
    if (form == nullptr)
        return;
    const DWORD flags = CurrentStyle().frameFlags;
    const bool framed = (flags & kTextStyleFrameBit) != 0;
    // Setting the index would otherwise run OnFrameChanged and write the display back into the
    // style: flags 5 (kind 2, framed) are shown as index 1 and would become 3.
    const QSignalBlocker checkBlocker(form->checkBoxFrame);
    const QSignalBlocker kindBlocker(form->cbFrameType);
    form->checkBoxFrame->setChecked(framed);
    // Any kind but 0 draws a rectangle.
    form->cbFrameType->setCurrentIndex((flags & kTextStyleFrameKindBits) != 0 ? kTextStyleRectangleKind : 0);
    form->cbFrameType->setEnabled(framed);
}

void CTextStylesDlg::UpdateButtons()
{
    // Built-in styles come first in the table, so the index alone tells them from the user's. They
    // can be neither deleted nor saved here; the lock stops deletion only.
    const bool userStyle = m_nCurrentStyle >= CETextStyleMgr::kBuiltInStyleCount;
    if (CWnd* button = GetDlgItem(kIdDeleteStyle))
        button->EnableWindow(userStyle && !m_bLocked);
    m_saveButton.EnableWindow(userStyle);
    m_example.Invalidate();
}

bool CTextStylesDlg::ChooseFont(LOGFONT& font)
{
    CFontDialog dialog(&font, CF_SCREENFONTS | CF_EFFECTS | CF_TTONLY);
    dialog.m_cf.rgbColors = CurrentStyle().color;
    return dialog.DoModal() == IDOK;
}

void CTextStylesDlg::OnSelectFont()
{
    if (!HasCurrentStyle())
        return;
    // The dialog works on a local style that SetStyle puts back whole, so Cancel leaves the entry
    // as it was.
    tagETextStyle style = CurrentStyle();
    if (!ChooseFont(style.font))
        return;
    m_styles.SetStyle(m_nCurrentStyle, style);
    UpdateButtons();
    Invalidate();
}

void CTextStylesDlg::OnSelectColor()
{
    if (!HasCurrentStyle())
        return;
    tagETextStyle style = CurrentStyle();
    CColorDialog dialog(style.color);
    if (dialog.DoModal() != IDOK)
        return;
    style.color = dialog.GetColor();
    m_styles.SetStyle(m_nCurrentStyle, style);
    UpdateButtons();
    Invalidate();
}

void CTextStylesDlg::OnFrameChanged()
{
    Ui::CTextStylesDlg* form = TextStylesForm(m_hWnd);
    if (form == nullptr)
        return;
    const bool framed = form->checkBoxFrame->isChecked();
    form->cbFrameType->setEnabled(framed);
    if (HasCurrentStyle()) {
        tagETextStyle style = CurrentStyle();
        // A combo box with nothing selected has index -1, which counts as kind 0.
        const auto kind = static_cast<DWORD>(std::max(form->cbFrameType->currentIndex(), 0));
        // Bits outside the frame settings are kept. Flags 8 with a rectangle become 8 + 2 + 1 =
        // 11, and clearing the check box then gives 10, so the kind is remembered while the frame
        // is off.
        style.frameFlags = (style.frameFlags & ~(kTextStyleFrameBit | kTextStyleFrameKindBits)) | (kind * 2) | (framed ? kTextStyleFrameBit : 0);
        m_styles.SetStyle(m_nCurrentStyle, style);
    }
    m_example.Invalidate();
}

// Translates the current entry of the copy into an index of the table. It needs a table that is
// not null, and has to run after OnOK has appended the new styles and before the copy is emptied.
int CTextStylesDlg::TableIndexOfCurrent() const
{
    const int entry = HasCurrentStyle() ? m_nCurrentStyle : 0;
    if (entry <= m_nLastCopied)
        return m_indexMap.GetAt(entry);
    // New styles lie at the table's end in the same order, so the distance from the end is equal
    // in both. With 14 styles in the table and 13 in the copy, entry 12 gives 14 - (13 - 12) = 13.
    return m_pTable->GetSize() - (m_styles.GetSize() - entry);
}

void CTextStylesDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_pTable != nullptr) {
        // Going by rows writes back just the listed styles; entry 1, which has no row, keeps its
        // value in the table.
        for (int row = 0; row < m_list.GetCount(); ++row) {
            const auto entry = static_cast<int>(m_list.GetItemData(row));
            if (entry >= 0 && entry <= m_nLastCopied)
                m_pTable->SetStyle(m_indexMap.GetAt(entry), m_styles.GetAt(entry));
        }
        for (int entry = m_nLastCopied + 1; entry < m_styles.GetSize(); ++entry)
            m_pTable->AddStyle(m_styles.GetAt(entry));
        // From here on m_nCurrentStyle is an index into the table, ready for the caller, and no
        // longer fits the copy.
        m_nCurrentStyle = TableIndexOfCurrent();
    }
    // The example lets go of the copy before it is emptied.
    m_example.SetStyles(nullptr);
    m_styles.SetSize(0);
    EndDialog(IDOK);
}

} // namespace ov
