#include "QtKit/OVToolBtn.h"

#include "Mac/MacMFC/CommandActions.h"
#include "Mac/MacMFC/StartupData.h"
#include "QtKit/OVQtToolBtnStyle.h"
#include "QtKit/Theme.h"

#include <QtWidgets/QAction>

namespace ov {

IMPLEMENT_DYNAMIC(COVToolBtn, CWnd)

namespace {

// The size of the palette buttons, which show the large icons.
QSize PaletteButtonSize()
{
    const CSize& size = AfxToolButtonSizes()[2];
    return QSize(size.cx, size.cy);
}

} // namespace

COVToolBtn::COVToolBtn(const QSize& size, int nID, QWidget* pParent, int nVariant, bool bKeepToolTip)
    : m_bKeepToolTip(bKeepToolTip)
    , m_nVariant(nVariant)
{
    setFixedSize(size);
    setParent(pParent);
    SetCommand(nID);
    // No parent window: the button is a leaf that its parent widget
    // deletes, possibly after the parent's own window part has gone.
    m_hWnd = this;
    SetControlWidget(this);
    SetOuterWidget(this);
    BindWidget();
    if (!m_bKeepToolTip)
        setToolTip(QString());
}

COVToolBtn::~COVToolBtn()
{
    disconnect(m_actionConnection);
    // The window part lets go of the widget while it is still whole.
    DetachWidget();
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
    const CTheme* theme = GetCurrentTheme();
    auto bitmapId = [&](int nState) {
        return static_cast<int>(theme->GetIconBitmapId(nID, nState, m_nVariant, bStandardSize));
    };
    auto style = std::make_unique<OVQtToolBtnStyle>(bitmapId(kStateNormal), bitmapId(kStateMouseOver),
                                                    bitmapId(kStatePressed), bitmapId(kStateDisabled));
    setStyle(style.get());
    m_pStyle = std::move(style);
}

} // namespace ov
