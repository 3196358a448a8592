#pragma once

// CBlueTabBar: the large tool bar across the top of the main window, a tab
// widget whose six pages are scrollable rows of command buttons,
// separators and embedded widgets. Pages are addressed by a one-bit flag
// (EPage); any other value reaches no page. The main window owns the bar,
// fills its pages and shows, hides, enables and switches them as the
// active document changes. The bar is exactly 110 pixels high. GUI thread
// only.

#include <QtCore/QString>
#include <QtWidgets/QToolBar>

#include <map>
#include <memory>
#include <vector>

namespace Ui {
class CBlueTabBar;
}

class QLayout;
class QTabWidget;

namespace ov {

class COVToolBtn;
class OVQtBluePageWidget;

// A button of a group: command id and size.
struct TBlueTabButton {
    int nID;
    int nWidth;
    int nHeight;
};

class CBlueTabBar : public QToolBar {
    Q_OBJECT

public:
    enum EPage : int {
        kPageInputOutput = 1,
        kPageNoteEditor = 2,
        kPageTools = 4,
        kPagePlayback = 8,
        kPageImageEditor = 16,
        kPagePrintPreview = 32,
    };
    // The size of the pages' buttons and the height of their separators.
    static constexpr int kTabButtonSize = 44;

    // Builds the pages in the current theme's style; the Playback page is
    // current.
    explicit CBlueTabBar(QWidget* parent = nullptr);
    ~CBlueTabBar() override;

    OVQtBluePageWidget* GetPage(int nFlag) const;
    // The flag of the current page; 1 when the current page has none.
    int GetCurrentPage() const;
    void SelectPage(int nFlag);
    // Showing puts a hidden page back as the last tab, with its title;
    // hiding takes its tab out.
    void ShowPage(int nFlag, bool bShow);
    // Enables or disables each of the six pages whose flag is in the mask,
    // with its tab.
    void EnablePages(int nMask, bool bEnable);

    // Items appended to a page's row (all but InsertWidget append).
    COVToolBtn* AddButton(int nFlag, int nID, const QSize& size);
    void AddButtonGroup(int nFlag, const std::vector<TBlueTabButton>& buttons);
    void AddSeparator(int nFlag);
    void AddStretch(int nFlag);
    // Inserts the widget at the index of the page's row (-1 appends).
    void InsertWidget(int nFlag, QWidget* pWidget, int nIndex);
    // The page's first button of the command, inside button groups as well.
    COVToolBtn* FindButton(int nFlag, int nID) const;

    QTabWidget* GetTabWidget() const;

private:
    std::unique_ptr<Ui::CBlueTabBar> m_pForm;
    std::map<int, QString> m_titles; // tab title by page flag
};

} // namespace ov
