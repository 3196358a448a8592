#pragma once

// CTextStylesDlg: the "Text style" dialog (208). It edits a working copy of
// a style table: the user picks a style from the list (every style but the
// lyric style 1), sees an example of it, changes its font, colour and
// frame, adds styles, deletes user styles (from index 6), saves a style into
// the user's library and loads styles from it. Only OK writes the result
// into the caller's table: the edited entries over theirs, new styles at the
// end; deleted entries stay in the table and are reported in the deleted
// list, so that the caller moves their texts to style 0. The library file,
// by contrast, is written at once by "Save Style..." and "Load Styles...".
//
// The caller's table is not owned and must outlive the dialog. GUI thread
// only.

#include "Dialogs/TextStyles/TextCtrl.h"
#include "Mac/MacMFC/Collections/Array.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Controls/Button.h"
#include "Mac/MacMFC/Controls/ListBox.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"
#include "Score/Texts/ETextStyleMgr.h"

namespace ov {

class CTextStylesDlg : public CDialog {
public:
    enum { IDD = 208 };
    static constexpr int kIdAddStyle = 1024;
    static constexpr int kIdSelectFont = 1025;
    static constexpr int kIdDeleteStyle = 1026;
    static constexpr int kIdSelectColor = 1027;
    static constexpr int kIdExample = 1076;
    static constexpr int kIdStyleList = 1120;
    static constexpr int kIdSaveStyle = 2012;
    static constexpr int kIdLoadStyles = 2016;

    // Copies every entry of the table into the working copy (entry i maps
    // to table index i). The caller sets m_nCurrentStyle and m_bLocked
    // before running the dialog.
    CTextStylesDlg(CETextStyleMgr* styles, const CString& exampleText, CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    // Writes the listed entries that came from the caller's table over
    // theirs, appends the new ones, and makes m_nCurrentStyle the current
    // style's index in the caller's table; then closes with OK.
    void OnOK() override;

    // The current row's style becomes the current style; the example and
    // the attribute controls show it.
    virtual void OnStyleSelected();
    // A font dialog, then the name dialog until the name is new (ignoring
    // case); the new style is appended and listed.
    virtual void OnAddStyle();
    // The current style's font, from a font dialog.
    virtual void OnSelectFont();
    // The current style's colour, from a colour dialog.
    virtual void OnSelectColor();
    // The current style's frame bits from "Frame" and the frame kind.
    virtual void OnFrameChanged();
    // Takes a user style out of the working copy and the list; one of the
    // caller's table is recorded in the deleted list.
    virtual void OnDeleteStyle();
    // Writes the current style into the user's library (asking before it
    // replaces a style of the same name).
    virtual void OnSaveStyle();
    // Appends the styles chosen in the library dialog that the working copy
    // does not hold yet.
    virtual void OnLoadStyles();

    // In: the working-copy index shown first. After OK: the current style's
    // index in the caller's table.
    int m_nCurrentStyle = 0;
    // Set by the caller: the list, "Add style..." and "Delete style" are
    // disabled, so only the style passed in is edited.
    bool m_bLocked = false;
    // Table indices of the deleted styles, in deletion order.
    CArray<int> m_deleted;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // "Delete style" and "Save Style..." only for user styles (above 5),
    // "Delete style" never while locked; the example repaints.
    void UpdateButtons();
    // Whether the current style is an entry of the working copy.
    bool HasCurrentStyle() const;
    // The current style, style 0 when there is none.
    const tagETextStyle& CurrentStyle() const;
    // Runs the font dialog on the current style's font; true for OK.
    bool ChooseFont(LOGFONT& font);
    // Whether an entry of the working copy has the name, ignoring case.
    bool IsNameTaken(const char* name) const;
    // Lists the working copy's entry at the end of the list.
    void AppendRow(int entry);
    // The current style's index in the caller's table.
    int TableIndexOfCurrent() const;
    // The "Frame" check box and the frame kind show the current style.
    void ShowFrame();

    CETextStyleMgr m_styles;
    CString m_strExample;
    // For each working-copy entry that came from the caller's table, its
    // index there.
    CArray<int> m_indexMap;
    CListBox m_list;
    CTextCtrl m_example;
    CButton m_saveButton;
    CETextStyleMgr* m_pTable;
    // The working-copy index of the last entry that came from the table.
    int m_nLastCopied = -1;
    // The working copy's size; the list shows one row fewer (no style 1).
    int m_nRowCount = 0;
};

} // namespace ov
