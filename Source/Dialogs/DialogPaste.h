#pragma once

// CDialogPaste: the paste options dialog (dialog 308). Before whole bars are
// pasted at a barline it lets the user choose how: merged into the existing
// bars, inserted as new bars before or after the barline, or replacing the
// existing bars, and whether the dialog shows before each such paste. Every
// click changes the clipboard's options at once; Cancel puts the options
// and the show flag back as they were when the dialog opened. Runs modally
// on the stack of CScoreClipboard::PasteAtBarline. GUI thread only.

#include "Mac/MacMFC/Dialogs/Dialog.h"
#include "Score/Operations/Clipboard/PasteOptions.h"

#include <initializer_list>

namespace Ui {
class CDialogPaste;
}

namespace ov {

class CScoreClipboard;

class CDialogPaste : public CDialog {
public:
    enum { IDD = 308 };
    enum : int {
        kIdShowBefore = 2041,
        kIdPasteBefore = 2042,
        kIdPasteAfter = 2043,
        kIdInsert = 2044,
        kIdMerge = 2045,
        kIdReplace = 2099,
    };

    explicit CDialogPaste(CWnd* pParentWnd = nullptr);

    // The buttons show the clipboard's options; the show box is checked.
    BOOL OnInitDialog() override;
    // The before-barline byte follows the checked barline button.
    virtual void OnBarlineChanged();
    // Insert enables the barline buttons and sets insert; merge and replace
    // disable them and set insert 0 and replace 0 or 1.
    virtual void OnModeChanged();
    // The clipboard's show-options flag follows the check box.
    virtual void OnShowToggled();
    // Each, when its button became checked, unchecks the other button of
    // its group; then OnBarlineChanged.
    virtual void OnBeforeToggled();
    virtual void OnAfterToggled();
    // Each, when its button became checked, unchecks the other two mode
    // buttons; then OnModeChanged.
    virtual void OnInsertToggled();
    virtual void OnMergeToggled();
    virtual void OnReplaceToggled();
    void OnCancel() override;

    // Set by the caller before DoModal; not owned.
    CScoreClipboard* m_pClipboard = nullptr;

private:
    // The form of the built dialog, none while none is built.
    Ui::CDialogPaste* Form() const;
    // When the own button is checked, unchecks the others without their
    // toggles reaching the handlers.
    void UncheckOthers(int own, std::initializer_list<int> others);

    SPasteOptions m_openedOptions;
    bool m_openedShow = true;
};

} // namespace ov
