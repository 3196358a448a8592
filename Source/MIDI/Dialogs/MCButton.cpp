/*
 * Keeps a table of picture ids and turns the row for the current state into a style sheet on the
 * bound widget. The setters write the table or the state and then call the virtual ApplyState,
 * through which a check box gets its own kind of sheet. Without a widget the values are just kept,
 * and Create applies them once the widget exists.
 */
#include "MIDI/Dialogs/MCButton.h"

#include "Mac/MacMFC/Controls/ControlTypes.h"
#include "QtKit/Themes/ImageStyleSheets.h"

#include "Mac/MacMFC/Windows/ControlID.h"

#include <QtCore/QString>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QWidget>

namespace ov {

namespace {

// A style sheet set again polishes the widget again for nothing.
void SetStyleSheetOnce(QWidget& widget, const QString& sheet)
{
    if (widget.styleSheet() != sheet)
        widget.setStyleSheet(sheet);
}

} // namespace

UINT CMCButton::GetImage(int kind, int state) const
{
    // An id of 0 stands for no picture, and a kind or state out of range gives the same answer, so
    // callers need only one test.
    if (kind < kNormal || kind > kHover || state < 0 || state >= kStateCount)
        return 0;
    return m_images[static_cast<std::size_t>(kind * kStateCount + state)];
}

void CMCButton::SetKind(int kind, UINT state0, UINT state1, UINT state2)
{
    // The table is laid out kind by kind: kDisabled (2) starts at 2 * 3 = 6 and fills slots 6, 7
    // and 8. The kind is not checked here, so callers must pass one of the enum's values.
    const auto first = static_cast<std::size_t>(kind * kStateCount);
    m_images[first] = state0;
    m_images[first + 1] = state1;
    m_images[first + 2] = state2;
}

int CMCButton::SetImages(UINT normal0, UINT pressed0, UINT normal1, UINT pressed1, UINT normal2, UINT pressed2)
{
    // The arguments come in normal and pressed pairs per state, while the table groups by kind,
    // hence the regrouping. Both kinds are stored before ApplyState, so the widget never shows a
    // mix of old and new pictures.
    SetKind(kNormal, normal0, normal1, normal2);
    SetKind(kPressed, pressed0, pressed1, pressed2);
    ApplyState(m_nState);
    return 1;
}

int CMCButton::SetDisabledImages(UINT state0, UINT state1, UINT state2)
{
    SetKind(kDisabled, state0, state1, state2);
    ApplyState(m_nState);
    return 1;
}

int CMCButton::SetHoverImages(UINT state0, UINT state1, UINT state2)
{
    SetKind(kHover, state0, state1, state2);
    ApplyState(m_nState);
    return 1;
}

void CMCButton::SetState(int state)
{
    if (state < 0 || state >= kStateCount || state == m_nState)
        return;
    // The state is stored even when nothing can be shown yet; a later ApplyState picks it up.
    m_nState = state;
    ApplyState(state);
}

void CMCButton::ApplyState(int state)
{
    QWidget* widget = GetSafeHwnd();
    // Returning early leaves the previous style sheet in place, so a state without a normal
    // picture keeps the face shown before it.
    if (widget == nullptr || GetImage(kNormal, state) == 0)
        return;
    SetStyleSheetOnce(*widget, ToolButtonImageStyleSheet(GetImage(kNormal, state), GetImage(kPressed, state),
                                                         GetImage(kHover, state), GetImage(kDisabled, state)));
}

BOOL CMCButton::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!CButton::SubclassDlgItem(nID, pParent))
        return FALSE;
    SetButtonStyle(GetButtonStyle() | BS_OWNERDRAW, FALSE);
    return TRUE;
}

BOOL CMCButton::Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CButton::Create(lpszCaption, dwStyle | BS_OWNERDRAW, rect, pParentWnd, nID))
        return FALSE;
    // Pictures set before the widget existed show now.
    ApplyState(m_nState);
    return TRUE;
}

BOOL CMCButton::CreateWidget(QWidget* pParentWidget, const CRect& rect, DWORD dwStyle, LPCSTR lpszWindowName,
                             UINT nID)
{
    // The button type is a number within the masked bits, not a flag, so the whole field is
    // compared; testing single bits would also match other types.
    if ((dwStyle & BS_TYPEMASK) != BS_OWNERDRAW)
        return CButton::CreateWidget(pParentWidget, rect, dwStyle, lpszWindowName, nID);
    // The pictures are the button's face: the caption is not shown.
    auto* button = new QToolButton(pParentWidget);
    button->setGeometry(rect.ToQRect());
    SetControlWidget(button);
    SetKindTag(kKindPushButton);
    return TRUE;
}

void CMCCheckBox::ApplyState(int state)
{
    // Reached through the virtual call in the base class's setters, with the same conditions as
    // there; only the sheet builder differs.
    QWidget* widget = GetSafeHwnd();
    if (widget == nullptr || GetImage(kNormal, state) == 0)
        return;
    SetStyleSheetOnce(*widget, CheckBoxImageStyleSheet(GetImage(kNormal, state), GetImage(kPressed, state),
                                                       GetImage(kHover, state), GetImage(kDisabled, state)));
}

} // namespace ov
