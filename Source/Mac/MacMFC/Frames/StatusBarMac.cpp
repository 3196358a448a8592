/*
 * Create sets up the window part, fills m_panes in index order, lays the panes out and ends with
 * ConnectPaneCommands, which wires the clicks. Later calls find a pane by its place in m_panes, so
 * the order in which Create appends them fixes what each index means. Text and width writes pass
 * IsPaneIndex, which limits them to the count given to Create, while GetPane and EnablePaneButtons
 * look only at the panes that were made. The search field is held as a plain widget, and its text
 * and focus go through the kit's functions.
 */
#include "Mac/MacMFC/Frames/StatusBarMac.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Frames/FrameWnd.h"
#include "Mac/MacMFC/Frames/MainWindowServices.h"
#include "Mac/MacMFC/Frames/StatusBarKitServices.h"
#include "Mac/MacMFC/Input/CommandActions.h"
#include "Mac/MacMFC/Input/Menu.h"
#include "Mac/MacMFC/Threads/AppFlags.h"
#include "Mac/MacMFC/Threads/WinApp.h"
#include "Mac/MacMFC/Windows/ControlID.h"

#include <QtCore/QPointer>
#include <QtWidgets/QAction>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QToolButton>

#include <algorithm>

namespace ov {

IMPLEMENT_DYNAMIC(CStatusBarMac, CWnd)

namespace {

// The page-view buttons of panes 4 to 8: new page, horizontal and vertical
// page layout, facing double pages, long page.
constexpr int kPageButtonIds[CStatusBarMac::kPageButtonCount] = {906, 904, 905, 903, 902};
constexpr QSize kPageButtonSize(30, 20);

constexpr int kTextPaneCount = 4;
// Must equal the place at which Create appends the menu button: 4 text panes + 5 page buttons = 9.
constexpr int kMenuPane = 9;
constexpr int kPane0MinimumWidth = 50;
constexpr int kSearchFieldMaximumWidth = 250;

constexpr UINT kGoToCommand = 32876;
constexpr UINT kPageSetupCommand = 32818;
constexpr UINT kZoomMenu = 63577;
// The Go To requests that command 32876 reads: the page field, the
// measure field.
constexpr DWORD kPane1Flags = AppFlagGoToRequest(2);
constexpr DWORD kPane2Flags = AppFlagGoToRequest(3);

const char kTextPaneStyle[] = "QToolButton { border: none; }";
const char kMenuPaneStyle[] =
    "QToolButton { border: none; padding-right: 5px;}"
    "QToolButton::menu-indicator {image: url(:icons/midiconsole/arrow_up.svg);width: 6px; height: 5px;"
    "subcontrol-origin: padding;right: 1px}"
    "QToolButton::menu-indicator:hover {image: url(:icons/midiconsole/arrow_over.svg);}"
    "QToolButton::menu-indicator:pressed, QToolButton::menu-indicator:open "
    "{image: url(:icons/midiconsole/arrow_down.svg);}"
    "QToolButton::menu-indicator:disabled {image: url(:icons/midiconsole/arrow_grey.svg);}";

QToolButton* NewTextPane(QWidget* pBar)
{
    auto* pane = new QToolButton(pBar);
    pane->setStyleSheet(QLatin1String(kTextPaneStyle));
    return pane;
}

// Ors the bits into the flag word and clears none; without an application object the request is
// dropped.
void SetAppFlags(DWORD dwFlags)
{
    if (CWinApp* pApp = AfxGetApp())
        pApp->m_dwAppFlags |= dwFlags;
}

QAction* FindCommandAction(UINT nID)
{
    ICommandActions* actions = AfxGetCommandActions();
    return actions != nullptr ? actions->FindAction(nID) : nullptr;
}

} // namespace

CStatusBarMac::CStatusBarMac() = default;

CStatusBarMac::~CStatusBarMac()
{
    // Empties only the list of pointers; the buttons are Qt children and die with the QWidget
    // part. With the list empty, the index checks refuse pane calls that arrive while the window
    // part is being detached.
    m_panes.clear();
    DetachWidget();
}

BOOL CStatusBarMac::Create(CFrameWnd* pFrame, int nPanes)
{
    // A filled m_panes is the mark that the bar is built.
    if (!m_panes.empty())
        return FALSE;
    m_hWnd = this;
    SetControlWidget(this);
    BindWidget();
    SetOuterWidget(pFrame != nullptr ? pFrame->GetOuterWidget() : nullptr);
    m_pParentWnd = pFrame;

    SetControlID(this, kStatusBarId, kKindGroupBox);
    m_nPaneCount = nPanes;
    setObjectName(QStringLiteral("CStatusBarMac"));

    // All ten panes are made whatever nPanes is, because ConnectPaneCommands uses panes 1 to 3
    // without an index check.
    for (int i = 0; i < kTextPaneCount; ++i)
        m_panes.push_back(NewTextPane(this));
    for (const int nID : kPageButtonIds)
        m_panes.push_back(AfxNewCommandButton(kPageButtonSize, nID, this));
    QToolButton* menuPane = new QToolButton(this);
    menuPane->setPopupMode(QToolButton::InstantPopup);
    menuPane->setStyleSheet(QLatin1String(kMenuPaneStyle));
    m_panes.push_back(menuPane);

    auto* layout = new QHBoxLayout(this);
    IMainWindowServices* pMainWindow = AfxGetMainWindowServices();
    QAbstractItemModel* searchModel = pMainWindow != nullptr ? pMainWindow->GetToolSearchModel() : nullptr;
    m_pSearchField = AfxNewToolSearchField(this, searchModel);
    m_pSearchField->setMaximumWidth(kSearchFieldMaximumWidth);

    layout->addWidget(m_pSearchField);
    m_panes[0]->setMinimumWidth(kPane0MinimumWidth);
    layout->addWidget(m_panes[0]);
    layout->addSpacerItem(new QSpacerItem(1, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // With nPanes = 4, panes 1 to 3 join the row and 4 to 9 are hidden. Pane 0 was placed above
    // without looking at nPanes.
    for (int i = 1; i < kPaneCount; ++i) {
        // A pane outside the row would show over the others' corner.
        if (i < nPanes)
            layout->addWidget(m_panes[i]);
        else
            m_panes[i]->hide();
    }

    // Comes last because it reads both m_panes and m_nPaneCount.
    ConnectPaneCommands();
    return TRUE;
}

void CStatusBarMac::ConnectPaneCommands()
{
    // The actions are looked up once and captured by the click handlers. QPointer turns null when
    // its action is deleted, so a later click then does nothing instead of using a dead pointer.
    const QPointer<QAction> goTo = FindCommandAction(kGoToCommand);
    const QPointer<QAction> pageSetup = FindCommandAction(kPageSetupCommand);
    // The flags go in before trigger(), which runs the directly connected handlers before it
    // returns; set afterwards, they would come too late for the command.
    auto runGoTo = [goTo](DWORD dwFlags) {
        SetAppFlags(dwFlags);
        if (goTo != nullptr)
            goTo->trigger();
    };
    connect(m_panes[1], &QToolButton::clicked, this, [runGoTo] { runGoTo(kPane1Flags); });
    connect(m_panes[2], &QToolButton::clicked, this, [runGoTo] { runGoTo(kPane2Flags); });
    connect(m_panes[3], &QToolButton::clicked, this, [pageSetup] {
        if (pageSetup != nullptr)
            pageSetup->trigger();
    });

    // Pane 9 is in the row only when the count is at least 10, so a smaller bar loads no menu.
    if (m_nPaneCount < kPaneCount)
        return;
    // setMenu does not take ownership, and a menu that fails to load is deleted here, leaving the
    // button without one.
    auto* menu = new CMenu(m_panes[kMenuPane]);
    if (menu->LoadMenu(kZoomMenu))
        m_panes[kMenuPane]->setMenu(menu);
    else
        delete menu;
}

// Both upper limits count: for a bar created with 12, index 10 is below the pane count but beyond
// the ten panes made.
bool CStatusBarMac::IsPaneIndex(int nIndex) const
{
    // The frame may ask with a count beyond the panes there are.
    return nIndex >= 0 && nIndex < m_nPaneCount && nIndex < static_cast<int>(m_panes.size());
}

// Ignores the pane count: on a bar created with 4, GetPane(7) returns the hidden button, while
// SetPaneText(7, ...) writes nothing.
QToolButton* CStatusBarMac::GetPane(int nIndex) const
{
    return nIndex >= 0 && nIndex < static_cast<int>(m_panes.size()) ? m_panes[nIndex] : nullptr;
}

void CStatusBarMac::SetPaneText(int nIndex, LPCSTR lpszText, BOOL bUpdate)
{
    if (IsPaneIndex(nIndex))
        m_panes[nIndex]->setText(QString::fromUtf8(lpszText != nullptr ? lpszText : ""));
    if (bUpdate) {
        InvalidateRect(nullptr, TRUE);
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE);
    }
}

void CStatusBarMac::SetPaneWidth(int nIndex, int nWidth)
{
    if (!IsPaneIndex(nIndex))
        return;
    // A negative width is raised to 0, since Qt accepts no negative minimum size.
    m_panes[nIndex]->setMinimumWidth(std::max(nWidth, 0));
    if (nWidth <= 0)
        m_panes[nIndex]->hide();
}

void CStatusBarMac::EnablePaneButtons(BOOL bPane4, BOOL bPane5, BOOL bPane6, BOOL bPane7, BOOL bPane8)
{
    // Needs 4 + 5 = 9 panes, which also makes the call do nothing before Create. Buttons outside
    // the row are switched too.
    if (m_panes.size() < static_cast<std::size_t>(kFirstPageButton + kPageButtonCount))
        return;
    const BOOL flags[kPageButtonCount] = {bPane4, bPane5, bPane6, bPane7, bPane8};
    for (int i = 0; i < kPageButtonCount; ++i)
        m_panes[kFirstPageButton + i]->setEnabled(flags[i] != FALSE);
}

CString CStatusBarMac::GetSearchText() const
{
    return CString(AfxGetToolSearchText(m_pSearchField));
}

void CStatusBarMac::SetSearchText(LPCSTR lpszText)
{
    AfxSetToolSearchText(m_pSearchField, QString::fromUtf8(lpszText != nullptr ? lpszText : ""));
}

void CStatusBarMac::FocusSearch()
{
    AfxFocusToolSearch(m_pSearchField);
}

} // namespace ov
