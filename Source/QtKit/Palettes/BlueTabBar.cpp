/*
 * Builds the tabbed command bar from its form and lets callers fill and switch its pages. The
 * constructor styles the pages, records their tab titles and takes out the one tab that has no
 * flag. The other methods turn a flag into a page through GetPage and then work on the tab widget
 * or on the page's content layout. Titles are kept in m_titles because a tab's text is lost when
 * ShowPage removes the tab, and it is needed again when the tab comes back.
 */
#include "QtKit/Palettes/BlueTabBar.h"

#include "QtKit/Controls/OVToolBtn.h"
#include "QtKit/Dialogs/OVQtBluePageWidget.h"
#include "QtKit/Themes/Theme.h"

#include "ui_BlueTabBar.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLayout>
#include <QtWidgets/QScrollArea>

namespace ov {

namespace {

// GetPage has a page for each of these flags, so loops over this table use its result without a
// null check. A new flag must be added in both places.
constexpr int kBlueTabPageFlags[] = {CBlueTabBar::kPageInputOutput, CBlueTabBar::kPageNoteEditor,
                                     CBlueTabBar::kPageTools,       CBlueTabBar::kPagePlayback,
                                     CBlueTabBar::kPageImageEditor, CBlueTabBar::kPagePrintPreview};
constexpr int kBlueTabGroupSpacing = 3;
constexpr int kBlueTabSeparatorWidth = 2;
constexpr double kBlueTabFontScale = 1.2;

// The page's first button of the command in the layout and the layouts it
// holds, depth first.
COVToolBtn* FindBlueTabButton(QLayout* layout, int nID)
{
    // Separators and spacers are neither buttons nor layouts and are passed over; a button group
    // is a nested layout and is searched in its turn before the items after it.
    for (int index = 0; index < layout->count(); ++index) {
        QLayoutItem* item = layout->itemAt(index);
        if (auto* button = qobject_cast<COVToolBtn*>(item->widget())) {
            if (button->GetCommandID() == nID)
                return button;
        } else if (QLayout* nested = item->layout()) {
            if (COVToolBtn* found = FindBlueTabButton(nested, nID))
                return found;
        }
    }
    return nullptr;
}

} // namespace

CBlueTabBar::CBlueTabBar(QWidget* parent)
    : QToolBar(parent)
    , m_pForm(std::make_unique<Ui::CBlueTabBar>())
{
    // The form only holds pointers to the widgets; the widgets themselves belong to the content
    // widget and go with it.
    auto* content = new QWidget(this);
    m_pForm->setupUi(content);
    addWidget(content);
    setMovable(false);
    setFloatable(false);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setObjectName(QStringLiteral("CBlueTabBar"));
    // The bar is as high as its content (110 pixels): no frame or margin of
    // the tool bar's own around it.
    layout()->setContentsMargins(0, 0, 0, 0);
    layout()->setSpacing(0);

    const CTheme& theme = GetCurrentTheme();
    m_pForm->tabWidget->setStyleSheet(theme.BlueTabWidgetStyleSheet());
    content->setStyleSheet(theme.BlueBarStyleSheet());
    const QString pageSheet = theme.BluePageStyleSheet();
    for (const int nFlag : kBlueTabPageFlags) {
        OVQtBluePageWidget* page = GetPage(nFlag);
        page->setStyleSheet(pageSheet);
        page->GetContentWidget()->setStyleSheet(pageSheet);
    }

    // The titles must be read while the form's tabs are still in place, since a page without a tab
    // has no text to give.
    for (const int nFlag : kBlueTabPageFlags)
        m_titles[nFlag] = m_pForm->tabWidget->tabText(m_pForm->tabWidget->indexOf(GetPage(nFlag)));

    QFont font = m_pForm->tabWidget->font();
    // The point size is -1 for a font set in pixels, which is then left unscaled. Otherwise the
    // result is cut to a whole number: 10 becomes 12 and 11 becomes 13.
    if (font.pointSize() > 0)
        font.setPointSize(static_cast<int>(font.pointSize() * kBlueTabFontScale));
    font.setBold(true);
    m_pForm->tabWidget->setFont(font);

    // Removing a tab does not delete its page, so the form's pointer stays valid.
    m_pForm->tabWidget->removeTab(m_pForm->tabWidget->indexOf(m_pForm->tabSymbolLocator));
}

// Defined here because the header only declares the form class, and the unique_ptr needs the full
// type to delete it.
CBlueTabBar::~CBlueTabBar() = default;

QTabWidget* CBlueTabBar::GetTabWidget() const
{
    return m_pForm->tabWidget;
}

OVQtBluePageWidget* CBlueTabBar::GetPage(int nFlag) const
{
    switch (nFlag) {
    case kPageInputOutput:
        return m_pForm->tabInputOutput;
    case kPageNoteEditor:
        return m_pForm->tabNoteEditor;
    case kPageTools:
        return m_pForm->tabTools;
    case kPagePlayback:
        return m_pForm->tabPlayback;
    case kPageImageEditor:
        return m_pForm->tabImageEditor;
    case kPagePrintPreview:
        return m_pForm->tabPrintPreview;
    default:
        return nullptr;
    }
}

int CBlueTabBar::GetCurrentPage() const
{
    QWidget* current = m_pForm->tabWidget->currentWidget();
    for (const int nFlag : kBlueTabPageFlags) {
        if (current != nullptr && GetPage(nFlag) == current)
            return nFlag;
    }
    // Also reached when the tab widget has no current page at all.
    return kPageInputOutput;
}

void CBlueTabBar::SelectPage(int nFlag)
{
    // A page whose tab has been taken out is not in the tab widget, so selecting it leaves the
    // current tab as it is.
    if (OVQtBluePageWidget* page = GetPage(nFlag))
        m_pForm->tabWidget->setCurrentWidget(page);
}

void CBlueTabBar::ShowPage(int nFlag, bool bShow)
{
    OVQtBluePageWidget* page = GetPage(nFlag);
    if (page == nullptr)
        return;
    QTabWidget* tabs = m_pForm->tabWidget;
    if (bShow) {
        // A page that already has a tab keeps its place; adding it again would move it to the end.
        if (tabs->indexOf(page) < 0)
            tabs->addTab(page, m_titles[nFlag]);
        page->show();
    } else {
        const int index = tabs->indexOf(page);
        if (index >= 0)
            tabs->removeTab(index);
        page->hide();
    }
}

void CBlueTabBar::EnablePages(int nMask, bool bEnable)
{
    for (const int nFlag : kBlueTabPageFlags) {
        if ((nMask & nFlag) == 0)
            continue;
        OVQtBluePageWidget* page = GetPage(nFlag);
        page->setEnabled(bEnable);
        // A page whose tab is out still takes the enabled state itself; there is just no tab to
        // set.
        const int index = m_pForm->tabWidget->indexOf(page);
        if (index >= 0)
            m_pForm->tabWidget->setTabEnabled(index, bEnable);
    }
}

COVToolBtn* CBlueTabBar::AddButton(int nFlag, int nID, const QSize& size)
{
    OVQtBluePageWidget* page = GetPage(nFlag);
    if (page == nullptr)
        return nullptr;
    auto* button = new COVToolBtn(size, nID, page->GetContentWidget(), 0, true);
    page->GetContentLayout()->addWidget(button);
    return button;
}

void CBlueTabBar::AddButtonGroup(int nFlag, const std::vector<TBlueTabButton>& buttons)
{
    OVQtBluePageWidget* page = GetPage(nFlag);
    if (page == nullptr)
        return;
    auto* group = new QHBoxLayout;
    group->setSpacing(kBlueTabGroupSpacing);
    group->setContentsMargins(0, 0, 0, 0);
    // A layout does not own widgets, so the buttons get the content widget as parent, while the
    // group layout passes to the page's layout below.
    for (const TBlueTabButton& entry : buttons)
        group->addWidget(
            new COVToolBtn(QSize(entry.nWidth, entry.nHeight), entry.nID, page->GetContentWidget(), 0, true));
    page->GetContentLayout()->addLayout(group);
}

void CBlueTabBar::AddSeparator(int nFlag)
{
    OVQtBluePageWidget* page = GetPage(nFlag);
    if (page == nullptr)
        return;
    auto* separator = new QWidget(page->GetContentWidget());
    auto* layout = new QHBoxLayout(separator);
    // With a button size of 44 this leaves 11 pixels free on each side of the line.
    layout->setContentsMargins(kTabButtonSize / 4, 0, kTabButtonSize / 4, 0);
    auto* line = new QFrame(separator);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    line->setStyleSheet(GetCurrentTheme().SeparatorStyleSheet(kBlueTabSeparatorWidth, kTabButtonSize));
    layout->addWidget(line);
    page->GetContentLayout()->addWidget(separator);
}

void CBlueTabBar::AddStretch(int nFlag)
{
    if (OVQtBluePageWidget* page = GetPage(nFlag))
        page->GetContentLayout()->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
}

void CBlueTabBar::InsertWidget(int nFlag, QWidget* pWidget, int nIndex)
{
    // The index counts layout items, so a whole button group, a separator or a stretch counts as
    // one.
    if (OVQtBluePageWidget* page = GetPage(nFlag))
        page->GetContentLayout()->insertWidget(nIndex, pWidget);
}

COVToolBtn* CBlueTabBar::FindButton(int nFlag, int nID) const
{
    OVQtBluePageWidget* page = GetPage(nFlag);
    return page != nullptr ? FindBlueTabButton(page->GetContentLayout(), nID) : nullptr;
}

} // namespace ov
