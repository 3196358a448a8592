#pragma once

// CCheckedMessageBox: the program's message box for notices and questions
// the user may silence. Beside the icon, the message and up to three buttons
// it carries a check box ("Do not display this dialog box in the future"
// and the like). It follows the Win32 message box: the low four bits of the
// style choose the button set, bits 4 to 7 the icon, and the buttons end it
// with IDOK, IDCANCEL, IDABORT ... IDNO. It can also give the buttons texts
// of their own, make the second or third button the default and leave the
// check box out.
//
// The box keeps no setting: it reports the state of its check box, and each
// caller keeps its own option that says whether to show its message, turning
// it off when the box comes back ticked.
//
// Every showing operation prepares the box and runs it modally; DoModal
// alone shows nothing (-1) unless a showing operation prepared it, and the
// preparation ends with the window. GUI thread only.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"

namespace ov {

class CCheckedMessageBox : public CDialog {
public:
    enum { IDD = 180 };
    // The form's controls.
    static constexpr int kIdIcon = 1088;
    static constexpr int kIdMessage = 1089;
    static constexpr int kIdCheckBox = 1040;
    static constexpr int kIdThirdButton = 1024;
    // The caption id that stands for the application's title.
    static constexpr UINT kCaptionApplicationTitle = 0xE000;
    // Bits of the enabled-buttons mask.
    static constexpr BYTE kFirstButton = 4;
    static constexpr BYTE kSecondButton = 2;
    static constexpr BYTE kThirdButton = 1;

    explicit CCheckedMessageBox(CWnd* pParentWnd = nullptr);
    ~CCheckedMessageBox() override;

    // ---- showing operations: each prepares the box and runs it ----
    // Loads the three texts (the caption by CaptionText) and shows them with
    // the standard buttons of the style.
    INT_PTR DoModalById(UINT nCaptionId, UINT nMessageId, UINT nCheckTextId, UINT nStyle, int nCheckState);
    // The standard buttons of the style; the check box starts ticked for a
    // non-zero state. The final state is GetCheckState afterwards.
    INT_PTR DoModalWithText(LPCSTR lpszCaption, LPCSTR lpszMessage, LPCSTR lpszCheckText, UINT nStyle,
                            int nCheckState);
    // The buttons take the texts of the ids: three ids give set 3 (Yes, No,
    // Cancel), two set 4 (Yes, No), one set 0 (OK); a zero id is none. The
    // style bits (the icon) are added to the set; the default button is 2 or
    // 3 for the second or the third, any other value the first.
    INT_PTR DoModalWithButtons(UINT nCaptionId, UINT nMessageId, UINT nCheckTextId, UINT nFirstId, UINT nSecondId,
                               UINT nThirdId, UINT nStyleBits, int nCheckState, int nDefaultButton);
    // A two-button question without icon and without check box: IDYES for
    // the first button, IDNO for the second.
    INT_PTR AskTwoButtons(UINT nCaptionId, LPCSTR lpszMessage, UINT nFirstId, UINT nSecondId);

    // Shows nothing and answers -1 unless a showing operation prepared the
    // box.
    INT_PTR DoModal() override;

    // The state of the check box when the box ended (in before showing).
    int GetCheckState() const { return m_nCheckState; }
    // Buttons whose bit is clear are disabled (kFirstButton ...); all three
    // are enabled at first.
    void SetEnabledButtons(BYTE mask) { m_enabledButtons = mask; }
    // Hides or shows the check box (shown at first).
    void SetCheckBoxShown(bool bShown) { m_bShowCheckBox = bShown; }

    // The caption text of an id: the application's title for
    // kCaptionApplicationTitle, else the string of the id.
    static CString CaptionText(UINT nCaptionId);
    // A standard button's text: the string of the id, cut to 15 characters.
    static CString StandardButtonText(UINT nStringId);

protected:
    BOOL OnInitDialog() override;
    // First button: the set's first result.
    void OnOK() override;
    // Second button, Esc and the window's close button: the set's second
    // result; a box with one button stays open.
    void OnCancel() override;
    // Third button: the set's third result; nothing for sets without one.
    virtual void OnThirdButton();
    // The check box with the check state.
    void DoDataExchange(CDataExchange* pDX) override;
    // The preparation and the own button texts end with the window.
    void OnDestroy() override;
    // Makes the chosen default button the default and gives it the focus.
    void OnShowWindow(BOOL bShow, UINT nStatus) override;

private:
    // The button set of the style: 0 to 5; 6 to 15 count as 0.
    int ButtonSet() const;
    // Saves the check box, then ends with the result.
    void EndWith(int nResult);
    // Fills the buttons' texts and hides those the set does not use.
    void SetUpButtons();
    // Shows the icon of the style's icon bits.
    void SetUpIcon();
    // Runs the prepared box.
    INT_PTR RunPrepared(CWnd* pParentWnd);
    // The three own texts: empty ones make fewer buttons.
    void SetOwnButtonTexts(const CString& first, const CString& second, const CString& third);

    int m_nCheckState = 0;
    int m_nDefaultButton = -1;
    BYTE m_enabledButtons = kFirstButton | kSecondButton | kThirdButton;
    bool m_bReady = false;
    bool m_bShowCheckBox = true;
    CString m_strCaption;
    CString m_strMessage;
    CString m_strCheckText;
    UINT m_nStyle = 0;
    bool m_bOwnButtonTexts = false;
    CString m_strButtonTexts[3];

    friend int CheckedMessageBoxButtonTexts(UINT, UINT, UINT, LPCSTR, LPCSTR, LPCSTR, int*);
};

// ---- showing the box from anywhere (the caller keeps its own option) ----

// Standard buttons of the style. Without a state pointer the check box is
// shown ticked; with one it starts from it and gets the final state back.
// Without a parent the main window is the parent.
int CheckedMessageBox(UINT nCaptionId, UINT nMessageId, UINT nCheckTextId, UINT nStyle, int* pCheckState = nullptr,
                      CWnd* pParentWnd = nullptr);
// Own button texts by id (DoModalWithButtons), over the main window.
int CheckedMessageBoxButtons(UINT nCaptionId, UINT nMessageId, UINT nCheckTextId, UINT nFirstId, UINT nSecondId,
                             UINT nThirdId, UINT nStyleBits, int* pCheckState, int nDefaultButton);
// Own button texts (the last two may be null), no icon, first button the
// default, over the main window.
int CheckedMessageBoxButtonTexts(UINT nCaptionId, UINT nMessageId, UINT nCheckTextId, LPCSTR lpszFirst,
                                 LPCSTR lpszSecond, LPCSTR lpszThird, int* pCheckState);

} // namespace ov
