#pragma once

// CDialogPropertiesManager: the Properties dialog (dialog 305), in which
// the settings of an option set are edited: the program's settings and
// each score document's. A list of page titles on the left; on the right a
// title header over the selected page and the buttons OK, Cancel, Apply and
// Restore Defaults. The option set drives everything else: which pages are
// listed, the ranges, entries and values of their controls (bound through
// the items' control descriptions) and what OK commits.
//
// The dialog works on the items' edited copies only: opening takes them
// from the current values (RunPropertiesDialog), OK and Apply commit them
// and save a set that persists on change, Cancel leaves the current values
// alone. Its push buttons act on their items (colour and font dialogs,
// commands, browsing for a file path); its sliders show their value text.
// The items' bound controls are released when the dialog's widget goes.
//
// GUI thread only.

#include "Dialogs/PropertyDialogControls.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"
#include "Mac/MacMFC/GDI/Font.h"

namespace ov {

class CPropertyItem;
class CPropertySet;
class CView;

class CDialogPropertiesManager : public CDialog {
public:
    static constexpr UINT IDD = 305;
    // Control ids of the page list and the page title header.
    static constexpr int kIdPageList = 2039;
    static constexpr int kIdPageHeader = 2040;

    // reloadFlag: Restore Defaults also loads the program's saved values
    // (the document dialog). startPage: the string id of the page to show
    // first; 0 or less for the first page.
    CDialogPropertiesManager(bool reloadFlag, int startPage, CWnd* pParentWnd = nullptr);
    ~CDialogPropertiesManager() override;

    // The set to edit (not owned) and the view the dialog was opened for
    // (kept, not used); the window title becomes the set's title.
    void SetPropertySet(CPropertySet* pSet, CView* pView);
    CPropertySet* GetPropertySet() const { return m_pSet; }
    CView* GetView() const { return m_pView; }

    // Builds the listed pages, binds their controls, selects the start
    // page and loads the controls from the edited copies.
    BOOL OnInitDialog() override;
    // Saves the controls into the edited copies; when that succeeds,
    // commits them and ends the dialog with IDOK.
    void OnOK() override;
    // Every item whose setting id names a control of the dialog, in id
    // order, by the item's main control kind and type.
    void DoDataExchange(CDataExchange* pDX) override;
    // Releases the items' bound controls before the widget goes.
    void OnDestroy() override;

    // The page list's current row changed: ShowSelectedPage.
    virtual void OnSelChangePage();
    // A push button of a page was clicked (its control id). A button of an
    // item acts on it by its type: the font dialog on the edited font, the
    // colour dialog on the edited colour, or the saving exchange and the
    // item's command. The button after a file-path item (its id + 1) lets
    // the user choose the edited path. Then the colour swatches are
    // refreshed.
    virtual void OnControlClicked(UINT nID);

    // The header shows the selected row's title and the stack its page.
    void ShowSelectedPage();
    // The value text (the static text at the slider's id + 1) of a slider
    // whose main description asks for one: its format with the position.
    // FALSE when the slider has no such text.
    BOOL UpdateSliderLabel(UINT nSliderId);
    // Every colour item's swatch shows its edited colour.
    void RefreshColorSwatches();
    // Commits every edited copy, saves the set when it persists on change
    // and repaints the main window.
    void ApplySettings();
    // The saving exchange and ApplySettings (also after a failed exchange:
    // what was exchanged before the bad control is committed); the dialog
    // stays open.
    void OnApply();
    // Every edited copy takes its default (then, for a document, the
    // program's saved value); the controls are reloaded. Nothing is
    // committed.
    void OnRestoreDefaults();

    // The control table the settings store binds the items to.
    CPropertyDialogControls& GetControls() { return m_controls; }

private:
    // Builds the page widgets of the set's pages and fills the page list.
    void BuildPages();
    // Connects the pages' push buttons and sliders of the items.
    void ConnectControls();
    // Exchanges one item with its controls.
    void ExchangeItem(CDataExchange* pDX, CPropertyItem& item);
    // Lets the user choose the file path of a file-path item.
    void BrowseForPath(CPropertyItem& item);
    // The items let go of their controls and the adapters go.
    void ReleaseControls();

    bool m_bReload;
    int m_nStartPage;
    CPropertySet* m_pSet = nullptr;
    CView* m_pView = nullptr;
    CString m_strTitle;
    CFont m_headerFont;
    CPropertyDialogControls m_controls;
};

} // namespace ov
