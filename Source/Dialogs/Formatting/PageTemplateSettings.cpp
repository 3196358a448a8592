/*
 * Edits one page template through typed lengths, spin buttons, two combo boxes and margin lines
 * dragged on a preview. Each route stores its result in m_template, brings the matching controls
 * into line and repaints the preview, so the template is the one source the controls are filled
 * from. Because filling a control raises the same signals as a user's edit, the change flags and
 * signal blockers hold those back. Values are stored unchecked while the user works and are
 * validated as a whole on OK.
 */
#include "Dialogs/Formatting/PageTemplateSettings.h"

#include "Mac/MacMFC/App/AfxMessageBox.h"
#include "Mac/MacMFC/Collections/ResString.h"
#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/WinApi/WinApiResources.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "Mac/MacMFC/Windows/WndEventBridge.h"
#include "QtKit/Controls/OVQtSpinBox.h"
#include "QtKit/Controls/OVQtStepSpinFilter.h"
#include "QtKit/Dialogs/OVQtDialog.h"
#include "QtKit/LambdaEventFilter.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "ui_PageTemplateSettings.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace ov {

namespace {

constexpr int kFlagWritingEdit = 2;
constexpr int kFlagSelectingItem = 4;
// Template lengths are whole numbers of these units. The two factors differ by exactly 2.54, so a
// length means the same in either unit: 22860 is 2.5 inches or 6.35 centimetres.
constexpr double kUnitsPerInch = 9144.0;
constexpr double kUnitsPerCentimetre = 3600.0;
// The unit texts "inches" and "cm".
constexpr UINT kIdsInches = 52000;
constexpr UINT kIdsCentimetres = 52001;
// In the order of the unit labels in the constructor: top, left, bottom, right, width, height. The
// two lists are paired by index.
constexpr int kUnitLabels[] = {1088, 1093, 1092, 1089, 1094, 1090};
// Standard cursors.
constexpr UINT kCursorArrow = 32512;
constexpr UINT kCursorSizeNWSE = 32642;
constexpr UINT kCursorSizeNESW = 32643;
constexpr UINT kCursorSizeWE = 32644;
constexpr UINT kCursorSizeNS = 32645;

// A number as far as it goes, a comma read as the decimal point; a text
// that does not begin with one is 0.
double ParseLength(const CString& text)
{
    std::string number = text.ToStdString();
    // Every comma is replaced, so a thousands separator ends the number early: "1,234.5" becomes
    // "1.234.5" and is read as 1.234.
    std::replace(number.begin(), number.end(), ',', '.');
    return std::strtod(number.c_str(), nullptr);
}

// Adding a half before the cut rounds lengths of 0 or more to the nearest tenth: 8.46 becomes 85,
// in step with the "8.5" that one decimal shows.
int TenthsOf(double shown)
{
    return static_cast<int>(shown * 10 + 0.5);
}

} // namespace

BEGIN_MESSAGE_MAP(CPageTemplateSettings, CDialog)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CPageTemplateSettings::CPageTemplateSettings(CWnd* pParent) : CDialog(IDD, pParent)
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* dialog = OVQtCreateDialog<Ui::CPageTemplateSettings>(this);
        Ui::CPageTemplateSettings* form = dialog->GetFormAs<Ui::CPageTemplateSettings>();
        form->framePagePreview->SetOwner(&m_preview);
        SetControlID(form->framePagePreview, kIdPreview, 0);
        SetControlID(form->lineEditName, kIdName, 0);
        SetControlID(form->comboBoxType, kIdPaperKind, 0);
        SetControlID(form->comboBoxOrientation, kIdOrientation, 0);
        // The order must follow the control ids from kIdPageWidth to kIdBottomMargin, because the
        // loop numbers the pairs by counting up. The third pair, for the left margin, gets 1154
        // for its edit and 1170 for its spin button.
        const std::pair<QLineEdit*, OVQtSpinBox*> fields[] = {
            {form->lineEditPageWidth, form->spinBoxPageWidth},     {form->lineEditPageHeight, form->spinBoxPageHeight},
            {form->lineEditLeftMargin, form->spinBoxLeftMargin},   {form->lineEditRightMargin, form->spinBoxRightMargin},
            {form->lineEditTopMargin, form->spinBoxTopMargin},     {form->lineEditBottomMargin, form->spinBoxBottomMargin},
        };
        int editId = kIdPageWidth;
        for (const auto& field : fields) {
            SetControlID(field.first, editId, 0);
            SetControlID(field.second, editId + kSpinOffset, 0);
            // The id is captured by value; a reference would see the counter after later steps of
            // the loop, and be dangling once the factory has returned.
            QObject::connect(field.second, QOverload<int>::of(&QSpinBox::valueChanged), this,
                             [this, editId] { OnSpinChanged(editId + kSpinOffset); });
            QObject::connect(field.first, &QLineEdit::textChanged, this, [this, editId] { OnEditChanged(editId); });
            field.first->installEventFilter(new OVQtStepSpinFilter(field.second, field.first));
            ++editId;
        }
        const QLabel* units[] = {form->labelUnitTopMargin,  form->labelUnitLeftMargin, form->labelUnitBottomMargin,
                                 form->labelUnitRightMargin, form->labelUnitPageWidth, form->labelUnitPageHeight};
        for (std::size_t i = 0; i < std::size(units); ++i)
            SetControlID(const_cast<QLabel*>(units[i]), kUnitLabels[i], 0);
        QObject::connect(form->comboBoxType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                         [this] { OnPaperKindChanged(); });
        QObject::connect(form->comboBoxOrientation, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                         [this] { OnOrientationChanged(); });
        return dialog;
    });
}

CPageTemplateSettings::~CPageTemplateSettings() = default;

bool CPageTemplateSettings::Inches()
{
    // Without a properties owner the dialog works in inches. The setting is asked for again at
    // each conversion, not kept in a member.
    const IPropertiesOwner* owner = GetAppPropertiesOwner();
    return owner == nullptr || owner->GetOptionInt(CPageTemplate::kPageUnitsSetting) == 0;
}

double CPageTemplateSettings::UnitsPerLength()
{
    return Inches() ? kUnitsPerInch : kUnitsPerCentimetre;
}

void CPageTemplateSettings::ApplyPaperKind()
{
    switch (m_template.paperKind) {
    // 21.0 by 29.7 centimetres at 3600 units each; the other two sizes are 8.5 by 14 and 8.5 by 11
    // inches at 9144.
    case CPageTemplate::kA4:
        m_template.width = 75600;
        m_template.height = 106920;
        break;
    case CPageTemplate::kLegal:
        m_template.width = 77724;
        m_template.height = 128016;
        break;
    default:
        if (m_template.paperKind <= CPageTemplate::kLetter) {
            m_template.width = 77724;
            m_template.height = 100584;
        }
        break;
    }
    // Sorting the sides first makes the result independent of how the page lay before, so applying
    // it twice does not turn the page back. A4 in landscape is 106920 by 75600; an orientation
    // other than landscape puts the smaller side across.
    const int smaller = std::min(m_template.width, m_template.height);
    const int larger = std::max(m_template.width, m_template.height);
    const bool landscape = m_template.orientation == CPageTemplate::kLandscape;
    m_template.width = landscape ? larger : smaller;
    m_template.height = landscape ? smaller : larger;
}

// Only the preview and the name are exchanged here. Lengths and combo selections reach the
// template in their change handlers, so UpdateData neither reads nor checks them.
void CPageTemplateSettings::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kIdPreview, m_preview);
    DDX_Text(pDX, kIdName, m_strName);
}

BOOL CPageTemplateSettings::OnInitDialog()
{
    if (!CDialog::OnInitDialog())
        return FALSE;
    InstallMessageFilter({QEvent::MouseButtonPress, QEvent::MouseMove, QEvent::MouseButtonRelease, kSetCursorEventType});
    if (QDialog* dialog = GetDialogWidget()) {
        // Without tracking, Qt sends move events only while a button is down, and the dialog could
        // not tell which margin line the cursor is over before a press.
        dialog->setMouseTracking(true);
        Ui::CPageTemplateSettings* form = static_cast<OVQtDialog*>(dialog)->GetFormAs<Ui::CPageTemplateSettings>();
        // Moves over the group and the preview go on to the dialog.
        auto* passMoves = new LambdaEventFilter(dialog);
        passMoves->AddHandler(QEvent::MouseMove, [](QObject*, QEvent* event) {
            event->ignore();
            return false;
        });
        // Tracking is set per widget, so the group and the preview each need it besides the
        // dialog.
        for (QWidget* widget : {static_cast<QWidget*>(form->groupBox), static_cast<QWidget*>(form->framePagePreview)}) {
            widget->setMouseTracking(true);
            widget->installEventFilter(passMoves);
        }
    }
    CString unit;
    const IPropertiesOwner* owner = GetAppPropertiesOwner();
    const int units = owner != nullptr ? owner->GetOptionInt(CPageTemplate::kPageUnitsSetting) : 0;
    // Setting values other than 0 and 1 leave the unit labels empty.
    if (units == 0 || units == 1)
        unit.LoadString(units == 0 ? kIdsInches : kIdsCentimetres);
    for (const int id : kUnitLabels)
        SetDlgItemText(id, unit);
    UpdatePreview();
    LoadControls();
    return TRUE;
}

// Null when the id has no widget or one of another class, so callers test the result. The same
// holds for Combo.
QSpinBox* CPageTemplateSettings::Spin(int nSpinId)
{
    QWidget* widget = nullptr;
    GetDlgItemWidget(nSpinId, &widget);
    return qobject_cast<QSpinBox*>(widget);
}

QComboBox* CPageTemplateSettings::Combo(int nId)
{
    QWidget* widget = nullptr;
    GetDlgItemWidget(nId, &widget);
    return qobject_cast<QComboBox*>(widget);
}

void CPageTemplateSettings::LoadControls()
{
    const bool inches = Inches();
    for (int id = kIdPageWidth; id <= kIdBottomMargin; ++id) {
        if (QSpinBox* spin = Spin(id + kSpinOffset)) {
            const bool size = id == kIdPageWidth || id == kIdPageHeight;
            // A new range can move the spin button's value, and the signal would then overwrite
            // the edit and the template.
            const QSignalBlocker blocker(spin);
            // The limits are in tenths: pages from 4.0 to 16.0 inches or 10.0 to 40.0 centimetres,
            // margins from 0. They bind the spin buttons only; typed lengths may lie outside.
            // Ranges are set before the values below, since a spin box clamps a value to its
            // current range.
            spin->setRange(size ? (inches ? 40 : 100) : 0, inches ? 160 : 400);
        }
    }
    ShowValue(kIdPageWidth, m_template.width);
    ShowValue(kIdPageHeight, m_template.height);
    ShowValue(kIdLeftMargin, m_template.leftMargin);
    ShowValue(kIdRightMargin, m_template.rightMargin);
    ShowValue(kIdTopMargin, m_template.topMargin);
    ShowValue(kIdBottomMargin, m_template.bottomMargin);
    // Selecting an item would otherwise run the combo handlers, which change the template and call
    // this method again.
    m_nChangeFlags |= kFlagSelectingItem;
    // A paper kind beyond the combo's items shows no selection, while the template keeps its
    // value.
    if (QComboBox* type = Combo(kIdPaperKind))
        type->setCurrentIndex(m_template.paperKind < type->count() ? m_template.paperKind : -1);
    if (QComboBox* orientation = Combo(kIdOrientation))
        orientation->setCurrentIndex(m_template.orientation < orientation->count() ? m_template.orientation : -1);
    m_nChangeFlags &= ~kFlagSelectingItem;
    m_strName = m_template.name;
    m_strName.TrimLeft();
    m_strName.TrimRight();
    UpdateData(FALSE);
    EnableSizeFields();
}

void CPageTemplateSettings::EnableSizeFields()
{
    const BOOL custom = m_template.paperKind == CPageTemplate::kCustom ? TRUE : FALSE;
    for (const int id : {kIdPageWidth, kIdPageHeight, kIdPageWidth + kSpinOffset, kIdPageHeight + kSpinOffset}) {
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(custom);
    }
}

void CPageTemplateSettings::ShowValue(int nEditId, int value)
{
    const double shown = value / UnitsPerLength();
    CString text;
    text.Format("%.1f", shown);
    // Keeps the rounded text from being read back as user input. A width of 75600 shown in inches
    // is "8.3", which would return as 75895 and change the page just by displaying it.
    m_nChangeFlags |= kFlagWritingEdit;
    SetDlgItemText(nEditId, text);
    m_nChangeFlags &= ~kFlagWritingEdit;
    if (QSpinBox* spin = Spin(nEditId + kSpinOffset)) {
        // The spin button holds the same rounded tenths, so its signal must not reach
        // OnSpinChanged either.
        const QSignalBlocker blocker(spin);
        spin->setValue(TenthsOf(shown));
    }
}

int CPageTemplateSettings::ReadValue(int nEditId)
{
    CString text;
    GetDlgItemText(nEditId, text);
    // The product is cut to a whole unit: "2.5" in inches gives 22860. An empty edit gives 0,
    // which for a page side leaves the preview without a page until more is typed.
    return static_cast<int>(ParseLength(text) * UnitsPerLength());
}

void CPageTemplateSettings::StoreValue(int nEditId, int value)
{
    switch (nEditId) {
    case kIdPageWidth: m_template.width = value; break;
    case kIdPageHeight: m_template.height = value; break;
    case kIdLeftMargin: m_template.leftMargin = value; break;
    case kIdRightMargin: m_template.rightMargin = value; break;
    case kIdTopMargin: m_template.topMargin = value; break;
    case kIdBottomMargin: m_template.bottomMargin = value; break;
    default: break;
    }
}

void CPageTemplateSettings::UpdatePreview()
{
    m_preview.SetPage(CSize(m_template.width, m_template.height),
                      CRect(m_template.leftMargin, m_template.topMargin, m_template.rightMargin,
                            m_template.bottomMargin),
                      TRUE);
}

void CPageTemplateSettings::OnEditChanged(int nEditId)
{
    // Set while ShowValue or OnSpinChanged writes the text; both take care of the template's value
    // themselves.
    if ((m_nChangeFlags & kFlagWritingEdit) != 0)
        return;
    const int value = ReadValue(nEditId);
    StoreValue(nEditId, value);
    // The edit itself is not reformatted, so the user's typing is left alone. The spin button
    // clamps what it cannot hold: 20 inches typed as a width puts it at 160, while the template
    // keeps the full 20 inches.
    if (QSpinBox* spin = Spin(nEditId + kSpinOffset)) {
        const QSignalBlocker blocker(spin);
        spin->setValue(TenthsOf(value / UnitsPerLength()));
    }
    UpdatePreview();
}

void CPageTemplateSettings::OnSpinChanged(int nSpinId)
{
    QSpinBox* spin = Spin(nSpinId);
    if (spin != nullptr && spin->value() >= spin->minimum() && spin->value() <= spin->maximum()) {
        const int editId = nSpinId - kSpinOffset;
        CString text;
        text.Format("%.1f", spin->value() / 10.0);
        m_nChangeFlags |= kFlagWritingEdit;
        SetDlgItemText(editId, text);
        m_nChangeFlags &= ~kFlagWritingEdit;
        // Read back from the edit, so the template holds exactly what is shown: a spin value of 85
        // in inches becomes "8.5" and then 77724.
        StoreValue(editId, ReadValue(editId));
    }
    UpdatePreview();
}

void CPageTemplateSettings::OnPaperKindChanged()
{
    if ((m_nChangeFlags & kFlagSelectingItem) != 0)
        return;
    if (QComboBox* type = Combo(kIdPaperKind))
        m_template.paperKind = type->currentIndex();
    // Must follow the new paper kind, from which it takes the size; a custom paper keeps its
    // present size as a starting point. LoadControls below then enables or disables the size
    // fields to match.
    ApplyPaperKind();
    ShowValue(kIdPageWidth, m_template.width);
    ShowValue(kIdPageHeight, m_template.height);
    UpdatePreview();
    LoadControls();
}

void CPageTemplateSettings::OnOrientationChanged()
{
    if ((m_nChangeFlags & kFlagSelectingItem) != 0)
        return;
    if (QComboBox* orientation = Combo(kIdOrientation))
        m_template.orientation = orientation->currentIndex();
    const int smaller = std::min(m_template.width, m_template.height);
    const int larger = std::max(m_template.width, m_template.height);
    const bool landscape = m_template.orientation == CPageTemplate::kLandscape;
    // Only the sides trade places. The margins stay with their edges, so the left margin is still
    // the left one after the turn.
    m_template.width = landscape ? larger : smaller;
    m_template.height = landscape ? smaller : larger;
    ShowValue(kIdPageWidth, m_template.width);
    ShowValue(kIdPageHeight, m_template.height);
    UpdatePreview();
    LoadControls();
}

bool CPageTemplateSettings::PreviewPoint(CPoint dialogPoint, CPoint& pagePoint)
{
    if (m_preview.GetSafeHwnd() == nullptr)
        return false;
    CPoint point = dialogPoint;
    // The point goes through screen coordinates, as dialog and preview have different origins.
    ClientToScreen(&point);
    m_preview.ScreenToClient(&point);
    CRect client;
    m_preview.GetClientRect(&client);
    // Filled in even when the point lies outside the preview. The return value concerns the
    // control, not the page: over the background around the page it is true with a position below
    // 0 or beyond the page's size.
    pagePoint = m_preview.ClientToPage(point);
    return point.x >= client.left && point.x < client.right && point.y >= client.top && point.y < client.bottom;
}

void CPageTemplateSettings::OnMouseMove(UINT nFlags, CPoint point)
{
    CPoint page;
    if (!PreviewPoint(point, page)) {
        // Leaving the preview drops the grab only when no button is held, so a drag that strays
        // outside goes on when the cursor comes back.
        if ((nFlags & MK_LBUTTON) == 0)
            m_nGrabFlags = 0;
        Default();
        return;
    }
    const int width = m_template.width;
    const int height = m_template.height;
    const int x = page.x;
    const int y = page.y;
    if ((nFlags & MK_LBUTTON) == 0) {
        // The reach around each line is an eighth of the page width, in both directions. With a
        // width of 75600 it is 9450, so a left margin of 9000 is caught from -450 up to, but not
        // including, 18450.
        const int d = width >> 3;
        const int left = m_template.leftMargin;
        const int right = width - m_template.rightMargin;
        const int top = m_template.topMargin;
        const int bottom = height - m_template.bottomMargin;
        int flags = 0;
        const bool acrossY = top - d <= y && y < bottom + d;
        // The left line is tested first and wins where the reaches of both overlap; the top line
        // likewise wins over the bottom one. Opposite lines are thus never grabbed together.
        if (left - d <= x && x < left + d && acrossY)
            flags = kGrabLeft;
        else if (right - d <= x && x < right + d && acrossY)
            flags = kGrabRight;
        // Tested apart from the side lines, so near a corner both bits are set: left and top give
        // 0x30, and the drag moves both margins.
        const bool acrossX = left - d <= x && x < right + d;
        if (acrossX && top - d <= y && y < top + d)
            flags |= kGrabTop;
        else if (acrossX && bottom - d <= y && y < bottom + d)
            flags |= kGrabBottom;
        m_nGrabFlags = flags;
        return;
    }
    // While the button is held the flags are not worked out again, so a drag keeps its lines even
    // when it crosses others.
    if ((m_nGrabFlags & kGrabTop) != 0) {
        m_template.topMargin = y;
        ShowValue(kIdTopMargin, m_template.topMargin);
    } else if ((m_nGrabFlags & kGrabBottom) != 0) {
        // Measured from the bottom edge: on a height of 106920, y at 97920 gives a margin of 9000.
        // A position off the page gives a negative margin, which OnOK refuses.
        m_template.bottomMargin = height - y;
        ShowValue(kIdBottomMargin, m_template.bottomMargin);
    }
    if ((m_nGrabFlags & kGrabLeft) != 0) {
        m_template.leftMargin = x;
        ShowValue(kIdLeftMargin, m_template.leftMargin);
    } else if ((m_nGrabFlags & kGrabRight) != 0) {
        m_template.rightMargin = width - x;
        ShowValue(kIdRightMargin, m_template.rightMargin);
    }
    UpdatePreview();
}

void CPageTemplateSettings::OnLButtonDown(UINT nFlags, CPoint point)
{
    CPoint page;
    // The flags come from the last move without a button, so a press starts a drag only if that
    // move found a line. The capture keeps the moves coming to the dialog when the cursor leaves
    // it.
    if (m_nGrabFlags != 0 && PreviewPoint(point, page))
        SetCapture(this);
    CDialog::OnLButtonDown(nFlags, point);
}

void CPageTemplateSettings::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_nGrabFlags != 0 && GetCapture() == this) {
        ReleaseCapture();
        CPoint page;
        // Released outside the preview, the grab and its resize cursor end at once. Released
        // inside, the flags stay, and the next move works them out afresh.
        if (!PreviewPoint(point, page)) {
            m_nGrabFlags = 0;
            CWnd::SetCursor(LoadCursorA(nullptr, kCursorArrow));
        }
    }
    CDialog::OnLButtonUp(nFlags, point);
}

BOOL CPageTemplateSettings::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    UINT cursor = 0;
    // The cases cover each combination of a horizontal and a vertical line. Top left and bottom
    // right share one diagonal cursor, the two other corners the opposite one; no grab gives the
    // arrow.
    switch (m_nGrabFlags) {
    case kGrabTop:
    case kGrabBottom: cursor = kCursorSizeNS; break;
    case kGrabLeft:
    case kGrabRight: cursor = kCursorSizeWE; break;
    case kGrabTop | kGrabLeft:
    case kGrabBottom | kGrabRight: cursor = kCursorSizeNWSE; break;
    case kGrabTop | kGrabRight:
    case kGrabBottom | kGrabLeft: cursor = kCursorSizeNESW; break;
    default:
        CDialog::OnSetCursor(pWnd, nHitTest, message);
        cursor = kCursorArrow;
        break;
    }
    CWnd::SetCursor(LoadCursorA(nullptr, cursor));
    return TRUE;
}

// Single values are tested before the sums, so a negative margin is reported at its own edit. When
// two margins together fill the page, the right or the bottom edit is named: 38862 on both sides
// of a width of 77724 leaves 0 and is refused.
int CPageTemplateSettings::FindInvalidField() const
{
    const CPageTemplate& t = m_template;
    if (t.width <= 0)
        return kIdPageWidth;
    if (t.height <= 0)
        return kIdPageHeight;
    if (t.leftMargin < 0)
        return kIdLeftMargin;
    if (t.rightMargin < 0)
        return kIdRightMargin;
    if (t.topMargin < 0)
        return kIdTopMargin;
    if (t.bottomMargin < 0)
        return kIdBottomMargin;
    if (static_cast<long long>(t.leftMargin) + t.rightMargin >= t.width)
        return kIdRightMargin;
    if (static_cast<long long>(t.topMargin) + t.bottomMargin >= t.height)
        return kIdBottomMargin;
    return 0;
}

void CPageTemplateSettings::OnOK()
{
    if (const int field = FindInvalidField(); field != 0) {
        const char* text = nullptr;
        switch (field) {
        case kIdPageWidth: text = "The page width must be greater than 0."; break;
        case kIdPageHeight: text = "The page height must be greater than 0."; break;
        case kIdLeftMargin: text = "The left margin must not be negative."; break;
        case kIdTopMargin: text = "The top margin must not be negative."; break;
        case kIdRightMargin:
            // This field stands for two different failures; the sign of the margin tells them
            // apart, as it does for the bottom margin below.
            text = m_template.rightMargin < 0 ? "The right margin must not be negative."
                                              : "The left and right margins must leave room on the page.";
            break;
        default:
            text = m_template.bottomMargin < 0 ? "The bottom margin must not be negative."
                                               : "The top and bottom margins must leave room on the page.";
            break;
        }
        AfxMessageBox(QCoreApplication::translate("CPageTemplateSettings", text).toUtf8().constData(),
                      MB_OK | MB_ICONEXCLAMATION);
        // The focus goes to the refused edit after the message is closed, and the return skips the
        // base class, which would end the dialog.
        if (CWnd* control = GetDlgItem(field))
            control->SetFocus();
        return;
    }
    // Fetches the typed name into m_strName, which must happen before the copy below; the name
    // reaches the template only here.
    UpdateData(TRUE);
    m_template.name = m_strName;
    CDialog::OnOK();
}

} // namespace ov
