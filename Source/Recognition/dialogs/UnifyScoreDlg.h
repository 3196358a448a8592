#pragma once

// CUnifyScoreDlg: "Vedir Edozi" (dialog 157), where the user chooses which
// unifications of the current part run (key signatures, on the topmost
// staff line or the first measure; time signatures; clefs, optionally
// parsing for changes; system, staff and line spacing, on the active or the
// first system) and whether Vedir Edozi launches after every recognition.
// The bases and "Parse for changes" are enabled only while their
// unification is checked. OK (result 1) keeps the choices, Cancel (2) does
// not; the do-not-launch box counts either way. GUI thread only.

#include "Mac/MacMFC/Dialogs/Dialog.h"
#include "Score/Parts/UnifyOptions.h"

#include <QtCore/QPointer>

class QAbstractButton;

namespace ov {

class CUnifyScoreDlg : public CDialog {
    DECLARE_DYNAMIC(CUnifyScoreDlg)
    DECLARE_MESSAGE_MAP()

public:
    enum { IDD = 157 };

    static constexpr int kIdUnifyKeys = 1040;
    static constexpr int kIdUnifyTimes = 1041;
    static constexpr int kIdUnifyClefs = 1042;
    static constexpr int kIdUnifySpacing = 1043;
    static constexpr int kIdKeyBasis = 1056;
    static constexpr int kIdSpacingBasis = 1058;
    static constexpr int kIdParseForChanges = 1158;
    static constexpr int kIdDoNotLaunch = 1182;

    explicit CUnifyScoreDlg(CWnd* pParentWnd = nullptr);

    // 1: not launched after recognition.
    int m_nDoNotLaunch = 0;
    CUnifyOptions m_options;

    // A unify box was clicked: the choices are read and the enable rules
    // run again.
    void OnUnifyClicked();
    // The do-not-launch box's state, any but unchecked counting as 1.
    void OnDoNotLaunchClicked();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The key basis pair with the unify-keys box, "Parse for changes" with
    // the unify-clefs box, the spacing basis pair with the unify-spacing box.
    void EnableChoices();

    // The second button of each pair, which has no id of its own.
    QPointer<QAbstractButton> m_pKeyBasisSecond;
    QPointer<QAbstractButton> m_pSpacingBasisSecond;
};

} // namespace ov
