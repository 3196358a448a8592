#pragma once

// CFirstPageDlg: the "Header" dialog (template 170) of what a part's first
// page shows above the music: the score's title and composer with the
// fonts and colours of their text styles, and the part's name, each with a
// check box saying whether it is shown. Typing into an empty field ticks
// its box. The caller fills every member, runs DoModal and reads them back
// after OK. GUI thread only.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"
#include "Mac/MacMFC/GDI/GdiTypes.h"

namespace ov {

class CFirstPageDlg : public CDialog {
public:
    enum { IDD = 170 };
    static constexpr int kIdShowTitle = 1040;
    static constexpr int kIdShowComposer = 1041;
    static constexpr int kIdShowPartName = 1042;
    static constexpr int kIdTitle = 1152;
    static constexpr int kIdComposer = 1153;
    static constexpr int kIdPartName = 1154;
    // A field's check box has the field's id less this.
    static constexpr int kFieldToCheckBox = 112;
    static constexpr int kIdTitleFont = 2012;
    static constexpr int kIdTitleColor = 2013;
    static constexpr int kIdComposerFont = 2016;
    static constexpr int kIdComposerColor = 2017;

    explicit CFirstPageDlg(CWnd* pParentWnd = nullptr);

    // A field's text changed to the count of characters: its first
    // character ticks its check box; emptying it leaves the box as it is.
    void OnTextChanged(int nEditId, int nCharacters);
    void OnTitleFont();
    void OnTitleColor();
    void OnComposerFont();
    void OnComposerColor();

    CString m_strTitle;
    CString m_strComposer;
    CString m_strPartName;
    int m_nShowTitle = 0;
    int m_nShowComposer = 0;
    int m_nShowPartName = 1;
    LOGFONT m_titleFont{};
    LOGFONT m_composerFont{};
    COLORREF m_titleColor = 0;
    COLORREF m_composerColor = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The font chooser on the text's font and colour; both change only
    // when it is accepted.
    static void ChooseFont(LOGFONT& font, COLORREF& color);
    static void ChooseColor(COLORREF& color);
};

} // namespace ov
