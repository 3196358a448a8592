#pragma once

// CExpressionDlg: the "Expression" dialog (template 349). The user types an
// expression text or picks it from the glossary's terms of the language
// chosen (Italian, German, French, English; the choice is kept for the
// whole run of the program), and sees the definition of the text typed.
// The glossary is read from the program's resource at each opening. The
// caller sets the text, runs DoModal and reads the text after OK. GUI
// thread only.

#include "Dialogs/Notation/ExpressionGlossary.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"

class QComboBox;

namespace ov {

class CExpressionDlg : public CDialog {
public:
    enum { IDD = 349 };
    static constexpr int kIdTerm = 2036;
    static constexpr int kIdFirstLanguage = 1179;
    static constexpr int kIdDefinition = 2092;

    explicit CExpressionDlg(CWnd* pParentWnd = nullptr);

    // The language the dialog opens on (0 Italian ... 3 English).
    static int GetLanguage();
    static void SetLanguage(int nLanguage);

    BOOL OnInitDialog() override;
    // A language chosen: the list shows its terms, the text stays.
    void OnLanguage();
    // The text edited or a term chosen: its definition is shown.
    void OnTermChanged();

    const CExpressionGlossary& GetGlossary() const { return m_glossary; }

    CString m_strText;
    CString m_strDefinition;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void FillTerms();

    CExpressionGlossary m_glossary;
    QComboBox* m_pTerms = nullptr;
    // Set once the controls hold the values.
    bool m_bReady = false;
};

} // namespace ov
