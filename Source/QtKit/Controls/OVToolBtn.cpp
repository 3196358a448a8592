#include "QtKit/Controls/OVToolBtn.h"

#include "Mac/MacMFC/App/StartupData.h"
#include "Mac/MacMFC/Input/CommandActions.h"
#include "QtKit/Controls/OVQtToolBtnMenu.h"
#include "QtKit/Themes/OVQtToolBtnStyle.h"
#include "QtKit/Themes/Theme.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QAction>
#include <QtWidgets/QLayout>

namespace ov {

IMPLEMENT_DYNAMIC(COVToolBtn, CWnd)

BEGIN_MESSAGE_MAP(COVToolBtn, CWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

namespace {

// The size of the palette buttons, which show the large icons.
QSize PaletteButtonSize()
{
    const CSize& size = AfxToolButtonSizes()[2];
    return QSize(size.cx, size.cy);
}

// The expand arrows, loaded on first use and kept to the end of the process:
// down while the button is pressed, checked or disabled, up otherwise.
const QPixmap& ToolBtnExpandArrow(bool bDown)
{
    static const QPixmap up(QStringLiteral(":/icons/palettes/expandArrow_up.svg"));
    static const QPixmap down(QStringLiteral(":/icons/palettes/expandArrow_down.svg"));
    return bDown ? down : up;
}

} // namespace

COVToolBtn::COVToolBtn(const QSize& size, int nID, QWidget* pParent, int nVariant, bool bKeepToolTip)
    : m_bKeepToolTip(bKeepToolTip)
    , m_nVariant(nVariant)
{
    setFixedSize(size);
    setParent(pParent);
    SetCommand(nID);
    AttachWindow();
    if (!m_bKeepToolTip)
        setToolTip(QString());
}

COVToolBtn::COVToolBtn(QWidget* pParent)
    : QToolButton(pParent)
{
}

COVToolBtn::~COVToolBtn()
{
    disconnect(m_actionConnection);
    m_pMenu.reset();
    // The window part lets go of the widget while it is still whole.
    DetachWidget();
}

void COVToolBtn::AttachWindow()
{
    if (m_hWnd == this)
        return;
    // No parent window: the button is a leaf that its parent widget
    // deletes, possibly after the parent's own window part has gone.
    m_hWnd = this;
    SetControlWidget(this);
    SetOuterWidget(this);
    BindWidget();
    InstallMessageFilter({QEvent::MouseButtonPress, QEvent::MouseButtonRelease});
}

BOOL COVToolBtn::Setup(int nID, bool bKeepToolTip)
{
    m_bKeepToolTip = bKeepToolTip;
    SetCommand(nID);
    AttachWindow();
    if (!m_bKeepToolTip)
        setToolTip(QString());
    return TRUE;
}

BOOL COVToolBtn::Setup(const QSize& size, int nID, bool bKeepToolTip)
{
    setFixedSize(size);
    return Setup(nID, bKeepToolTip);
}

void COVToolBtn::SetCommand(int nID)
{
    disconnect(m_actionConnection);
    if (QAction* previous = defaultAction())
        removeAction(previous);
    m_nCommandID = nID;
    SetIcons(nID, size() == PaletteButtonSize());

    ICommandActions* actions = AfxGetCommandActions();
    QAction* action = actions != nullptr ? actions->FindAction(static_cast<UINT>(nID)) : nullptr;
    if (action == nullptr)
        return;
    setDefaultAction(action);
    setText(QString());
    m_actionConnection = connect(
        action, &QAction::changed, this, [this] { setText(QString()); }, Qt::DirectConnection);
}

void COVToolBtn::SetIcons(int nID, bool bStandardSize)
{
    const CTheme& theme = GetCurrentTheme();
    auto bitmapId = [&](int nState) {
        return static_cast<int>(theme.GetIconBitmapId(nID, nState, m_nVariant, bStandardSize));
    };
    auto style = std::make_unique<OVQtToolBtnStyle>(bitmapId(kStateNormal), bitmapId(kStateMouseOver),
                                                    bitmapId(kStatePressed), bitmapId(kStateDisabled));
    setStyle(style.get());
    m_pStyle = std::move(style);
}

void COVToolBtn::CreateMenu(const std::vector<int>& commandIds)
{
    m_pMenu = std::make_unique<OVQtToolBtnMenu>(this);
    for (const int nID : commandIds)
        m_pMenu->AddEntry(nID);
    update();
}

void COVToolBtn::ShowMenu()
{
    if (!m_pMenu || !isEnabled())
        return;
    CRect rect;
    GetWindowRect(&rect);
    rect.OffsetRect(rect.Width(), -m_pMenu->layout()->contentsMargins().top());
    m_pMenu->move(rect.left, rect.top);
    m_pMenu->show();
    // The pop-up takes the mouse: the release that ends the hold goes to it,
    // so the button lets go of its press here and no click follows.
    setDown(false);
}

void COVToolBtn::OnLButtonDown(UINT nFlags, CPoint point)
{
    SetTimer(kHoldTimerID, kHoldTimerElapse);
    CWnd::OnLButtonDown(nFlags, point);
}

void COVToolBtn::OnLButtonUp(UINT nFlags, CPoint point)
{
    KillTimer(kHoldTimerID);
    CWnd::OnLButtonUp(nFlags, point);
}

void COVToolBtn::OnRButtonUp(UINT nFlags, CPoint point)
{
    ShowMenu();
    CWnd::OnRButtonUp(nFlags, point);
}

void COVToolBtn::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kHoldTimerID) {
        ShowMenu();
        KillTimer(kHoldTimerID);
    }
    CWnd::OnTimer(nIDEvent);
}

void COVToolBtn::paintEvent(QPaintEvent* event)
{
    QToolButton::paintEvent(event);
    if (!m_pMenu)
        return;
    const QPixmap& arrow = ToolBtnExpandArrow(!isEnabled() || isDown() || isChecked());
    if (arrow.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(width() - arrow.width() - 2, height() - arrow.height() - 2, arrow);
}

} // namespace ov
