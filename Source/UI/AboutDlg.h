#pragma once

// CAboutDlg: the About box, with the program's banner in the user
// interface's language, its version and the maker's notice; it plays a short
// sound as it opens. The About command shows it until the user closes it;
// start-up shows it in its timed form, which ends itself as if OK was
// pressed after 15 seconds. GUI thread only.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"

#include <QtCore/QString>

#include <memory>

class QSound;

namespace ov {

class CAboutDlg : public CDialog {
    DECLARE_DYNAMIC(CAboutDlg)

public:
    static constexpr UINT kTemplateId = 100;
    // The timed form's timer and how long it stays.
    static constexpr UINT_PTR kTimedFormTimer = 19;
    static constexpr UINT kTimedFormMilliseconds = 15000;

    // A non-zero nTimed makes the timed form.
    explicit CAboutDlg(int nTimed = 0, CWnd* pParentWnd = nullptr);
    ~CAboutDlg() override;

    // Plays the sound, sets the title "About " and the application's title,
    // and starts the timed form's timer.
    BOOL OnInitDialog() override;
    // The timed form's timer ends the dialog through OnOK.
    void OnTimer(UINT_PTR nIDEvent) override;
    // Both first stop the timed form's timer.
    void OnOK() override;
    void OnCancel() override;

    bool IsTimed() const { return m_bTimed; }

    // The banner of the language code ("eng", "ger", or empty for none).
    static QString BannerPath(const CString& languageCode);
    // "Version" and the program's version number.
    static QString VersionText();

    // How long the timed form stays, in milliseconds; tests shorten it.
    static void SetTimedFormDuration(UINT nMilliseconds);

protected:
    // Plays the opening sound.
    virtual void PlayOpeningSound();

private:
    bool m_bTimed;
    std::unique_ptr<QSound> m_pSound;
};

} // namespace ov
