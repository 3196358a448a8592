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

#include "Dialogs/Properties/DPMExceptionalBehavior.h"
#include "Dialogs/Properties/PropertiesManagerCtrl.h"
#include "Dialogs/Properties/PropertyDialogControls.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"
#include "Mac/MacMFC/GDI/Font.h"

#include <map>

class QWidget;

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
    // Binds the title header, then exchanges every item whose setting id
    // names a control of the dialog, in id order, by the item's main
    // control kind and type. Loading brings a value outside its control's
    // range into it; saving keeps the edited value of a radio group with no
    // button checked and of a text combo box still showing no entry.
    void DoDataExchange(CDataExchange* pDX) override;
    // A slider moved: its value text; other scroll messages as usual.
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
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
    // A control whose change drives other controls changed (the units
    // combo box): the fixed rules run.
    virtual void OnControlChanged();
    // A radio button of a page was toggled: OnControlClicked, then the fixed
    // rules.
    virtual void OnControlCommand(UINT nID);

    // The header shows the selected row's title and the stack its page.
    void ShowSelectedPage();
    // The value text (the static text at the slider's id + 1) of a slider
    // whose main description asks for one: its format with the position.
    // FALSE when the slider has no such text.
    BOOL UpdateSliderLabel(UINT nSliderId);
    // Every colour item's swatch shows its edited colour.
    void RefreshColorSwatches();
    // The language chosen on the User Interface page is stored (a change
    // is announced for the next start); every edited copy is committed and
    // the set saved when it persists on change, a document's set marking
    // its document modified; the document of the main window's active view
    // is brought up to date, the integration marker refreshed and the main
    // window repainted.
    void ApplySettings();
    // The saving exchange; when it succeeds, ApplySettings. The dialog stays
    // open.
    void OnApply();
    // Every edited copy takes its default (then, for a document, the
    // program's saved value); the controls are reloaded. Nothing is
    // committed.
    void OnRestoreDefaults();

    // The control table the settings store binds the items to.
    CPropertyDialogControls& GetControls() { return m_controls; }
    // The page widget built for the page id; null when the set lists no
    // such page.
    QWidget* GetPage(UINT pageId) const;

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
    // The edited value of the item is brought into its main control's
    // range (a hand-edited profile may hold any number).
    void ClampToControlRange(CPropertyItem& item);
    // The language steps of opening and committing.
    void ShowStoredLanguage();
    void StoreChosenLanguage();
    // The document of the main window's active view, brought up to date.
    void RefreshActiveDocument();

    bool m_bReload;
    int m_nStartPage;
    CPropertySet* m_pSet = nullptr;
    CView* m_pView = nullptr;
    CString m_strTitle;
    CPropertiesManagerCtrl m_header;
    CFont m_headerFont;
    std::map<UINT, QWidget*> m_pages;
    CDPMExceptionalBehavior m_behavior;
    CPropertyDialogControls m_controls;
};

} // namespace ov
